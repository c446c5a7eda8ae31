#pragma once

// Photos the end-to-end tests draw with ImageMagick, each of four coloured
// quadrants, and how a screenshot shows one: upright, fitted to an area of
// the screen (a monitor, a window) and captioned.

#include "E2ESupport.h"

#include <QColor>
#include <QRect>
#include <QSize>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A photo with four quadrants of its own colours (top left, top right,
// bottom left, bottom right as it is meant to be seen).
struct TestPhoto {
    std::string file;
    QSize upright; // the size as seen
    std::array<QRgb, 4> quadrants;
    std::vector<std::string> convertArguments; // after the quadrants are drawn
    bool turned = false;                       // stored turned, with EXIF orientation 6
};

// Draws the photo into the folder with ImageMagick; false when it fails.
bool MakePhoto(const std::filesystem::path& folder, const TestPhoto& photo,
               const std::map<std::string, std::string>& environment);

int Distance(QRgb a, QRgb b);

// Where a picture lands fitted into the area: as large as fits with its
// shape kept, in the middle.
QRect FittedIn(QSize picture, const QRect& area);

// Whether the area of the screen shows the photo upright and fitted to the
// area: its quadrants where they belong (sampled where a pan and zoom cannot
// move another quadrant), black beside it, and caption ink near its bottom.
bool ShowsIn(const XClient::Screen& screen, const QRect& area, const TestPhoto& photo);
