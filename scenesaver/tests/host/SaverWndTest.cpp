/*
 * Tests a screen saver window's handling of input and its own state: which inputs end it under
 * each exit setting, which keys select a link, when a password is asked, and how it treats close
 * requests, embedding, mute, background colour and a scene thread. The fixture writes a
 * calibration and per-test settings into the profile, then builds each window with a stub password
 * prompt that counts its calls and checks its arguments. Input goes in either through the window's
 * handlers or as Qt events. The event queue is then drained, so a posted close has taken effect
 * before a test reads IsDestroyed.
 */
#include "HostTestSupport.h"

#include "host/Password.h"
#include "host/SaverWnd.h"
#include "platform/Registry.h"
#include "platform/SystemInfo.h"
#include "platform/VirtualKeys.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include <map>
#include <memory>
#include <variant>

namespace {
// A pointer position in window coordinates, handed to OnMouseMove.
struct Move {
    int x, y;
};
// Calls OnButtonDown directly, unlike QtButton, which goes through Qt's event dispatch.
struct Button {};
struct DoubleClick {};
struct Key {
    int virtualKey;
};
// Routed to OnSysKeyDown rather than OnKeyDown.
struct SysKey {
    int virtualKey;
};
struct QtKey { // through Qt's key event, as the window receives it
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
// Sent as a real mouse press at (3, 3), so the window's own choice of which buttons it watches is
// exercised.
struct QtButton {
    Qt::MouseButton button;
};
using Input = std::variant<Move, Button, DoubleClick, Key, SysKey, QtKey, QtButton>;

class SaverWindow : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // A calibration already made on this machine, so no second is spent.
        CRegKey root("Software\\Quorvatronics\\Screen Saver");
        // The description is taken from the running system, so the stored calibration belongs to
        // this machine.
        root.SetString("SysInfo", MachineDescription(GetSystemInfo()));
        // CreationReadsMuteAndHidesTheCursor expects the window to report exactly this value
        // through count.
        root.SetDWORD("Times", 1000);
    }

    // Writes each pair as an integer under Settings. Names that are not given keep whatever an
    // earlier call stored, which is why ExitRules rewrites all six before each case.
    void Settings(const std::map<std::string, unsigned>& values) {
        for (const auto& [name, value] : values) {
            profile.WriteProfileInt("Settings", name, value);
        }
    }

    // The window is built at 320x200 with scale 1.0. BackgroundColourFillsTheScreen relies on that
    // size.
    std::unique_ptr<CSaverWnd> MakeWindow(CSaverWnd::Kind kind = CSaverWnd::Kind::FullScreen) {
        auto window = std::make_unique<CSaverWnd>(profile, exitLink, count, kind);
        // The stub checks three things on each call: that the window itself is the owner, that the
        // stored password is passed, and that the cursor is an arrow while the prompt is up. It
        // returns promptAnswer, so each test decides whether the password is accepted. The raw
        // pointer w stays valid only while the returned unique_ptr owns the window.
        window->passwordPrompt = [this, w = window.get()](QWidget* owner, const std::string& s) {
            ++prompts;
            EXPECT_EQ(owner, w);
            EXPECT_EQ(s, StoredPassword(profile));
            EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
            return promptAnswer;
        };
        window->Create(QSize(320, 200), 1.0);
        return window;
    }

    // Direct handler calls skip Qt's event filtering, while QtKey and QtButton go through
    // sendEvent. This lets the tables check both paths, for example Alt+F4 being dropped only as a
    // key event.
    static void Send(CSaverWnd& window, const Input& input) {
        std::visit(
            [&](const auto& in) {
                using T = std::decay_t<decltype(in)>;
                if constexpr (std::is_same_v<T, Move>) {
                    window.OnMouseMove(QPoint(in.x, in.y));
                } else if constexpr (std::is_same_v<T, Button>) {
                    window.OnButtonDown();
                } else if constexpr (std::is_same_v<T, DoubleClick>) {
                    window.OnDoubleClick();
                } else if constexpr (std::is_same_v<T, Key>) {
                    window.OnKeyDown(in.virtualKey);
                } else if constexpr (std::is_same_v<T, SysKey>) {
                    window.OnSysKeyDown(in.virtualKey);
                } else if constexpr (std::is_same_v<T, QtKey>) {
                    QKeyEvent event(QEvent::KeyPress, in.key, in.modifiers);
                    QCoreApplication::sendEvent(&window, &event);
                } else {
                    QMouseEvent event(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3),
                                      in.button, in.button, Qt::NoModifier);
                    QCoreApplication::sendEvent(&window, &event);
                }
            },
            input);
        QCoreApplication::processEvents(); // the posted close request
    }

    // Receives the link the window selects. Tests clear it between cases.
    std::string exitLink;
    // Filled by the window with the calibration count it reads on creation.
    std::uint32_t count = 0;
    int prompts = 0;
    // Whether the stub prompt reports a correct password.
    bool promptAnswer = false;
};

// ends is whether the window is destroyed after every input in the list has been sent in order.
struct ExitCase {
    const char* name;
    std::map<std::string, unsigned> settings;
    std::vector<Input> inputs;
    bool ends;
};

// Each map switches Standard off and exactly one rule on. The rest stay at the zeros ExitRules
// writes first.
const std::map<std::string, unsigned> kEscapeOnly = {{"Standard", 0}, {"Escape", 1}};
const std::map<std::string, unsigned> kKeyDownOnly = {{"Standard", 0}, {"KeyDown", 1}};
const std::map<std::string, unsigned> kMouseMoveOnly = {{"Standard", 0}, {"MouseMove", 1}};
const std::map<std::string, unsigned> kDoubleClickOnly = {{"Standard", 0}, {"DoubleClick", 1}};
} // namespace

TEST_F(SaverWindow, ExitRules) {
    const ExitCase cases[] = {
        {"first move only sets the anchor", {}, {Move{500, 400}}, false},
        {"second move at the anchor", {}, {Move{5, 5}, Move{5, 5}}, false},
        {"second move one pixel away", {}, {Move{5, 5}, Move{6, 5}}, true},
        {"standard: button", {}, {Button{}}, true},
        {"standard: double click", {}, {DoubleClick{}}, true},
        {"standard: any key", {}, {Key{'A'}}, true},
        {"standard: system key", {}, {SysKey{VK_MENU}}, true},
        {"standard: Alt goes down first", {}, {QtKey{Qt::Key_Alt, Qt::AltModifier}}, true},
        {"standard: left button", {}, {QtButton{Qt::LeftButton}}, true},
        {"standard: right button", {}, {QtButton{Qt::RightButton}}, true},
        {"standard: side button is not watched", {}, {QtButton{Qt::BackButton}}, false},
        {"standard: Alt+F4 is dropped", {}, {QtKey{Qt::Key_F4, Qt::AltModifier}}, false},
        {"escape only: other input",
         kEscapeOnly,
         {Move{1, 1}, Move{9, 9}, Button{}, DoubleClick{}, Key{'A'}, SysKey{VK_MENU}},
         false},
        {"escape only: Escape", kEscapeOnly, {Key{VK_ESCAPE}}, true},
        {"escape only: Escape key event", kEscapeOnly, {QtKey{Qt::Key_Escape}}, true},
        {"escape only: F10 is a system key", kEscapeOnly, {QtKey{Qt::Key_F10}}, false},
        {"escape only: Alt+F4", kEscapeOnly, {QtKey{Qt::Key_F4, Qt::AltModifier}}, false},
        {"key down only: Escape", kKeyDownOnly, {Key{VK_ESCAPE}}, true},
        {"key down only: F10", kKeyDownOnly, {QtKey{Qt::Key_F10}}, true},
        {"key down only: Alt+F4 still dropped",
         kKeyDownOnly,
         {QtKey{Qt::Key_F4, Qt::AltModifier}},
         false},
        {"key down only: Tab is a key", kKeyDownOnly, {QtKey{Qt::Key_Tab}}, true},
        {"key down only: button", kKeyDownOnly, {Button{}}, false},
        {"mouse move only: a move away", kMouseMoveOnly, {Move{10, 10}, Move{20, 20}}, true},
        {"mouse move only: keys", kMouseMoveOnly, {Key{VK_ESCAPE}, Key{'A'}}, false},
        {"double click only: button", kDoubleClickOnly, {Button{}}, false},
        {"double click only: double click", kDoubleClickOnly, {DoubleClick{}}, true},
    };
    // Each case gets a fresh window, so a mouse anchor or a destroyed state never carries over to
    // the next case.
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile persists across iterations, so the defaults are restored before the case's
        // overrides: Standard on and every specific rule off.
        Settings({{"Standard", 1},
                  {"MouseMove", 0},
                  {"ButtonDown", 0},
                  {"DoubleClick", 0},
                  {"KeyDown", 0},
                  {"Escape", 0}});
        Settings(c.settings);
        auto window = MakeWindow();
        for (const Input& input : c.inputs) {
            Send(*window, input);
        }
        EXPECT_EQ(window->IsDestroyed(), c.ends);
    }
}

// The first move only records the anchor. A move to the same point keeps the saver running, and
// one pixel off ends it.
TEST_F(SaverWindow, MouseMoveOnlyIgnoresAReturnToTheAnchor) {
    Settings(kMouseMoveOnly);
    auto window = MakeWindow();
    Send(*window, Move{10, 10});
    EXPECT_EQ(window->MouseAnchor(), QPoint(10, 10));
    Send(*window, Move{10, 10});
    EXPECT_FALSE(window->IsDestroyed());
    Send(*window, Move{10, 11});
    EXPECT_TRUE(window->IsDestroyed());
}

TEST_F(SaverWindow, LinkTriggerKeys) {
    // trigger is the value given to SetLink. selects is whether the key writes the link into
    // exitLink. By the table, 0 takes Return, 1 takes F12, 2 takes Space, 3 takes any of the
    // three, and 4 and -1 take none.
    struct LinkCase {
        int trigger;
        int key;
        bool selects;
    };
    const LinkCase cases[] = {
        {0, VK_RETURN, true}, {0, VK_SPACE, false}, {1, VK_F12, true},     {1, VK_RETURN, false},
        {2, VK_SPACE, true},  {2, VK_F12, false},   {3, VK_RETURN, true},  {3, VK_F12, true},
        {3, VK_SPACE, true},  {3, 'A', false},      {4, VK_RETURN, false}, {-1, VK_F12, false},
    };
    Settings(kEscapeOnly); // the keys themselves do not end the saver
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "trigger " << c.trigger << " key " << c.key);
        // A previous case may have written the link, so it is cleared before each check.
        exitLink.clear();
        auto window = MakeWindow();
        window->SetLink("http://example.org/", c.trigger);
        Send(*window, Key{c.key});
        EXPECT_EQ(exitLink, c.selects ? "http://example.org/" : "");
        // Under escape-only settings, selecting a link does not by itself end the saver.
        EXPECT_FALSE(window->IsDestroyed());
    }
}

// With standard settings the same F12 press selects the link and also counts as a key that ends
// the saver.
TEST_F(SaverWindow, LinkKeyUnderStandardSettingsSelectsAndEnds) {
    auto window = MakeWindow();
    window->SetLink("http://example.org/", 1);
    Send(*window, QtKey{Qt::Key_F12});
    EXPECT_EQ(exitLink, "http://example.org/");
    EXPECT_TRUE(window->IsDestroyed());
}

// The link is set with trigger 3, which accepts Return, so only the clear can explain why nothing
// is selected.
TEST_F(SaverWindow, ClearedLinkIsNotSelected) {
    Settings(kEscapeOnly);
    auto window = MakeWindow();
    window->SetLink("http://example.org/", 3);
    window->ClearLink();
    Send(*window, Key{VK_RETURN});
    EXPECT_EQ(exitLink, "");
}

// Here Move{1, 1} sets the anchor and Move{50, 50} starts a password attempt, which the stub
// rejects. The window must stay, hide the cursor again and re-anchor at the real pointer, so a
// move to that point does not prompt a second time.
TEST_F(SaverWindow, WrongPasswordKeepsRunningWithTheAnchorAtThePointer) {
    SetSystemUsesPassword(true);
    StorePassword(profile, ScramblePassword("pw"));
    auto window = MakeWindow();
    Send(*window, Move{1, 1});
    Send(*window, Move{50, 50});
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(window->IsDestroyed());
    EXPECT_EQ(window->cursor().shape(), Qt::BlankCursor);
    // The synthetic moves do not shift the real pointer, so the anchor is compared against the
    // pointer's actual position mapped into the window.
    const QPoint pointer = window->mapFromGlobal(QCursor::pos());
    EXPECT_EQ(window->MouseAnchor(), pointer);
    Send(*window, Move{pointer.x(), pointer.y()});
    EXPECT_EQ(prompts, 1);

    promptAnswer = true; // the next attempt is answered correctly
    Send(*window, Button{});
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(window->IsDestroyed());
}

TEST_F(SaverWindow, PasswordIsAskedOnlyWhenSwitchedOnAndStored) {
    struct PasswordCase {
        bool systemSwitch;
        const char* password;
        int prompts;
    };
    // A prompt needs both the system switch on and a non-empty stored password. The window closes
    // in every case because the stub accepts.
    const PasswordCase cases[] = {{true, "", 0}, {false, "pw", 0}, {true, "pw", 1}};
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.systemSwitch << " '" << c.password << "'");
        prompts = 0;
        promptAnswer = true;
        SetSystemUsesPassword(c.systemSwitch);
        StorePassword(profile, ScramblePassword(c.password));
        auto window = MakeWindow();
        Send(*window, Button{});
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_TRUE(window->IsDestroyed());
    }
}

// Three ending inputs arrive before the posted close is processed, yet only one prompt may be
// shown.
TEST_F(SaverWindow, InputBeforeTheCloseIsHandledAsksOnce) {
    SetSystemUsesPassword(true);
    StorePassword(profile, ScramblePassword("pw"));
    auto window = MakeWindow();
    window->OnButtonDown();
    window->OnKeyDown('A');
    window->OnDoubleClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts, 1);
}

// A close request from outside is left unaccepted, so only the saver's own exit rules can end it.
TEST_F(SaverWindow, WindowManagerCloseRequestsAreSwallowed) {
    auto window = MakeWindow();
    QCloseEvent event;
    QCoreApplication::sendEvent(window.get(), &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_FALSE(window->IsDestroyed());
}

TEST_F(SaverWindow, CreationReadsMuteAndHidesTheCursor) {
    // Mute has not been written yet here, so the window reads it as off.
    EXPECT_FALSE(MakeWindow()->IsMuted());
    Settings({{"Mute", 1}});
    auto window = MakeWindow();
    EXPECT_TRUE(window->IsMuted());
    EXPECT_EQ(window->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(count, 1000u); // the stored calibration
}

// A window of the embedded kind ignores every kind of input that ends a full-screen one.
TEST_F(SaverWindow, EmbeddedWindowIgnoresInput) {
    auto window = MakeWindow(CSaverWnd::Kind::Embedded);
    for (const Input& input : std::vector<Input>{Move{1, 1}, Move{2, 2}, Button{}, Key{27}}) {
        Send(*window, input);
    }
    EXPECT_FALSE(window->IsDestroyed());
}

TEST_F(SaverWindow, BackgroundColourFillsTheScreen) {
    auto window = MakeWindow();
    // BackgroundColor returns the first argument. The pixel checks show its low byte is red:
    // 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
    window->SetBackgroundColor(0x00FF8040, 0x00CC0020);
    EXPECT_EQ(window->BackgroundColor(), 0x00FF8040u);
    // The screen's image is read only while its lock is held.
    auto lock = window->Screen().Lock();
    EXPECT_EQ(window->Screen().Image().size(), QSize(320, 200));
    EXPECT_EQ(window->Screen().Image().pixel(0, 0), qRgb(0x40, 0x80, 0xFF));
    EXPECT_EQ(window->Screen().Image().pixel(319, 199), qRgb(0x40, 0x80, 0xFF));
}

// White is set first so that a black result can only come from the thread having reset the colour
// to 0.
TEST_F(SaverWindow, SceneThreadStartsBlackAndStopsWithTheWindow) {
    auto window = MakeWindow();
    window->SetBackgroundColor(0x00FFFFFF, 0x00CC0020);
    CSceneThread thread(window.get(), nullptr, &count, false);
    window->SetSceneThread(&thread);
    ASSERT_TRUE(thread.Start());
    thread.FinishedEvent().wait();
    EXPECT_EQ(window->BackgroundColor(), 0u);
    {
        auto lock = window->Screen().Lock();
        EXPECT_EQ(window->Screen().Image().pixel(10, 10), qRgb(0, 0, 0));
    }
    // Destroying the window is what sets the thread's stop event.
    window->DestroyWindow();
    EXPECT_TRUE(thread.StopEvent().isSet());
    // The window goes before its thread, as the application ends them.
    window.reset();
}
