/*
 * Tests how icon clicks become program actions. A recording back end injects icon activations, and
 * a synthesiser turns them into left or right, down, up and double-click flag sets. The
 * application classifies each set through a policy into a command, the icon menu or nothing.
 * FlagRecordingApp taps that classification and can make the menu build fail. Each fixture test
 * builds a fresh application and runs its end sequence afterwards. The last two tests drive the
 * synthesiser through its callbacks and check the base policy's table without an application.
 */
#include "WkitTestSupport.h"

#include "wkit/IconClicks.h"

namespace {

using wkit::IconActivation;

// Records the flags the program would see, and what the base policy makes
// of them.
class FlagRecordingApp : public RecordingApp {
public:
    // Records each flag set before the base policy acts on it, so tests compare both the flags
    // delivered and the commands they produced.
    wkit::IconAction ClassifyIconClick(std::uint32_t flags) override {
        flags_.push_back(flags);
        return RecordingApp::ClassifyIconClick(flags);
    }
    // While failBuild is set, the build returns null, so the menu step gets no menu to show.
    std::shared_ptr<wkit::Menu> BuildIconMenu(std::shared_ptr<wkit::Menu> menu,
                                              std::uint32_t flags) override {
        if (failBuild) {
            return nullptr;
        }
        return RecordingApp::BuildIconMenu(menu, flags);
    }
    std::vector<std::uint32_t> flags_;
    bool failBuild = false;
};

class IconClicks : public ::testing::Test {
protected:
    // Templates are registered before the application exists, and CreateImp must succeed before
    // Initialise.
    void SetUp() override {
        RegisterTestTemplates();
        app = std::make_unique<FlagRecordingApp>();
        ASSERT_TRUE(app->CreateImp());
        ASSERT_TRUE(app->Initialise());
    }
    void TearDown() override {
        app->RunEndSequence();
        app.reset();
    }
    wkit::Recording_ApplicationImp& Recorder() { return *app->recorder; }

    // Declared before app, so it is destroyed after app.
    MemoryPreferences preferences;
    std::unique_ptr<FlagRecordingApp> app;
};

// A plain trigger delivers nothing yet and only arms the click timer. When the timer elapses, down
// and up come together. The base policy runs 2000 on the down, and the up does nothing.
TEST_F(IconClicks, ASingleClickArrivesAsDownAndUpOnlyAfterTheDoubleClickInterval) {
    Recorder().InjectActivation(IconActivation::Trigger);
    EXPECT_TRUE(app->flags_.empty());
    EXPECT_TRUE(Recorder().ClickTimerArmed());
    Recorder().ElapseClickTimer();
    EXPECT_EQ(app->flags_, (std::vector<std::uint32_t>{wkit::IconLeft | wkit::IconDown,
                                                       wkit::IconLeft | wkit::IconUp}));
    // The base policy runs the default command on the press.
    EXPECT_EQ(app->commands, std::vector<std::int32_t>{2000});
}

// The double click disarms the timer and is delivered alone. The base policy maps it to the
// default command, so 2000 runs once, not twice.
TEST_F(IconClicks, ADoubleClickCancelsThePendingSingleClick) {
    Recorder().InjectActivation(IconActivation::Trigger);
    Recorder().InjectActivation(IconActivation::DoubleClick);
    EXPECT_FALSE(Recorder().ClickTimerArmed());
    Recorder().ElapseClickTimer(); // a late timer finds nothing pending
    EXPECT_EQ(app->flags_, std::vector<std::uint32_t>{wkit::IconLeft | wkit::IconDoubleClick});
    EXPECT_EQ(app->commands, std::vector<std::int32_t>{2000});
}

// The modifiers are taken at the trigger: Shift is released before the timer ends, yet the
// delivered down still carries it, so the alternate command 42001 runs.
TEST_F(IconClicks, ShiftHeldAtTheClickRunsTheAlternateCommand) {
    Recorder().InjectActivation(IconActivation::Trigger, wkit::IconShift);
    Recorder().modifiers = 0; // released before the interval ends
    Recorder().ElapseClickTimer();
    ASSERT_EQ(app->flags_.size(), 2u);
    EXPECT_EQ(app->flags_[0], wkit::IconLeft | wkit::IconDown | wkit::IconShift);
    EXPECT_EQ(app->commands, std::vector<std::int32_t>{42001});
}

// A context activation is delivered at once as right-up with the held modifiers. The base policy
// shows the menu, and the scripted choice 32780 becomes the command. Control changes neither step.
TEST_F(IconClicks, ARightClickShowsTheIconMenuAndItsChoiceBecomesACommand) {
    Recorder().menuChoices.push_back(32780);
    Recorder().InjectActivation(IconActivation::Context, wkit::IconControl);
    EXPECT_EQ(app->flags_,
              std::vector<std::uint32_t>{wkit::IconRight | wkit::IconUp | wkit::IconControl});
    ASSERT_EQ(Recorder().shownMenus.size(), 1u);
    // The template's first popup, with the default command shown bold.
    EXPECT_EQ(Recorder().shownMenus[0],
              (std::vector<std::string>{"Create &new note...", "-", "&Show all", "E&xit"}));
    EXPECT_EQ(Recorder().menus[0]->DefaultItem(), 2000);
    EXPECT_EQ(app->commands, std::vector<std::int32_t>{32780});
}

// The first right-up finds no menu: nothing is shown, and the scripted 101 stays queued. The next
// right-up builds the menu and uses that 101.
TEST_F(IconClicks, AMenuThatFailsToBuildShowsNothingAndLosesNothing) {
    app->failBuild = true;
    Recorder().menuChoices.push_back(101);
    Recorder().InjectIconFlags(wkit::IconRight | wkit::IconUp);
    EXPECT_TRUE(Recorder().shownMenus.empty());
    EXPECT_TRUE(app->commands.empty());
    app->failBuild = false;
    Recorder().InjectIconFlags(wkit::IconRight | wkit::IconUp);
    ASSERT_EQ(Recorder().shownMenus.size(), 1u);
    EXPECT_EQ(Recorder().shownMenus[0].size(), 4u);
    EXPECT_EQ(app->commands, std::vector<std::int32_t>{101});
}

// The synthesiser alone, for a program whose plain click shows a menu (at
// once) and whose Shift click does something a double click cannot take
// back (after the interval).
TEST(IconClickSynthesiserTest, EachSequenceOfReportsGivesTheProgramsClicks) {
    using wkit::IconDoubleClick, wkit::IconDown, wkit::IconLeft, wkit::IconRight, wkit::IconShift,
        wkit::IconUp;
    // Each step is one report from the icon or the end of the click interval.
    enum Step { Trigger, ShiftTrigger, Double, ShiftDouble, Context, IntervalEnds };
    // Besides the flags delivered, each case counts the withdraw callbacks and says whether the
    // timer is still armed at the end.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::uint32_t> delivered;
        int withdrawn;
        bool timerLeft;
    };
    const std::uint32_t down = IconLeft | IconDown, up = IconLeft | IconUp;
    const std::uint32_t twice = IconLeft | IconDoubleClick;
    const Case cases[] = {
        {"a click shows at once", {Trigger}, {down, up}, 0, true},
        {"and the interval adds nothing", {Trigger, IntervalEnds}, {down, up}, 0, false},
        {"a double click withdraws it", {Trigger, Double}, {down, up, twice}, 1, false},
        {"so does a second press", {Trigger, Trigger}, {down, up, twice}, 1, false},
        {"two clicks apart", {Trigger, IntervalEnds, Trigger}, {down, up, down, up}, 0, true},
        {"a late double click", {Trigger, IntervalEnds, Double}, {down, up, twice}, 0, false},
        {"a right click between",
         {Trigger, Context, Trigger},
         {down, up, IconRight | IconUp, down, up},
         0,
         true},
        {"Shift waits", {ShiftTrigger}, {}, 0, true},
        {"for the interval",
         {ShiftTrigger, IntervalEnds},
         {down | IconShift, up | IconShift},
         0,
         false},
        {"or a double click", {ShiftTrigger, ShiftDouble}, {twice | IconShift}, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> delivered;
        int withdrawn = 0;
        bool timer = false;
        // Callbacks in order: deliver flags, arm the timer, disarm it, whether a click with these
        // modifiers is delivered at once (here only without Shift), and withdraw. The table shows
        // an early delivery being withdrawn when a double click or second press arrives within the
        // interval.
        wkit::IconClickSynthesiser clicks(
            [&](std::uint32_t flags) { delivered.push_back(flags); },
            [&](std::uint32_t) { timer = true; }, [&] { timer = false; },
            [](std::uint32_t modifiers) { return (modifiers & IconShift) == 0; },
            [&] { ++withdrawn; });
        for (const Step step : c.steps) {
            switch (step) {
            case Trigger:
            case ShiftTrigger:
                clicks.Activated(IconActivation::Trigger,
                                 step == ShiftTrigger ? std::uint32_t{IconShift} : 0u, 500);
                break;
            case Double:
            case ShiftDouble:
                clicks.Activated(IconActivation::DoubleClick,
                                 step == ShiftDouble ? std::uint32_t{IconShift} : 0u, 500);
                break;
            case Context:
                clicks.Activated(IconActivation::Context, 0, 500);
                break;
            case IntervalEnds:
                // The timer disarms itself when it fires, so the flag is cleared before
                // TimerFired, just as a one-shot timer would be.
                timer = false;
                clicks.TimerFired();
                break;
            }
        }
        EXPECT_EQ(delivered, c.delivered) << c.what;
        EXPECT_EQ(withdrawn, c.withdrawn) << c.what;
        EXPECT_EQ(timer, c.timerLeft) << c.what;
    }
}

// Right-up shows the menu, and right-down does nothing. Left-down and double-click run the default
// command, left-down with Shift runs the alternate, and left-up does nothing.
TEST(IconPolicy, TheBasePolicy) {
    struct Case {
        std::uint32_t flags;
        wkit::IconAction action;
    };
    const Case cases[] = {
        {wkit::IconRight | wkit::IconUp, wkit::IconShowMenu},
        {wkit::IconRight | wkit::IconDown, wkit::IconNothing},
        {wkit::IconLeft | wkit::IconDown, wkit::IconDefaultCommand},
        {wkit::IconLeft | wkit::IconDoubleClick, wkit::IconDefaultCommand},
        {wkit::IconLeft | wkit::IconDown | wkit::IconShift, wkit::IconAlternateCommand},
        {wkit::IconLeft | wkit::IconUp, wkit::IconNothing},
    };
    for (const Case& c : cases) {
        // std::hex prints a failing case's flags in hex.
        EXPECT_EQ(wkit::BaseIconPolicy(c.flags), c.action) << std::hex << c.flags;
    }
}

} // namespace
