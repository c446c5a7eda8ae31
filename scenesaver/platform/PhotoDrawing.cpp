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

void DrawCaption(QImage& target, const QRect& area, const std::string& caption) {
    if (caption.empty() || area.isEmpty()) {
        return;
    }
    const QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    QFont font(QStringLiteral("DejaVu Sans"));
    const int pixels =
        std::clamp(area.height() / CAPTION_HEIGHT_DIVISOR, SMALLEST_CAPTION, LARGEST_CAPTION);
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::PreferAntialias);
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideMiddle, area.width() - 2.0 * pixels);
    const double width = metrics.horizontalAdvance(shown);
    const QPointF baseline(area.left() + (area.width() - width) / 2.0,
                           area.bottom() - pixels * 0.8 - metrics.descent());
    QPainterPath path;
    path.addText(baseline, font, shown);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The outline first, wide and dark, then the letters over it.
    painter.setPen(QPen(QColor(0, 0, 0, 200), std::max(2.0, pixels / 8.0), Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPath(path);
}

QImage CaptionOverlay(QSize size, const std::string& caption) {
    QImage overlay(size, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    DrawCaption(overlay, overlay.rect(), caption);
    return overlay;
}

void DrawOver(QImage& target, const QImage& overlay) {
    QPainter painter(&target);
    painter.drawImage(QPoint(0, 0), overlay);
}
