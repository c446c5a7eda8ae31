#include "plat/TextFold.h"

#include <QString>
#include <QStringConverter>
#include <string>

namespace plat {

namespace {

// Plain ASCII has no accents and no compatibility forms: lower case is all
// its folding, done without the conversions (most notes are such text, and
// a search folds every note).
bool FoldAscii(const String& text, String& out) {
    std::string folded(text.Length(), '\0');
    for (std::size_t i = 0; i < text.Length(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            return false;
        }
        folded[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    out.Assign(folded.data(), folded.size());
    return true;
}

} // namespace

String FoldForSearch(const String& text) {
    if (String ascii; FoldAscii(text, ascii)) {
        return ascii;
    }
    const QByteArray bytes(text.c_str(), static_cast<qsizetype>(text.Length()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString wide = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder windows1252("windows-1252");
        wide = windows1252.isValid() ? windows1252.decode(bytes) : QString::fromLatin1(bytes);
    }
    // Compatibility decomposition: accents become marks of their own, which
    // go, and ligatures their letters.
    const QString decomposed = wide.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            folded.append(c);
        }
    }
    const QByteArray out = folded.toCaseFolded().toUtf8();
    String result;
    result.Assign(out.constData(), static_cast<std::size_t>(out.size()));
    return result;
}

} // namespace plat
