#pragma once

#include "platform/PhotoDrawing.h"

#include <cstdint>

// A slow pan and zoom across a picture: one end shows the whole picture, the
// other a part of it ZOOM times closer, moved from the middle toward one of
// eight directions. Every area in between lies inside the picture and keeps
// its middle (where faces usually are) in view, and has the picture's shape.
// Areas are in fractions of the picture's width and height, so that a path
// holds for the picture at whatever scale it was decoded.
struct PanZoomPath {
    SourceArea from;
    SourceArea to;
};

inline constexpr double PAN_ZOOM_FACTOR = 1.15;
// A slow motion needs no more frames than this to look smooth.
inline constexpr int MOTION_FRAMES_PER_SECOND = 30;
// Drawn by the X server, frames may follow the display up to this rate.
inline constexpr int FASTEST_MOTION_FRAMES_PER_SECOND = 60;
// A frame is drawn when some edge of the view moved this many screen pixels:
// a filtered frame shows a small fraction of a pixel; when frames cost
// processor time, half a pixel is the least worth one.
inline constexpr double FILTERED_MOVE_PIXELS = 1.0 / 64;
inline constexpr double WHOLE_MOVE_PIXELS = 0.5;

// The draw picks the direction and whether it zooms in or out, so that
// pictures shown one after another move differently.
PanZoomPath ChoosePanZoom(std::uint32_t draw);

// The area shown at progress 0 to 1 of the motion, eased at both ends to a
// slow drift.
SourceArea PanZoomAt(const PanZoomPath& path, double progress);
