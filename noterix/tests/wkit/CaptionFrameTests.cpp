// The frame of a window with its own caption strip: layout, hit test, drag
// arithmetic, the caption-button tracker, and the whole frame driven on the
// recording back-end (16-pixel caption, no window manager).

#include "WkitTestSupport.h"

#include "wkit/CaptionFrame.h"

#include <string>

namespace {

using wkit::CaptionButtonTracker;
using wkit::CaptionFit;
using wkit::CaptionLayout;
using wkit::FitCaption;
using wkit::NonClientEvent;
using wkit::Point;
using wkit::Rect;
using Result = CaptionButtonTracker::Result;

constexpr std::int32_t captionHeight = 16;

TEST(CaptionLayoutTest, PartsOfASizableAndAThinFrame) {
    const CaptionLayout sizable(true, captionHeight, 2);
    EXPECT_EQ(sizable.Border(), 4);
    EXPECT_EQ(sizable.WindowWidth(100), 108);
    EXPECT_EQ(sizable.WindowHeight(50), 74); // 4 + 16 caption + 50 + 4
    EXPECT_EQ(sizable.ClientRect(108, 74), (Rect{4, 20, 104, 70}));
    EXPECT_EQ(sizable.CaptionRect(108), (Rect{4, 4, 104, 20}));
    // 12-pixel squares, 2 from the strip's right and top, 2 apart.
    EXPECT_EQ(sizable.ButtonRect(108, 0), (Rect{90, 6, 102, 18}));
    EXPECT_EQ(sizable.ButtonRect(108, 1), (Rect{76, 6, 88, 18}));
    EXPECT_EQ(sizable.TextRight(108), 74); // before the minimise button

    const CaptionLayout thin(false, captionHeight, 1);
    EXPECT_EQ(thin.Border(), 1);
    EXPECT_EQ(thin.ClientRect(102, 68), (Rect{1, 17, 101, 67}));
    EXPECT_EQ(thin.TextRight(102), thin.ButtonRect(102, 0).left - 2);
    // A window too small for its frame has an empty client area, never a
    // negative one.
    EXPECT_EQ(thin.ClientRect(1, 5).Width(), 0);
    EXPECT_EQ(thin.ClientRect(1, 5).Height(), 0);
}

TEST(CaptionLayoutTest, HitTestOfEachPart) {
    const CaptionLayout sizable(true, captionHeight, 2);
    const CaptionLayout thin(false, captionHeight, 1);
    constexpr std::int32_t width = 200, height = 120;
    const struct {
        const CaptionLayout& layout;
        Point point;
        std::int32_t hit;
    } cases[] = {
        {sizable, {0, 0}, wkit::HitTopLeft},
        {sizable, {11, 1}, wkit::HitTopLeft}, // within the corner's reach along the top
        {sizable, {12, 1}, wkit::HitTop},     // past it
        {sizable, {1, 11}, wkit::HitTopLeft}, // along the left edge
        {sizable, {1, 12}, wkit::HitLeft},
        {sizable, {199, 0}, wkit::HitTopRight},
        {sizable, {0, 119}, wkit::HitBottomLeft},
        {sizable, {199, 119}, wkit::HitBottomRight},
        {sizable, {188, 117}, wkit::HitBottomRight},
        {sizable, {100, 119}, wkit::HitBottom},
        {sizable, {199, 60}, wkit::HitRight},
        {sizable, {100, 10}, wkit::HitCaption},
        {sizable, {sizable.ButtonRect(width, 0).left, 10}, wkit::HitCloseButton},
        // The minimise button is the window's own: the frame calls it caption.
        {sizable, {sizable.ButtonRect(width, 1).left + 1, 10}, wkit::HitCaption},
        {sizable, {100, 20}, wkit::HitClient},
        {sizable, {200, 60}, wkit::HitNowhere},
        {sizable, {-1, 60}, wkit::HitNowhere},
        // A thin frame is not sized: its border is caption or client.
        {thin, {0, 0}, wkit::HitCaption},
        {thin, {0, 60}, wkit::HitClient},
        {thin, {199, 119}, wkit::HitClient},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.layout.HitTest(test.point, width, height), test.hit)
            << "at " << test.point.x << "," << test.point.y;
    }
}

TEST(CaptionLayoutTest, ACaptionFitsByShrinkingToThreeQuartersThenByEliding) {
    // A text 10 pixels wide for each pixel of font size.
    const auto widthAt = [](std::int32_t size) { return 10 * size; };
    const struct {
        std::int32_t room, size;
        CaptionFit fit;
    } cases[] = {
        {200, 12, {12, false}}, // room to spare: the font's own size
        {110, 12, {11, false}}, // a little short: one size smaller
        {90, 12, {9, false}},   // three quarters of 12 is the least
        {80, 12, {9, true}},    // shorter still: the least size, elided
        {50, 9, {8, true}},     // never below the smallest size
        {50, 6, {6, true}},     // a font already smaller keeps its size
    };
    for (const auto& c : cases) {
        const CaptionFit fit = FitCaption(c.room, c.size, widthAt);
        EXPECT_EQ(fit.pixelSize, c.fit.pixelSize) << c.room << " for " << c.size;
        EXPECT_EQ(fit.elided, c.fit.elided) << c.room << " for " << c.size;
    }
}

TEST(CaptionLayoutTest, DraggingMovesByTheCaptionAndSizesByEdgesDownToTheMinimum) {
    const Rect start{100, 100, 300, 250}; // 200 by 150
    constexpr std::int32_t minimumWidth = 108, minimumHeight = 40;
    const struct {
        std::int32_t hit;
        Point delta;
        Rect expected;
    } cases[] = {
        {wkit::HitCaption, {-30, 25}, {70, 125, 270, 275}},
        {wkit::HitRight, {30, 99}, {100, 100, 330, 250}},
        {wkit::HitBottom, {99, 20}, {100, 100, 300, 270}},
        {wkit::HitBottomRight, {30, 20}, {100, 100, 330, 270}},
        {wkit::HitTopLeft, {-10, -5}, {90, 95, 300, 250}},
        // Past the opposite edge: the minimum size, the far edge staying put.
        {wkit::HitLeft, {500, 0}, {192, 100, 300, 250}},
        {wkit::HitTop, {0, 500}, {100, 210, 300, 250}},
        {wkit::HitRight, {-500, 0}, {100, 100, 208, 250}},
        {wkit::HitBottomLeft, {500, -500}, {192, 100, 300, 140}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(wkit::DraggedRect(start, test.hit, test.delta, minimumWidth, minimumHeight),
                  test.expected)
            << "hit " << test.hit;
    }
}

// A tracker whose capture and repaints are recorded.
class Tracker : public ::testing::Test {
protected:
    std::vector<bool> captures;
    int repaints = 0;
    CaptionButtonTracker tracker{[this](bool capture) { captures.push_back(capture); },
                                 [this] { ++repaints; }};
};

TEST_F(Tracker, AClickIsAPressAndAReleaseOverTheButtonWithTheMouseHeldBetween) {
    EXPECT_EQ(tracker.Move(true), Result::Used);
    EXPECT_EQ(tracker.State(true), wkit::ButtonState::Hot);
    EXPECT_EQ(tracker.Press(true), Result::Used);
    EXPECT_TRUE(tracker.Captured());
    EXPECT_EQ(tracker.State(true), wkit::ButtonState::Pressed);
    // Dragged off, the button pops up; back over it, it is pressed again.
    EXPECT_EQ(tracker.Move(false), Result::Used);
    EXPECT_EQ(tracker.State(true), wkit::ButtonState::Normal);
    tracker.Leave(); // the capture keeps it tracking
    EXPECT_TRUE(tracker.Captured());
    EXPECT_EQ(tracker.Move(true), Result::Used);
    EXPECT_EQ(tracker.State(true), wkit::ButtonState::Pressed);
    EXPECT_EQ(tracker.Release(true), Result::Clicked);
    EXPECT_FALSE(tracker.Captured());
    EXPECT_EQ(captures, (std::vector<bool>{true, false}));
    EXPECT_EQ(repaints, 5); // hot, pressed, normal, pressed, hot
}

TEST_F(Tracker, AReleaseAwayFromTheButtonIsNoClick) {
    tracker.Press(true);
    tracker.Move(false);
    EXPECT_EQ(tracker.Release(false), Result::Used);
    EXPECT_EQ(tracker.State(true), wkit::ButtonState::Normal);
    EXPECT_EQ(captures, (std::vector<bool>{true, false}));
    // Presses and releases elsewhere are not the button's.
    EXPECT_EQ(tracker.Press(false), Result::Ignored);
    EXPECT_EQ(tracker.Release(true), Result::Ignored);
    EXPECT_EQ(tracker.Move(false), Result::Ignored);
    EXPECT_EQ(captures.size(), 2u);
}

TEST_F(Tracker, AnUntouchedButtonOfAnInactiveWindowIsDrawnInactive) {
    EXPECT_EQ(tracker.State(false), wkit::ButtonState::Inactive);
    tracker.Move(true);
    EXPECT_EQ(tracker.State(false), wkit::ButtonState::Hot);
    tracker.Leave();
    EXPECT_EQ(tracker.State(false), wkit::ButtonState::Inactive);
    EXPECT_EQ(tracker.State(true), wkit::ButtonState::Normal);
}

// A note-like window on the recording back-end: its own caption, a sizing
// border, a minimise button of its own that takes its clicks first.
constexpr wkit::ControlTemplate frameControls[] = {
    {wkit::ControlKind::Edit, 1030, "", 0, 0, 40, 10, wkit::MultiLine},
};
constexpr wkit::DialogTemplate frameTemplate = wkit::MakeDialogTemplate(
    961, "Framed", "Verdana", 8, 40, 24,
    wkit::SizingBorder | wkit::ToolWindow | wkit::OwnCaption | wkit::MinimiseBox, frameControls);

class FramedDialog : public wkit::Dialog {
public:
    FramedDialog() : Dialog(961, nullptr) {}
    std::int32_t OnNonClientHitTest(Point point, std::int32_t hit) override {
        return CaptionButtonRect(1).Contains(point) ? wkit::HitMinimiseButton : hit;
    }
    bool OnNonClientMouse(NonClientEvent event, std::uint32_t, Point, std::int32_t hit) override {
        if (event == NonClientEvent::LeftUp && hit == wkit::HitMinimiseButton) {
            ++minimised;
            return true;
        }
        return hit == wkit::HitMinimiseButton;
    }
    bool OnCancel() override {
        ++cancelled;
        return Dialog::OnCancel();
    }
    void OnPlacedByUser() override { ++placedByUser; }
    int minimised = 0;
    int cancelled = 0;
    int placedByUser = 0;
};

class Frame : public RecordingFixture {
protected:
    void SetUp() override {
        RecordingFixture::SetUp();
        wkit::TemplateRegistry::Add(&frameTemplate);
        ASSERT_TRUE(dialog.Create(true));
        imp = static_cast<wkit::Recording_WindowImp*>(dialog.OwnImp());
        ASSERT_NE(imp->Frame(), nullptr);
    }
    FramedDialog dialog;
    wkit::Recording_WindowImp* imp = nullptr;
};

TEST_F(Frame, TheClientAreaIsTheWindowLessItsFrame) {
    // 40 by 24 dialog units at the recording font's 6 by 13: 60 by 39.
    EXPECT_EQ(dialog.GetClientRect(), (Rect{0, 0, 60, 39}));
    const Rect window = dialog.GetWindowRect();
    EXPECT_EQ(window.Width(), 68);
    EXPECT_EQ(window.Height(), 63);
    EXPECT_EQ(dialog.CaptionButtonRect(0), (Rect{50, 6, 62, 18}));
    EXPECT_EQ(dialog.CaptionButtonRect(1), (Rect{36, 6, 48, 18}));
    dialog.SetClientSize(100, 50);
    EXPECT_EQ(dialog.GetWindowRect().Width(), 108);
    EXPECT_EQ(dialog.CaptionButtonRect(0), (Rect{90, 6, 102, 18}));
}

TEST_F(Frame, WithoutAWindowManagerTheCaptionMovesAndTheCornerSizesTheWindow) {
    const Rect before = dialog.GetWindowRect();
    imp->FrameMouse(NonClientEvent::LeftDown, Point{20, 10});
    // Within the drag distance (4) nothing moves: a double click folds.
    imp->FrameMouse(NonClientEvent::Move, Point{23, 7});
    EXPECT_EQ(dialog.GetWindowRect(), before);
    EXPECT_FALSE(imp->captured);
    EXPECT_EQ(dialog.placedByUser, 0) << "a click on the caption is no move yet";
    imp->FrameMouse(NonClientEvent::Move, Point{50, 30}); // 30 right, 20 down
    EXPECT_TRUE(imp->captured);
    EXPECT_EQ(dialog.placedByUser, 1) << "the move is the person's";
    imp->FrameMouse(NonClientEvent::LeftUp, Point{50, 30});
    EXPECT_FALSE(imp->captured);
    Rect moved = before;
    moved.Offset(30, 20);
    EXPECT_EQ(dialog.GetWindowRect(), moved);

    const Point corner{moved.Width() - 1, moved.Height() - 1};
    imp->FrameMouse(NonClientEvent::LeftDown, corner);
    EXPECT_EQ(dialog.placedByUser, 2) << "so is the resize";
    imp->FrameMouse(NonClientEvent::Move, Point{corner.x + 40, corner.y + 10});
    imp->FrameMouse(NonClientEvent::LeftUp, Point{corner.x + 40, corner.y + 10});
    EXPECT_EQ(dialog.GetWindowRect(),
              (Rect{moved.left, moved.top, moved.right + 40, moved.bottom + 10}));
    EXPECT_EQ(dialog.GetClientRect(), (Rect{0, 0, 100, 49}));
}

TEST_F(Frame, TheCloseBoxClicksOnReleaseOverItAndTheWindowsOwnButtonComesFirst) {
    const Rect close = dialog.CaptionButtonRect(0);
    const Point onClose{close.left + 3, close.top + 3};
    // Pressed, dragged off and released: nothing.
    imp->FrameMouse(NonClientEvent::LeftDown, onClose);
    EXPECT_TRUE(imp->captured);
    imp->FrameMouse(NonClientEvent::Move, Point{5, 30});
    imp->FrameMouse(NonClientEvent::LeftUp, Point{5, 30});
    EXPECT_FALSE(imp->captured);
    EXPECT_EQ(dialog.cancelled, 0);
    EXPECT_TRUE(dialog.Exists());

    const Rect minimise = dialog.CaptionButtonRect(1);
    imp->FrameMouse(NonClientEvent::LeftDown, Point{minimise.left + 3, minimise.top + 3});
    imp->FrameMouse(NonClientEvent::LeftUp, Point{minimise.left + 3, minimise.top + 3});
    EXPECT_EQ(dialog.minimised, 1);
    EXPECT_EQ(dialog.cancelled, 0);

    imp->FrameMouse(NonClientEvent::LeftDown, onClose);
    imp->FrameMouse(NonClientEvent::LeftUp, onClose);
    EXPECT_EQ(dialog.cancelled, 1);
    EXPECT_FALSE(dialog.Exists());
}

} // namespace
