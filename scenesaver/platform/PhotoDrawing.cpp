#include "platform/PhotoDrawing.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include <algorithm>

namespace {
// The caption's letters are this part of the area's height, within bounds.
constexpr int CAPTION_HEIGHT_DIVISOR = 30;
// and never smaller than this part of the screen's height, whatever shape
// the picture has.
constexpr int SCREEN_HEIGHT_DIVISOR = 40;
constexpr int SMALLEST_CAPTION = 12;
constexpr int LARGEST_CAPTION = 96;
} // namespace

void DrawScaledArea(QImage& target, const QRect& into, const QImage& source,
                    const SourceArea& area) {
    if (into.isEmpty() || source.isNull() || area.width <= 0 || area.height <= 0) {
        return;
    }
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(into), source, QRectF(area.x, area.y, area.width, area.height));
}

CaptionLetters CaptionLettersFor(const QRect& area, int screenHeight, const std::string& caption) {
    CaptionLetters letters;
    if (caption.empty() || area.isEmpty()) {
        return letters;
    }
    const QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    letters.font = QFont(QStringLiteral("DejaVu Sans"));
    letters.font.setStyleStrategy(QFont::PreferAntialias);
    const int least =
        std::clamp(screenHeight / SCREEN_HEIGHT_DIVISOR, SMALLEST_CAPTION, LARGEST_CAPTION);
    letters.pixels = std::clamp(area.height() / CAPTION_HEIGHT_DIVISOR, least, LARGEST_CAPTION);
    letters.font.setPixelSize(letters.pixels);
    // A caption too wide for a narrow (portrait) picture is set smaller
    // before any of it is left out: a date cut in the middle reads as nonsense.
    const auto room = [&] { return area.width() - 2.0 * letters.pixels; };
    const auto wanted = [&] { return QFontMetricsF(letters.font).horizontalAdvance(text); };
    if (const double first = wanted(); first > room() && room() > 0) {
        // Letters scale about in proportion; hinting decides the last pixel.
        letters.pixels = std::max(least, static_cast<int>(letters.pixels * room() / first));
        letters.font.setPixelSize(letters.pixels);
        while (letters.pixels > least && wanted() > room()) {
            letters.font.setPixelSize(--letters.pixels);
        }
    }
    letters.shown = QFontMetricsF(letters.font).elidedText(text, Qt::ElideMiddle, room());
    return letters;
}

namespace {
// The caption's letters as a path laid out in the area, and the width of the
// outline drawn around them; an empty path when nothing is drawn.
QPainterPath CaptionPath(const QRect& area, int screenHeight, const std::string& caption,
                         double& outline) {
    QPainterPath path;
    outline = 0;
    const CaptionLetters letters = CaptionLettersFor(area, screenHeight, caption);
    if (letters.shown.isEmpty()) {
        return path;
    }
    const int pixels = letters.pixels;
    const QFont& font = letters.font;
    const QString& shown = letters.shown;
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(shown);
    const QPointF baseline(area.left() + (area.width() - width) / 2.0,
                           area.bottom() - pixels * 0.8 - metrics.descent());
    path.addText(baseline, font, shown);
    outline = std::max(2.0, pixels / 8.0);
    return path;
}

void PaintCaption(QPainter& painter, const QPainterPath& path, double outline) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The outline first, wide and dark, then the letters over it.
    painter.setPen(QPen(QColor(0, 0, 0, 200), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPath(path);
}
} // namespace

void DrawCaption(QImage& target, const QRect& area, const std::string& caption) {
    double outline = 0;
    const QPainterPath path = CaptionPath(area, target.height(), caption, outline);
    if (path.isEmpty()) {
        return;
    }
    QPainter painter(&target);
    PaintCaption(painter, path, outline);
}

Overlay CaptionOverlay(QSize size, int screenHeight, const std::string& caption) {
    double outline = 0;
    const QPainterPath path =
        CaptionPath(QRect(QPoint(0, 0), size), screenHeight, caption, outline);
    if (path.isEmpty()) {
        return {};
    }
    // Half the outline lies outside the letters; anti-aliasing a pixel more.
    const QRect box = path.boundingRect()
                          .adjusted(-outline, -outline, outline, outline)
                          .toAlignedRect()
                          .intersected(QRect(QPoint(0, 0), size));
    if (box.isEmpty()) {
        return {};
    }
    Overlay overlay{QImage(box.size(), QImage::Format_ARGB32_Premultiplied), box.topLeft()};
    overlay.image.fill(Qt::transparent);
    QPainter painter(&overlay.image);
    painter.translate(-box.topLeft());
    PaintCaption(painter, path, outline);
    return overlay;
}

void DrawOver(QImage& target, QPoint origin, const Overlay& overlay) {
    if (overlay.image.isNull()) {
        return;
    }
    QPainter painter(&target);
    painter.drawImage(origin + overlay.at, overlay.image);
}

QImage ScaledSmoothly(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty()) {
        return {};
    }
    return picture.convertToFormat(QImage::Format_RGB32)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
