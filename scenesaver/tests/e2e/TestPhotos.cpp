#include "TestPhotos.h"

#include <QPointF>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// An EXIF block that says "turn a quarter clockwise to view" (orientation
// 6), put right after the start of a JPEG.
void MarkTurned(const std::filesystem::path& jpeg) {
    std::stringstream read;
    read << std::ifstream(jpeg, std::ios::binary).rdbuf();
    std::string bytes = read.str();
    const std::string exif("\xFF\xE1\x00\x22"
                           "Exif\0\0"
                           "MM\x00\x2A\x00\x00\x00\x08"
                           "\x00\x01"
                           "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                           "\x00\x00\x00\x00",
                           36);
    bytes.insert(2, exif);
    std::ofstream(jpeg, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Colour(QRgb rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", qRed(rgb), qGreen(rgb), qBlue(rgb));
    return text;
}

// The quadrants as stored: a photo stored with orientation 6 is the upright
// one turned a quarter to the left.
std::vector<std::string> QuadrantArguments(const TestPhoto& photo) {
    const QSize stored = photo.turned ? photo.upright.transposed() : photo.upright;
    const std::string half =
        std::to_string(stored.width() / 2) + "x" + std::to_string(stored.height() / 2);
    std::array<QRgb, 4> q = photo.quadrants;
    if (photo.turned) {
        // Turned a quarter clockwise to be seen, the stored top left shows
        // at the top right, the top right at the bottom right, and so on.
        q = {photo.quadrants[1], photo.quadrants[3], photo.quadrants[0], photo.quadrants[2]};
    }
    // A row of two quadrants side by side.
    const auto row = [&half](QRgb left, QRgb right) {
        return std::vector<std::string>{
            "(",       "-size", half, "xc:" + Colour(left), "-size", half, "xc:" + Colour(right),
            "+append", ")"};
    };
    std::vector<std::string> arguments = row(q[0], q[1]);
    const std::vector<std::string> bottom = row(q[2], q[3]);
    arguments.insert(arguments.end(), bottom.begin(), bottom.end());
    arguments.push_back("-append");
    return arguments;
}

} // namespace

// Draws the photo into the folder with ImageMagick; false when it fails.
bool MakePhoto(const std::filesystem::path& folder, const TestPhoto& photo,
               const std::map<std::string, std::string>& environment) {
    std::vector<std::string> arguments = {"convert"};
    for (const std::string& argument : QuadrantArguments(photo)) {
        arguments.push_back(argument);
    }
    arguments.insert(arguments.end(), photo.convertArguments.begin(), photo.convertArguments.end());
    arguments.push_back((folder / photo.file).string());
    int status = -1;
    RunTool(arguments, environment, &status);
    if (status != 0) {
        return false;
    }
    if (photo.turned) {
        MarkTurned(folder / photo.file);
    }
    return true;
}

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

QRect FittedIn(QSize picture, const QRect& area) {
    const QSize size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.topLeft() +
                     QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                 size);
}

bool ShowsIn(const XClient::Screen& screen, const QRect& area, const TestPhoto& photo) {
    if (!QRect(0, 0, screen.width, screen.height).contains(area)) {
        return false;
    }
    const auto pixel = [&](int x, int y) {
        return screen.pixels[static_cast<std::size_t>(y) * screen.width + x] & 0xFFFFFFU;
    };
    const QRect fitted = FittedIn(photo.upright, area);
    const std::array<QPointF, 4> samples = {QPointF(0.3, 0.3), QPointF(0.7, 0.3), QPointF(0.3, 0.6),
                                            QPointF(0.7, 0.6)};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int x = fitted.left() + static_cast<int>(samples[i].x() * fitted.width());
        const int y = fitted.top() + static_cast<int>(samples[i].y() * fitted.height());
        if (Distance(pixel(x, y), photo.quadrants[i] & 0xFFFFFFU) > 40) {
            return false;
        }
    }
    // Letterbox: black beside a picture narrower than the area, above and
    // below one wider.
    const int left = fitted.left() - area.left();
    if (left > 4 && (pixel(area.left() + left / 2, fitted.center().y()) != 0 ||
                     pixel(area.right() - left / 2, fitted.center().y()) != 0)) {
        return false;
    }
    const int top = fitted.top() - area.top();
    if (top > 4 && (pixel(fitted.center().x(), area.top() + top / 2) != 0 ||
                    pixel(fitted.center().x(), area.bottom() - top / 2) != 0)) {
        return false;
    }
    // The caption: white letters in the bottom tenth of the picture, which
    // are smaller in a small area.
    constexpr int CAPTION_INK = 50;
    constexpr int CAPTION_INK_PER_WIDTH = 20;
    int ink = 0;
    for (int y = fitted.bottom() - fitted.height() / 10; y < fitted.bottom(); ++y) {
        for (int x = fitted.left(); x < fitted.right(); ++x) {
            ink += Distance(pixel(x, y), 0xFFFFFF) < 30 ? 1 : 0;
        }
    }
    return ink > std::min(CAPTION_INK, fitted.width() / CAPTION_INK_PER_WIDTH);
}
