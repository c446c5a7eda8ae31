#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>

// Drawing for photos, where looks count more than exact pixels: filtered
// scaling and anti-aliased captions.

// The part of the source (fractions of a pixel count, so that a slow pan
// moves smoothly) scaled into the target rectangle with bilinear filtering.
// The area is given as left, top, width and height in source pixels.
struct SourceArea {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
void DrawScaledArea(QImage& target, const QRect& into, const QImage& source,
                    const SourceArea& area);

// The caption (UTF-8) centred near the bottom of the area, in white with a
// dark outline, anti-aliased, at a size that follows the area's height and
// never below a part of the screen's (the target is the screen), so that it
// reads on any photo, a panorama's too. Nothing for an empty caption.
void DrawCaption(QImage& target, const QRect& area, const std::string& caption);

// The letters a caption is set in within an area: smaller ones for a narrow
// picture, and only at the smallest size an ellipsis in the middle.
struct CaptionLetters {
    QFont font;
    int pixels = 0;
    QString shown; // empty when nothing is drawn
};
CaptionLetters CaptionLettersFor(const QRect& area, int screenHeight, const std::string& caption);

// The caption alone on a transparent picture as small as its letters and
// their outline, and where that lies in an area of the size: drawn once and
// laid over each frame of a moving picture, so that a frame blends only the
// caption's few pixels.
struct Overlay {
    QImage image; // null for an empty caption
    QPoint at;
};
Overlay CaptionOverlay(QSize size, int screenHeight, const std::string& caption);
// The overlay over the target, its area's top left at the origin.
void DrawOver(QImage& target, QPoint origin, const Overlay& overlay);

// A copy of the picture at the size (Format_RGB32), scaled with a filter that
// averages every source pixel when shrinking.
QImage ScaledSmoothly(const QImage& picture, QSize size);
