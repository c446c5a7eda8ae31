// A caption is set smaller on a narrow picture before any of it is left
// out, and never smaller than a part of the screen.

#include "platform/PhotoDrawing.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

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

} // namespace
