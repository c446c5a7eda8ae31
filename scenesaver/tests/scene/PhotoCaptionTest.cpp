// A caption is set smaller on a narrow picture before any of it is left
// out, never smaller than a part of the screen, and an emoji in it is
// drawn from the system's colour emoji face.

#include "platform/PhotoDrawing.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::string NAME_AND_DATE = "b-portrait.jpg  \u00B7  Sunday, 13 December 2026";
const QChar ELLIPSIS(0x2026);
// The screen the pictures are fitted to.
constexpr int SCREEN_HEIGHT = 800;

TEST(PhotoCaption, NarrowPicturesGetSmallerLettersBeforeAnEllipsis) {
    struct Case {
        const char* name;
        QRect area;
        bool smaller; // than the letters the area's height gives
        bool whole;   // every letter shown
    };
    const Case cases[] = {
        {"landscape picture", QRect(106, 0, 1067, 800), false, true},
        {"portrait picture", QRect(340, 0, 600, 800), true, true},
        {"a sliver", QRect(0, 0, 150, 800), true, false},
    };
    const int heightLetters =
        CaptionLettersFor(QRect(0, 0, 4000, 800), SCREEN_HEIGHT, NAME_AND_DATE).pixels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CaptionLetters letters = CaptionLettersFor(c.area, SCREEN_HEIGHT, NAME_AND_DATE);
        EXPECT_EQ(letters.pixels < heightLetters, c.smaller) << letters.pixels;
        EXPECT_EQ(letters.shown == QString::fromUtf8(NAME_AND_DATE), c.whole)
            << letters.shown.toStdString();
        EXPECT_EQ(letters.shown.contains(ELLIPSIS), !c.whole);
        EXPECT_LE(QFontMetricsF(letters.font).horizontalAdvance(letters.shown),
                  c.area.width() - 2.0 * letters.pixels);
    }
}

// A panorama on a 1080p screen had letters 12 pixels high; others 36.
TEST(PhotoCaption, LettersAreNeverSmallerThanAFortiethOfTheScreen) {
    struct Case {
        const char* name;
        QRect area;
        int screenHeight;
    };
    const Case cases[] = {
        {"panorama at 1080p", QRect(0, 405, 1920, 270), 1080},
        {"panorama at 800", QRect(0, 340, 1280, 120), 800},
        {"narrow portrait at 1080p", QRect(900, 0, 120, 1080), 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CaptionLetters letters = CaptionLettersFor(c.area, c.screenHeight, NAME_AND_DATE);
        EXPECT_GE(letters.pixels, c.screenHeight / 40);
        EXPECT_FALSE(letters.shown.isEmpty());
    }
}

TEST(PhotoCaption, NothingIsSetForAnEmptyCaptionOrArea) {
    EXPECT_TRUE(CaptionLettersFor(QRect(0, 0, 600, 800), SCREEN_HEIGHT, "").shown.isEmpty());
    EXPECT_TRUE(CaptionLettersFor(QRect(), SCREEN_HEIGHT, NAME_AND_DATE).shown.isEmpty());
}

// Pixels of a colour no white letter, dark outline or blend of them has.
int ColouredPixels(const QImage& image, const QRect& within) {
    constexpr int COLOURFUL = 100; // between the strongest and weakest channel
    int count = 0;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int spread =
                std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            count += spread > COLOURFUL && c.alpha() > 0 ? 1 : 0;
        }
    }
    return count;
}

int WhitePixels(const QImage& image, const QRect& within) {
    int count = 0;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            count += image.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    return count;
}

// "sunrise 🌅.jpg": the emoji was dropped, since the letters were a path of
// the caption's face. Drawn now on the screen and in the overlay a moving
// picture carries: the emoji in its colours, right of the white letters.
TEST(PhotoCaption, AnEmojiIsDrawnInColourBesideTheLetters) {
    ASSERT_FALSE(QFontDatabase::families().filter("Emoji").isEmpty())
        << "no colour emoji face: fonts-noto-color-emoji is part of the setup";
    const std::string caption = "sunrise \U0001F305.jpg";
    const std::string plain = "sunrise.jpg";
    const QSize screen(1280, 800);
    const QRect area(QPoint(0, 0), screen);

    QImage drawn(screen, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    DrawCaption(drawn, area, caption);
    const Overlay overlay = CaptionOverlay(screen, screen.height(), caption);
    ASSERT_FALSE(overlay.image.isNull());
    QImage laid(screen, QImage::Format_RGB32);
    laid.fill(Qt::black);
    DrawOver(laid, QPoint(0, 0), overlay);

    for (const QImage& image : {drawn, laid}) {
        // Where the letters are: the caption's band at the bottom.
        const QRect band(0, screen.height() - screen.height() / 8, screen.width(),
                         screen.height() / 8);
        const int coloured = ColouredPixels(image, band);
        EXPECT_GT(coloured, 100);
        EXPECT_GT(WhitePixels(image, band), 100);
        // The emoji stands between "sunrise" and ".jpg", in the caption's
        // middle: a band of the middle third holds the coloured pixels.
        const QRect middle(screen.width() / 3, band.top(), screen.width() / 3, band.height());
        EXPECT_EQ(ColouredPixels(image, middle), coloured);
    }
    // The same caption without the emoji has no colour at all.
    QImage bare(screen, QImage::Format_RGB32);
    bare.fill(Qt::black);
    DrawCaption(bare, area, plain);
    EXPECT_EQ(ColouredPixels(bare, bare.rect()), 0);
    EXPECT_GT(WhitePixels(bare, bare.rect()), 100);
}

} // namespace
