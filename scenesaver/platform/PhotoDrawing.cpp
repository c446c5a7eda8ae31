#include "platform/PhotoDrawing.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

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
// A caption laid out in an area: its letters as a path, for the outline
// and the white fill, and the glyphs of colour faces (emoji), which have
// no path and are drawn as they are, over the rest.
struct CaptionShape {
    QPainterPath path;
    double outline = 0;
    QString shown;  // empty when nothing is drawn
    QPointF origin; // of the glyph runs' positions
    QList<QGlyphRun> colourRuns;
    QRectF bounds; // the letters and their outline
};

// A face whose glyphs are pictures (Noto Color Emoji's CBDT, COLR, sbix).
// Asking such a face for a glyph's path spoils the glyph for drawing, in
// Qt 6.4 at least, so the face is told by its tables.
bool IsColourFace(const QRawFont& face) {
    return !face.fontTable("CBDT").isEmpty() || !face.fontTable("COLR").isEmpty() ||
           !face.fontTable("sbix").isEmpty();
}

// Where a run's glyphs stand, from their advances and the face's height.
QRectF RunBounds(const QGlyphRun& run, QPointF origin) {
    const QRawFont face = run.rawFont();
    const QList<QPointF> advances = face.advancesForGlyphIndexes(run.glyphIndexes());
    const QList<QPointF> positions = run.positions();
    QRectF bounds;
    for (qsizetype i = 0; i < positions.size() && i < advances.size(); ++i) {
        bounds |=
            QRectF(origin.x() + positions[i].x(), origin.y() + positions[i].y() - face.ascent(),
                   advances[i].x(), face.ascent() + face.descent());
    }
    return bounds;
}

CaptionShape ShapeCaption(const QRect& area, int screenHeight, const std::string& caption) {
    CaptionShape shape;
    const CaptionLetters letters = CaptionLettersFor(area, screenHeight, caption);
    if (letters.shown.isEmpty()) {
        return shape;
    }
    shape.shown = letters.shown;
    const QFontMetricsF metrics(letters.font);
    const double width = metrics.horizontalAdvance(shape.shown);
    const QPointF baseline(area.left() + (area.width() - width) / 2.0,
                           area.bottom() - letters.pixels * 0.8 - metrics.descent());
    shape.outline = std::max(2.0, letters.pixels / 8.0);
    QTextLayout layout(shape.shown, letters.font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    shape.origin = baseline - QPointF(0, line.ascent());
    const QList<QGlyphRun> runs = layout.glyphRuns();
    const bool colour = std::any_of(
        runs.begin(), runs.end(), [](const QGlyphRun& run) { return IsColourFace(run.rawFont()); });
    if (!colour) {
        shape.path.addText(baseline, letters.font, shape.shown);
    } else {
        for (const QGlyphRun& run : runs) {
            if (IsColourFace(run.rawFont())) {
                shape.colourRuns.push_back(run);
                shape.bounds |= RunBounds(run, shape.origin);
                continue;
            }
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                shape.path.addPath(
                    run.rawFont().pathForGlyph(glyphs[i]).translated(shape.origin + positions[i]));
            }
        }
    }
    shape.bounds |= shape.path.boundingRect();
    shape.bounds.adjust(-shape.outline, -shape.outline, shape.outline, shape.outline);
    return shape;
}

void PaintCaption(QPainter& painter, const CaptionShape& shape) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The outline first, wide and dark, then the letters over it.
    painter.setPen(
        QPen(QColor(0, 0, 0, 200), shape.outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape.path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPath(shape.path);
    for (const QGlyphRun& run : shape.colourRuns) {
        painter.drawGlyphRun(shape.origin, run);
    }
}
} // namespace

void DrawCaption(QImage& target, const QRect& area, const std::string& caption) {
    const CaptionShape shape = ShapeCaption(area, target.height(), caption);
    if (shape.shown.isEmpty()) {
        return;
    }
    QPainter painter(&target);
    PaintCaption(painter, shape);
}

Overlay CaptionOverlay(QSize size, int screenHeight, const std::string& caption) {
    const CaptionShape shape = ShapeCaption(QRect(QPoint(0, 0), size), screenHeight, caption);
    if (shape.shown.isEmpty()) {
        return {};
    }
    // Anti-aliasing reaches a pixel beyond the bounds.
    const QRect box = shape.bounds.toAlignedRect().intersected(QRect(QPoint(0, 0), size));
    if (box.isEmpty()) {
        return {};
    }
    Overlay overlay{QImage(box.size(), QImage::Format_ARGB32_Premultiplied), box.topLeft()};
    overlay.image.fill(Qt::transparent);
    QPainter painter(&overlay.image);
    painter.translate(-box.topLeft());
    PaintCaption(painter, shape);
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
