// A caption is set smaller on a narrow picture before any of it is left out.

#include "platform/PhotoDrawing.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

const std::string NAME_AND_DATE = "b-portrait.jpg  \u00B7  Sunday, 13 December 2026";
const QChar ELLIPSIS(0x2026);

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
    const int heightLetters = CaptionLettersFor(QRect(0, 0, 4000, 800), NAME_AND_DATE).pixels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CaptionLetters letters = CaptionLettersFor(c.area, NAME_AND_DATE);
        EXPECT_EQ(letters.pixels < heightLetters, c.smaller) << letters.pixels;
        EXPECT_EQ(letters.shown == QString::fromUtf8(NAME_AND_DATE), c.whole)
            << letters.shown.toStdString();
        EXPECT_EQ(letters.shown.contains(ELLIPSIS), !c.whole);
        EXPECT_LE(QFontMetricsF(letters.font).horizontalAdvance(letters.shown),
                  c.area.width() - 2.0 * letters.pixels);
    }
}

TEST(PhotoCaption, NothingIsSetForAnEmptyCaptionOrArea) {
    EXPECT_TRUE(CaptionLettersFor(QRect(0, 0, 600, 800), "").shown.isEmpty());
    EXPECT_TRUE(CaptionLettersFor(QRect(), NAME_AND_DATE).shown.isEmpty());
}

} // namespace
