#include "DialogFace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <regex>

namespace {
// A dialog's face is near white, its text near black; whatever is drawn
// between (buttons' gradients, frames, icons) counts as neither.
constexpr int LIGHT_LEVEL = 200;
constexpr int DARK_LEVEL = 90;
// Most of a drawn dialog is its face; a black box has none of it.
constexpr double LEAST_LIGHT_SHARE = 0.5;
// A line of text at the default size has hundreds of dark pixels, the two
// letters of "OK" some dozens.
constexpr int LEAST_TEXT_PIXELS = 40;
constexpr int LEAST_LABEL_PIXELS = 8;

int Level(std::uint32_t pixel) {
    return (((pixel >> 16) & 0xFF) * 299 + ((pixel >> 8) & 0xFF) * 587 + (pixel & 0xFF) * 114) /
           1000;
}

int Field(const std::string& report, const char* name) {
    const std::regex pattern(std::string(name) + R"(:\s*(-?\d+))");
    std::smatch match;
    return std::regex_search(report, match, pattern) ? std::stoi(match[1].str()) : 0;
}
} // namespace

QRect WindowArea(const std::string& report) {
    return QRect(Field(report, "Absolute upper-left X"), Field(report, "Absolute upper-left Y"),
                 Field(report, "Width"), Field(report, "Height"));
}

DialogFace LookAt(const XClient::Screen& screen, const QRect& area) {
    DialogFace face;
    const QRect inside = area.intersected(QRect(0, 0, screen.width, screen.height));
    if (inside.isEmpty() || screen.pixels.empty()) {
        return face;
    }
    int light = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int level = Level(screen.pixels[static_cast<std::size_t>(y) * screen.width + x]);
            light += level >= LIGHT_LEVEL ? 1 : 0;
            face.darkPixels += level <= DARK_LEVEL ? 1 : 0;
        }
    }
    face.lightShare = static_cast<double>(light) / (inside.width() * inside.height());
    return face;
}

void EnsureOffscreenApplication() {
    static int argc = 3;
    static char name[] = "scenesaver_e2e_tests";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

QRect OkButtonAt(QWidget& dialog, QSize size) {
    dialog.show();
    dialog.resize(size);
    QApplication::processEvents();
    QAbstractButton* ok = nullptr;
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        ok = box->button(QMessageBox::Ok);
    } else if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        ok = buttons->button(QDialogButtonBox::Ok);
    }
    const QRect place =
        ok != nullptr ? QRect(ok->mapTo(&dialog, QPoint(0, 0)), ok->size()) : QRect();
    dialog.hide();
    return place;
}

void ExpectDrawnDialog(const XClient::Screen& screen, const QRect& area, const QRect& okButton,
                       const std::string& what) {
    ASSERT_FALSE(area.isEmpty()) << what << ": no window";
    const DialogFace face = LookAt(screen, area);
    EXPECT_GE(face.lightShare, LEAST_LIGHT_SHARE) << what << ": its face is not drawn";
    EXPECT_GE(face.darkPixels, LEAST_TEXT_PIXELS) << what << ": no text is drawn";
    ASSERT_FALSE(okButton.isEmpty()) << what << ": the widget has no OK button";
    // The label, inside the button's frame.
    const QRect button = okButton.translated(area.topLeft()).adjusted(3, 3, -3, -3);
    const DialogFace label = LookAt(screen, button);
    EXPECT_GE(label.darkPixels, LEAST_LABEL_PIXELS)
        << what << ": no OK button where it is laid out";
    EXPECT_LT(label.darkPixels, button.width() * button.height() / 2)
        << what << ": the OK button is a dark block";
}
