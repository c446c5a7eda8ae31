// The X server scaling a picture onto a window must show what this process
// would have drawn into the screen buffer itself: the same part of the
// picture, at the same place, the caption over it, nothing outside.

#include "E2ESupport.h"
#include "platform/PhotoDrawing.h"
#include "platform/ServerScaling.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int WINDOW_WIDTH = 200;
constexpr int WINDOW_HEIGHT = 150;
constexpr QRgb WINDOW_BLACK = qRgb(0, 0, 0);
// Filters round differently, here and on the server; a misplaced pixel or a
// swapped channel differs by far more on these pictures.
constexpr int TOLERANCE = 6;

// Four coloured quadrants over a gentle gradient: any shift, flip or channel
// swap shows at the quadrants' edges, while the gradient stays smooth enough
// that filters which treat the edges of the part shown differently (ours
// keeps to the part, the server reads on into the picture) agree.
QImage TestPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool right = x >= size.width() / 2;
            const bool bottom = y >= size.height() / 2;
            const int shade = (x * 3 + y * 2) / 8;
            picture.setPixel(x, y,
                             qRgb(right ? 200 - shade : 20 + shade, bottom ? 180 : 40 + shade / 2,
                                  right != bottom ? 220 - shade : 30));
        }
    }
    return picture;
}

Overlay TestOverlay() {
    Overlay overlay{QImage(40, 20, QImage::Format_ARGB32_Premultiplied), QPoint(30, 60)};
    overlay.image.fill(Qt::transparent);
    QPainter painter(&overlay.image);
    painter.fillRect(0, 0, 40, 10, QColor(255, 255, 255));
    painter.fillRect(0, 10, 40, 10, QColor(0, 0, 0, 128));
    return overlay;
}

int Difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

class ServerScaling : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
        connection = xcb_connect(server.Display().c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        window = xcb_generate_id(connection);
        const std::uint32_t black = 0;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                          WINDOW_WIDTH, WINDOW_HEIGHT, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL, &black);
        xcb_map_window(connection, window);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    void TearDown() override {
        if (connection != nullptr) {
            xcb_disconnect(connection);
        }
    }

    QImage WindowPixels() {
        // The server has done every frame once a request after them is
        // answered.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              WINDOW_WIDTH, WINDOW_HEIGHT, ~0U),
                                nullptr);
        QImage pixels;
        if (reply != nullptr &&
            xcb_get_image_data_length(reply) == WINDOW_WIDTH * WINDOW_HEIGHT * 4) {
            pixels =
                QImage(xcb_get_image_data(reply), WINDOW_WIDTH, WINDOW_HEIGHT, QImage::Format_RGB32)
                    .copy();
        }
        std::free(reply);
        return pixels;
    }

    // The window matches the picture drawn here, within the filters'
    // rounding.
    void ExpectShown(const QImage& expected) {
        const QImage shown = WindowPixels();
        ASSERT_FALSE(shown.isNull());
        int worst = 0;
        QPoint where;
        for (int y = 0; y < WINDOW_HEIGHT; ++y) {
            for (int x = 0; x < WINDOW_WIDTH; ++x) {
                const int difference = Difference(shown.pixel(x, y), expected.pixel(x, y));
                if (difference > worst) {
                    worst = difference;
                    where = QPoint(x, y);
                }
            }
        }
        EXPECT_LE(worst, TOLERANCE)
            << "at " << where.x() << "," << where.y() << ": shown " << std::hex
            << shown.pixel(where) << ", expected " << expected.pixel(where);
    }

    XServer server{{"320x240x24"}};
    xcb_connection_t* connection = nullptr;
    std::uint32_t window = 0;
};

} // namespace

TEST_F(ServerScaling, ShowsWhatTheProcessWouldDrawItself) {
    const QImage picture = TestPicture(QSize(230, 170));
    const QRect into(10, 8, 160, 120);
    const Overlay overlay = TestOverlay();
    struct Case {
        const char* what;
        SourceArea part;
        bool withOverlay;
    };
    const Case cases[] = {
        {"the whole picture shrunk", {0, 0, 230, 170}, false},
        {"a part at fractions of a pixel", {17.25, 9.5, 180.4, 135.3}, false},
        {"a part enlarged, the caption over it", {40.75, 30.125, 100, 75}, true},
        {"a part enlarged to the right and bottom edges", {130, 95, 100, 75}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Overlay laid = c.withOverlay ? overlay : Overlay{};
        auto scaled =
            CServerPicture::Upload(ServerWindow{connection, window, 0}, picture, laid, into.size());
        ASSERT_NE(scaled, nullptr) << "the server offers no RENDER 0.10";
        xcb_clear_area(connection, 0, window, 0, 0, 0, 0);
        scaled->Draw(into, c.part);

        QImage expected(WINDOW_WIDTH, WINDOW_HEIGHT, QImage::Format_RGB32);
        expected.fill(WINDOW_BLACK);
        DrawScaledArea(expected, into, picture, c.part);
        DrawOver(expected, into.topLeft(), laid);
        ExpectShown(expected);
    }
}

// Sent ahead from another thread in small strips, while the connection is
// the playing thread's too: the same pixels arrive.
TEST_F(ServerScaling, APictureSentGentlyFromAnotherThreadShowsTheSame) {
    const QImage picture = TestPicture(QSize(600, 500)); // several strips
    const QRect into(20, 10, 240, 200);
    const Overlay overlay = TestOverlay();
    const SourceArea part{55.5, 40.25, 420, 350};
    std::unique_ptr<CServerPicture> scaled;
    std::thread sender([&] {
        scaled = CServerPicture::Upload(ServerWindow{connection, window, 0}, picture, overlay,
                                        into.size(), CServerPicture::Pace::gently);
    });
    sender.join();
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->Window(), window);
    xcb_clear_area(connection, 0, window, 0, 0, 0, 0);
    scaled->Draw(into, part);

    QImage expected(WINDOW_WIDTH, WINDOW_HEIGHT, QImage::Format_RGB32);
    expected.fill(WINDOW_BLACK);
    DrawScaledArea(expected, into, picture, part);
    DrawOver(expected, into.topLeft(), overlay);
    ExpectShown(expected);
}

TEST_F(ServerScaling, RefusesWhatItCannotSend) {
    // Pixels of another layout would be sent as garbage; the caller then
    // scales in process.
    const QImage indexed(QSize(20, 20), QImage::Format_Indexed8);
    EXPECT_EQ(CServerPicture::Upload(ServerWindow{connection, window, 0}, indexed, Overlay{},
                                     QSize(10, 10)),
              nullptr);
    EXPECT_EQ(CServerPicture::Upload(ServerWindow{}, TestPicture(QSize(20, 20)), Overlay{},
                                     QSize(10, 10)),
              nullptr);
}
