#include "DialogFace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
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

// With SCENESAVER_E2E_SHOTS naming a folder, each judged dialog is kept
// there as a screenshot with the OK button's place outlined in red, to be
// looked at by a person.
void KeepShot(const XClient::Screen& screen, const QRect& okButton, const std::string& what) {
    const char* folder = std::getenv("SCENESAVER_E2E_SHOTS");
    if (folder == nullptr || screen.pixels.empty()) {
        return;
    }
    QImage image(reinterpret_cast<const uchar*>(screen.pixels.data()), screen.width, screen.height,
                 screen.width * 4, QImage::Format_RGB32);
    QImage shot = image.copy();
    QPainter painter(&shot);
    painter.setPen(Qt::red);
    painter.drawRect(okButton);
    painter.end();
    std::string name = what;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    }
    shot.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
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
    QRect place;
    if (ok != nullptr) {
        // A message box keeps the size its text gives it, which the offscreen
        // platform's fonts make another than the screen's, and ignores the
        // size asked for. Its buttons keep their distance from the bottom
        // right corner (as a dialog's own layout does at any size): the
        // button is placed from that corner of the size on the screen.
        const QRect inDialog(ok->mapTo(&dialog, QPoint(0, 0)), ok->size());
        const QPoint fromCorner = QPoint(dialog.width(), dialog.height()) - inDialog.topLeft();
        place = QRect(QPoint(size.width(), size.height()) - fromCorner, inDialog.size());
    }
    dialog.hide();
    return place;
}

namespace {
// The OK button's label, inside the button's frame.
QRect LabelArea(const QRect& area, const QRect& okButton) {
    return okButton.translated(area.topLeft()).adjusted(3, 3, -3, -3);
}
} // namespace

bool LooksDrawn(const XClient::Screen& screen, const QRect& area, const QRect& okButton) {
    if (area.isEmpty() || okButton.isEmpty()) {
        return false;
    }
    const DialogFace face = LookAt(screen, area);
    const QRect button = LabelArea(area, okButton);
    const DialogFace label = LookAt(screen, button);
    return face.lightShare >= LEAST_LIGHT_SHARE && face.darkPixels >= LEAST_TEXT_PIXELS &&
           label.darkPixels >= LEAST_LABEL_PIXELS &&
           label.darkPixels < button.width() * button.height() / 2;
}

void ExpectDrawnDialog(const XClient::Screen& screen, const QRect& area, const QRect& okButton,
                       const std::string& what) {
    ASSERT_FALSE(area.isEmpty()) << what << ": no window";
    const DialogFace face = LookAt(screen, area);
    EXPECT_GE(face.lightShare, LEAST_LIGHT_SHARE) << what << ": its face is not drawn";
    EXPECT_GE(face.darkPixels, LEAST_TEXT_PIXELS) << what << ": no text is drawn";
    ASSERT_FALSE(okButton.isEmpty()) << what << ": the widget has no OK button";
    const QRect button = LabelArea(area, okButton);
    KeepShot(screen, button, what);
    const DialogFace label = LookAt(screen, button);
    EXPECT_GE(label.darkPixels, LEAST_LABEL_PIXELS)
        << what << ": no OK button where it is laid out";
    EXPECT_LT(label.darkPixels, button.width() * button.height() / 2)
        << what << ": the OK button is a dark block";
}
