#include "platform/FontMatching.h"

#include <QFontMetrics>

#include <algorithm>

namespace {
// Heights at 0 take the classic default of the system font.
constexpr int DEFAULT_CHARACTER_HEIGHT = 13;
// No text of a scene is drawn larger than this.
constexpr std::int64_t LARGEST_HEIGHT = 2000;
} // namespace

QFont MatchFont(const FontRequest& request) {
    QFont font(
        QString::fromLatin1(request.family.data(), static_cast<qsizetype>(request.family.size())));
    // Antialiased: text blends into the screen under it at every size.
    font.setStyleHint(QFont::AnyStyle, QFont::PreferAntialias);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferMatch));
    font.setHintingPreference(QFont::PreferFullHinting);
    const std::int64_t height = request.height;
    if (height < 0) {
        font.setPixelSize(static_cast<int>(std::min<std::int64_t>(-height, LARGEST_HEIGHT)));
    } else if (height > 0) {
        const int cell = static_cast<int>(std::min<std::int64_t>(height, LARGEST_HEIGHT));
        font.setPixelSize(cell);
        const int measured = QFontMetrics(font).height();
        if (measured > cell) {
            font.setPixelSize(std::max(1, cell * cell / measured));
        }
    } else {
        font.setPixelSize(DEFAULT_CHARACTER_HEIGHT);
    }
    font.setWeight(static_cast<QFont::Weight>(std::clamp(request.weight, 1, 1000)));
    font.setItalic(request.italic);
    font.setUnderline(request.underline);
    font.setStrikeOut(request.strikeOut);
    font.setKerning(false);
    return font;
}
