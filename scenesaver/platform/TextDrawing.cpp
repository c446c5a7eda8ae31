/*
 * Measures and draws 8-bit text with Qt. Measuring and drawing both go through DrawnFace and
 * Unicode, so widths match what is drawn. DrawTextLines first draws the lines flat at the given
 * size, then, for an escapement that is not a whole turn, redraws that bitmap rotated about its
 * centre into a larger one.
 */
#include "platform/TextDrawing.h"

#include "platform/Drawing.h"
#include "platform/SymbolCharacters.h"
#include "platform/TextCodec.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {
// The face with the width it is asked for: the face is stretched so that
// its average character comes out that wide.
QFont DrawnFace(const TextFont& font) {
    QFont face = font.face;
    if (font.averageWidth > 0) {
        const int natural = QFontMetrics(face).averageCharWidth();
        if (natural > 0) {
            // The stretch is a percentage: asking for 12 pixels from a face whose natural width is
            // 8 gives 150. The 64-bit product cannot overflow, and the clamp keeps the value
            // within what setStretch accepts.
            const std::int64_t stretch = std::int64_t{font.averageWidth} * 100 / natural;
            face.setStretch(static_cast<int>(std::clamp<std::int64_t>(stretch, 1, 4000)));
        }
    }
    return face;
}

QString Unicode(const TextFont& font, const std::string& text) {
    return font.symbolCharacters ? FromSymbolCharacters(text) : FromWindows1252(text);
}

// The turn of an escapement: counter-clockwise on a screen whose y axis
// points down.
QTransform Turn(const TextFont& font, QSize size) {
    QTransform turn;
    // Translating to the centre, rotating and translating back turns the block about its centre
    // rather than its top left corner.
    turn.translate(size.width() / 2.0, size.height() / 2.0);
    // An escapement of 900 becomes a rotation of -90 degrees.
    turn.rotate(-font.escapement / 10.0);
    turn.translate(-size.width() / 2.0, -size.height() / 2.0);
    return turn;
}

// Larger bitmaps are refused rather than allocated.
constexpr int kMaxExtent = 16384;

// Paper of one colour, or none at all.
QImage MakePaper(QSize size, std::optional<QRgb> paper) {
    if (paper) {
        return MakeBitmap(size, *paper);
    }
    // An empty size gives a null image, which DrawTextLines returns as its failure.
    if (size.isEmpty()) {
        return {};
    }
    QImage clear(size, QImage::Format_ARGB32_Premultiplied);
    if (!clear.isNull()) {
        clear.fill(Qt::transparent);
    }
    return clear;
}
} // namespace

bool CanDrawText() {
    return QGuiApplication::instance() != nullptr;
}

int TextWidth(const TextFont& font, const std::string& text) {
    return QFontMetrics(DrawnFace(font)).horizontalAdvance(Unicode(font, text));
}

int TextLineHeight(const TextFont& font) {
    return QFontMetrics(DrawnFace(font)).height();
}

QImage DrawTextLines(const TextFont& font, const std::vector<std::string>& lines, QSize size,
                     QRgb ink, std::optional<QRgb> paper) {
    const QFont face = DrawnFace(font);
    QImage flat = MakePaper(size, paper);
    if (flat.isNull()) {
        return {};
    }
    {
        QPainter painter(&flat);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(face);
        painter.setPen(QColor(ink));
        const QFontMetrics metrics(face);
        // The first baseline sits one ascent down, so the first line's top touches y = 0; lines
        // past the bottom are clipped.
        int y = metrics.ascent();
        for (const std::string& line : lines) {
            painter.drawText(QPoint(0, y), Unicode(font, line));
            y += metrics.height();
        }
    }
    // Any whole number of turns, including 0 and -3600, returns the flat bitmap unchanged.
    if (font.escapement % 3600 == 0) {
        return flat;
    }
    const QTransform turn = Turn(font, size);
    // The rotated rectangle's bounds can start at negative coordinates; 100 by 50 turned a quarter
    // gives about 50 by 100.
    const QRect bounds = turn.mapRect(QRectF(QPointF(0, 0), QSizeF(size))).toAlignedRect();
    if (bounds.width() > kMaxExtent || bounds.height() > kMaxExtent) {
        return {};
    }
    QImage turned = MakePaper(bounds.size(), paper);
    if (turned.isNull()) {
        return {};
    }
    QPainter painter(&turned);
    // Quarter turns move whole pixels; other angles are smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, font.escapement % 900 != 0);
    // Shifting by the bounds' top left moves the turned block fully inside the new bitmap.
    painter.setTransform(turn * QTransform::fromTranslate(-bounds.left(), -bounds.top()));
    painter.drawImage(QPoint(0, 0), flat);
    return turned;
}
