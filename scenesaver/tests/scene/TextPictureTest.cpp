// Text pictures: measuring, rendering, transparent drawing and the typewriter.

#include "platform/Drawing.h"
#include "scene/FontMapping.h"
#include "scene/LogFont.h"

#include "PlaybackSupport.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// Makes a text picture with red text on dark blue and a 16-pixel font, where a negative lfHeight
// gives the character height. The caller must Render it before its size or bitmap are used.
CPictureItem& AddText(Stage& stage, const std::string& text, BOOL opaque) {
    auto& picture = stage.Add<CPictureItem>();
    picture.m_contentKind = contentText;
    picture.m_text = text;
    picture.m_opaque = opaque;
    picture.m_textColor = RGB(200, 0, 0);
    picture.m_backgroundColor = RGB(0, 0, 90);
    picture.m_font.lfHeight = -16;
    SetFaceName(picture.m_font, "MS Sans Serif");
    return picture;
}

// Uses the same LOGFONT-to-QFont mapping as rendering, so expected widths and heights match what
// Render measures.
QFontMetrics Metrics(const CPictureItem& picture) {
    return QFontMetrics(FontFromLogFont(picture.m_font));
}

// Classic face names map to installed families, and an empty face falls back to Liberation Sans.
// QFontInfo confirms that the font actually resolves to that family on this machine.
TEST(TextPicture, ClassicFacesMapToInstalledFonts) {
    LOGFONTA font;
    const std::pair<const char*, const char*> cases[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"", "Liberation Sans"},
    };
    for (const auto& [face, family] : cases) {
        SetFaceName(font, face);
        EXPECT_EQ(MappedFamily(font), family) << face;
        EXPECT_EQ(QFontInfo(FontFromLogFont(font)).family().toStdString(), family) << face;
    }
    // A weight of 700 turns on bold, a non-zero lfItalic turns on italic, and an lfHeight of -20
    // becomes a pixel size of 20.
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfHeight = -20;
    const QFont bold = FontFromLogFont(font);
    EXPECT_TRUE(bold.bold());
    EXPECT_TRUE(bold.italic());
    EXPECT_EQ(bold.pixelSize(), 20);
}

// The width is the advance of the widest line and the height is the font height times the number
// of lines. For "ab\r\nlonger line", that is the advance of "longer line" by two line heights.
TEST(TextPicture, SizeIsTheWidestLineByLinesOfW) {
    Stage stage;
    CPictureItem& picture = AddText(stage, "ab\r\nlonger line", TRUE);
    ASSERT_TRUE(picture.Render({}));
    const QFontMetrics metrics = Metrics(picture);
    EXPECT_EQ(picture.GetSize(),
              QSize(metrics.horizontalAdvance("longer line"), 2 * metrics.height()));
    EXPECT_TRUE(picture.m_icon.isNull());

    // A line ending in LF alone is measured one character short.
    ASSERT_TRUE(picture.Render("longer line\nab"));
    // When a line ends in a bare LF, the test expects the width of "longer lin", one character
    // short.
    EXPECT_EQ(picture.GetSize().width(), metrics.horizontalAdvance("longer lin"));

    // A text made only of a line break has no character to measure, so Render fails.
    EXPECT_FALSE(picture.Render("\r\n")) << "nothing to measure";
}

// Whether every channel of the pixel lies between the two colours': a blend
// of them.
bool Between(QRgb pixel, QRgb a, QRgb b) {
    // The extra 1 on each side allows for rounding in blended channels.
    const auto within = [](int v, int x, int y) {
        return v >= std::min(x, y) - 1 && v <= std::max(x, y) + 1;
    };
    return within(qRed(pixel), qRed(a), qRed(b)) && within(qGreen(pixel), qGreen(a), qGreen(b)) &&
           within(qBlue(pixel), qBlue(a), qBlue(b));
}

// Every pixel in the opaque text's rectangle must be a blend between the dark blue background and
// the red ink. More than 10 pure ink pixels show that the text was drawn at all.
TEST(TextPicture, OpaqueTextIsASolidBlockOfItsBackground) {
    Stage stage;
    CPictureItem& picture = AddText(stage, "Hi", TRUE);
    auto& show = stage.AddAction<CShowPictureItem>(picture, {10, 10}, {0, 0});
    (void)show;
    ASSERT_TRUE(picture.Render({}));
    stage.thread.PlayScene();
    const QImage screen = stage.window.Snapshot();
    const QSize size = picture.GetSize();
    int ink = 0;
    for (int y = 10; y < 10 + size.height(); ++y) {
        for (int x = 10; x < 10 + size.width(); ++x) {
            const QRgb pixel = screen.pixel(x, y);
            ASSERT_TRUE(Between(pixel, qRgb(0, 0, 90), qRgb(200, 0, 0))) << x << "," << y;
            ink += pixel == qRgb(200, 0, 0) ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 10);
}

// For each ink colour and each effect, every changed pixel must lie inside the text's rectangle
// and be a blend of the pattern under it and the ink. More than 20 pure-ink and more than 20
// blended pixels are required.
TEST(TextPicture, TransparentTextShowsInEveryColourWithSoftEdgesOverTheScreen) {
    // White and black were the colours a colour key could not draw. Effect 4
    // places the picture itself: the letters must be taken from the screen
    // at the picture's place, not at the screen's corner.
    for (const COLORREF colour : {RGB(255, 255, 255), RGB(0, 0, 0), RGB(200, 0, 0)}) {
        for (const std::uint32_t effect : {0U, 37U, 4U}) {
            Stage stage(QSize(200, 100));
            CPictureItem& picture = AddText(stage, "Wave", FALSE);
            picture.m_textColor = colour;
            auto& show = stage.AddAction<CShowPictureItem>(picture, {20, 30}, {0, 0});
            show.m_placement.m_effect = effect;
            ASSERT_TRUE(picture.Render({}));
            // A screen of many colours under the text.
            stage.window.Screen().SetPresenter({});
            QImage pattern(200, 100, QImage::Format_RGB32);
            for (int y = 0; y < 100; ++y) {
                for (int x = 0; x < 200; ++x) {
                    // The red channel runs from 40 to 239 and the green from 60 to 159, so each
                    // column and row differs and ink taken from the wrong place shows.
                    pattern.setPixel(x, y, qRgb(x + 40, y + 60, 90));
                }
            }
            int index = 0;
            {
                // The screen lock is held only while the image is replaced, and it is released at
                // the closing brace before the show runs.
                auto lock = stage.window.Screen().Lock();
                stage.window.Screen().Image() = pattern;
            }
            show.Run(stage.dc, index, stage.thread);
            const QImage screen = stage.window.Snapshot();
            const QRgb ink = ColorRefToRgb(colour);
            const QRect area(QPoint(20, 30), picture.GetSize());
            int solid = 0;
            int soft = 0;
            for (int y = 0; y < 100; ++y) {
                for (int x = 0; x < 200; ++x) {
                    const QRgb pixel = screen.pixel(x, y);
                    if (pixel == pattern.pixel(x, y)) {
                        continue;
                    }
                    ASSERT_TRUE(area.contains(x, y)) << "ink outside the text at " << x << "," << y;
                    ASSERT_TRUE(Between(pixel, pattern.pixel(x, y), ink))
                        << effect << " at " << x << "," << y;
                    // Pixels that exactly match the ink count as solid, and every other changed
                    // pixel counts as an antialiased edge.
                    ++(pixel == ink ? solid : soft);
                }
            }
            EXPECT_GT(solid, 20) << "colour " << colour << ", effect " << effect;
            EXPECT_GT(soft, 20) << "no antialiased edges; colour " << colour << ", effect "
                                << effect;
        }
    }
}

// ShowNextCharacter takes the position by reference and may move it, which is why it is recorded
// after the call. For "ab\r\ncde", the call at position 2 jumps over CR LF to 4, giving 0, 1, 4, 5
// and 6, one step per visible character. It returns false after the last one.
TEST(TextPicture, TypewriterShowsOneStepPerVisibleCharacter) {
    Stage stage;
    CPictureItem& picture = AddText(stage, "ab\r\ncde", TRUE);
    CPlacement placement;
    placement.m_current = {5, 5};
    CColorSpec color;
    picture.Place(placement, color);
    std::vector<std::size_t> steps;
    for (std::size_t position = 0;; ++position) {
        const bool more = picture.ShowNextCharacter(stage.dc, stage.thread, position);
        steps.push_back(position);
        if (!more) {
            break;
        }
    }
    EXPECT_EQ(steps, (std::vector<std::size_t>{0, 1, 4, 5, 6}));
    ASSERT_TRUE(picture.IsShown());
    CPictureItem whole;
    whole.m_contentKind = contentText;
    whole.m_text = picture.m_text;
    whole.m_font = picture.m_font;
    ASSERT_TRUE(whole.Render({}));
    // The picture is compared with a fresh render of the same text and font, so the final typed
    // step must have the full text's size.
    EXPECT_EQ(picture.GetSize(), whole.GetSize()) << "the last step shows the whole text";
}

TEST(TextPicture, TypewriterItemPausesBetweenCharactersAndStops) {
    Stage stage;
    CPictureItem& picture = AddText(stage, "abc", TRUE);
    auto& show = stage.AddAction<CShowPictureItem>(picture, {0, 0}, {0, 0});
    show.m_placement.m_typewriter = TRUE;
    // The pause between characters is 2000 minus this value: 1950 gives 50 ms, and 0 gives 2000
    // ms.
    show.m_placement.m_typewriterDelay = 1950; // 50 ms between characters
    ASSERT_TRUE(picture.Render({}));
    const auto start = std::chrono::steady_clock::now();
    stage.thread.PlayScene();
    // Three characters have two gaps of 50 ms, so play takes at least 100 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_TRUE(picture.IsShown());

    // A value above 2000 gives no pause, where an unsigned 2000 minus 60000 would otherwise wrap
    // to a huge delay.
    show.m_placement.m_typewriterDelay = 60000; // above 2000: no pause, never a wrapped one
    const auto fast = std::chrono::steady_clock::now();
    stage.thread.PlayScene();
    EXPECT_LT(std::chrono::steady_clock::now() - fast, std::chrono::seconds(2));

    show.m_placement.m_typewriterDelay = 0; // two seconds a character
    ASSERT_TRUE(stage.thread.Start());
    // The thread is still inside a 2-second character pause after 50 ms, and Stop must end it
    // within 100 ms.
    EXPECT_FALSE(stage.thread.FinishedEvent().waitFor(std::chrono::milliseconds(50)));
    const auto stopping = std::chrono::steady_clock::now();
    stage.thread.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::milliseconds(100));
}

// A screen of many colours, so that anything put back in the wrong place or
// painted over is seen.
QImage Pattern(QSize size) {
    // Each channel wraps at 256. On a 200 by 100 screen, every column and row still differs, so a
    // misplaced restore shows up.
    QImage pattern(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            pattern.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        }
    }
    return pattern;
}

// Hiding must restore the exact pattern for transparent text, typed text, and text shown by effect
// 37. It must also clear the shown flag.
TEST(TextPicture, HidingATransparentOrTypedTextPutsBackWhatWasUnderIt) {
    struct Case {
        const char* name;
        BOOL opaque;
        BOOL typewriter;
        std::uint32_t effect;
    };
    for (const Case c :
         {Case{"typed transparent", FALSE, TRUE, 0}, Case{"typed opaque", TRUE, TRUE, 0},
          Case{"transparent", FALSE, FALSE, 0}, Case{"transparent by wipe", FALSE, FALSE, 37}}) {
        Stage stage(QSize(200, 100));
        CPictureItem& picture = AddText(stage, "ab\r\ncd", c.opaque);
        picture.m_textColor = RGB(255, 255, 255);
        auto& show = stage.AddAction<CShowPictureItem>(picture, {30, 20}, {0, 0});
        show.m_placement.m_typewriter = c.typewriter;
        // 60000 is above 2000, so the typed cases run without pausing.
        show.m_placement.m_typewriterDelay = 60000; // no pause between letters
        show.m_placement.m_effect = c.effect;
        auto& hide = stage.AddAction<CHidePictureItem>(picture, {0, 0}, {0, 0});
        ASSERT_TRUE(picture.Render({}));
        stage.window.Screen().SetPresenter({});
        const QImage pattern = Pattern(QSize(200, 100));
        {
            auto lock = stage.window.Screen().Lock();
            stage.window.Screen().Image() = pattern;
        }
        int index = 0;
        show.Run(stage.dc, index, stage.thread);
        const QImage shown = stage.window.Snapshot();
        EXPECT_NE(shown, pattern) << c.name << ": nothing drawn";
        hide.Run(stage.dc, index, stage.thread);
        EXPECT_EQ(stage.window.Snapshot(), pattern) << c.name;
        EXPECT_FALSE(picture.IsShown()) << c.name;

        if (c.typewriter && !c.opaque) {
            // Typed letter by letter, the text ends as it is drawn at once:
            // edges blended once, not once a step.
            show.m_placement.m_typewriter = FALSE;
            show.Run(stage.dc, index, stage.thread);
            EXPECT_EQ(stage.window.Snapshot(), shown) << c.name;
        }
    }
}

// The rows and columns that hold ink of the colour.
QRect InkBounds(const QImage& image, QRgb ink) {
    // Builds the union of one-pixel rectangles and returns an empty QRect when the colour is
    // absent.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == ink) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

TEST(TextPicture, EscapementTurnsTheText) {
    Stage stage;
    // The ink is all at the start of the line, the spaces keep the rest.
    CPictureItem& picture = AddText(stage, "W      ", TRUE);
    ASSERT_TRUE(picture.Render({}));
    const QSize flat = picture.GetSize();
    const QRgb ink = qRgb(200, 0, 0);
    // A precondition for the turns below: with no escapement, all the ink lies in the left half of
    // the bitmap.
    ASSERT_LT(InkBounds(picture.m_bitmap.image, ink).right(), flat.width() / 2);

    // A quarter turn counter-clockwise: the bitmap stands on its end and the
    // start of the line is at the bottom.
    picture.m_font.lfEscapement = 900;
    ASSERT_TRUE(picture.Render({}));
    EXPECT_EQ(picture.GetSize(), flat.transposed());
    EXPECT_EQ(picture.m_bitmap.image.size(), flat.transposed());
    const QRect turned = InkBounds(picture.m_bitmap.image, ink);
    EXPECT_GT(turned.top(), picture.GetSize().height() / 2) << "ink in the upper half";

    // Upside down: the start of the line is at the right.
    picture.m_font.lfEscapement = 1800;
    ASSERT_TRUE(picture.Render({}));
    EXPECT_EQ(picture.GetSize(), flat);
    EXPECT_GT(InkBounds(picture.m_bitmap.image, ink).left(), flat.width() / 2);
}

// Setting lfWidth to twice or half the natural average character width scales the rendered width
// by that ratio, within 20 per cent, and leaves the height unchanged.
TEST(TextPicture, AverageWidthCondensesOrExpandsTheText) {
    Stage stage;
    CPictureItem& picture = AddText(stage, "Wide and narrow", TRUE);
    ASSERT_TRUE(picture.Render({}));
    const int natural = picture.GetSize().width();
    const int height = picture.GetSize().height();
    const int average = Metrics(picture).averageCharWidth();
    ASSERT_GT(average, 1);
    struct Case {
        int width;
        double ratio;
    };
    // average / 2 is integer division, so an odd average rounds down and the 20 per cent tolerance
    // absorbs the difference.
    for (const Case c : {Case{2 * average, 2.0}, Case{average / 2, 0.5}}) {
        picture.m_font.lfWidth = c.width;
        ASSERT_TRUE(picture.Render({}));
        const double ratio = static_cast<double>(picture.GetSize().width()) / natural;
        EXPECT_NEAR(ratio, c.ratio, c.ratio * 0.2) << "average width " << c.width;
        EXPECT_EQ(picture.GetSize().height(), height) << "only the width changes";
    }
}

TEST(TextPicture, SymbolCharacterSetDrawsTheSymbolGlyphs) {
    Stage stage;
    CPictureItem& latin = AddText(stage, "abgp", TRUE);
    CPictureItem& symbol = AddText(stage, "abgp", TRUE);
    // With character set 2, the width must equal the advance of the Greek letters drawn in
    // Standard Symbols PS, and must differ from the Latin render of the same text.
    symbol.m_font.lfCharSet = 2; // SYMBOL_CHARSET
    ASSERT_TRUE(latin.Render({}));
    ASSERT_TRUE(symbol.Render({}));
    // The Greek letters, not the Latin ones, in a face that has them.
    LOGFONTA face = latin.m_font;
    SetFaceName(face, "Standard Symbols PS");
    const QFont greek = FontFromLogFont(face);
    // Installed twice (Type 1 and X11 copies), the family comes back with
    // its foundry: "Standard Symbols PS [URW ]".
    EXPECT_TRUE(QFontInfo(greek).family().startsWith(QStringLiteral("Standard Symbols PS")))
        << QFontInfo(greek).family().toStdString();
    EXPECT_EQ(symbol.GetSize().width(),
              QFontMetrics(greek).horizontalAdvance(QString::fromUtf8("\u03B1\u03B2\u03B3\u03C0")));
    EXPECT_NE(latin.GetSize().width(), symbol.GetSize().width());
}

} // namespace
