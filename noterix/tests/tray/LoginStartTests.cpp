// Noterix at each login: the autostart entry a first start writes, what the
// options do with it, and the Exec line a desktop reads.

#include "RecordingPinnetApp.h"
#include "TestFolder.h"
#include "tray/LoginStart.h"
#include "tray/TrayResources.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// Reads the /proc/self/exe link to get the running test program's path. readlink does not end the
// text with a null, so only the returned length is copied; a failure (-1) or an empty read gives
// an empty string.
std::string OwnProgram() {
    char buffer[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

// Each test gets its own temporary home and in-memory preferences; the app exists only once Start
// has made it.
class LoginStartTest : public ::testing::Test {
protected:
    // The first-run flag is stored before the app is built, so its start sees it. A failed
    // assertion here ends only this helper, not the calling test.
    void Start(bool firstRun) {
        plat::Preferences::Get().SetBool("System.FirstRun", firstRun);
        app = std::make_unique<RecordingPinnetApp>();
        ASSERT_TRUE(app->CreateImp());
        ASSERT_TRUE(app->Initialise());
        ASSERT_TRUE(app->OnStart());
    }
    // Only an app that Start created runs its end sequence.
    void TearDown() override {
        if (app) {
            app->RunEndSequence();
        }
    }
    std::string Entry() const { return home.Join(".config/autostart/org.noterix.Noterix.desktop"); }
    // Opens the options through the same command a user would give, then returns the dialog's
    // recording imp so its controls can be clicked.
    wkit::Recording_WindowImp& Options() {
        app->OnCommand(CommandOptions);
        return static_cast<wkit::Recording_WindowImp&>(*app->MainDialog()->OwnImp());
    }
    bool Ticked() {
        auto& options = static_cast<wkit::Recording_WindowImp&>(*app->MainDialog()->OwnImp());
        return options.Control(ControlLoginStart)->GetCheck();
    }

    TestFolder home;
    ScopedHome scopedHome{home.Path()};
    MemoryPreferences preferences;
    std::unique_ptr<RecordingPinnetApp> app;
};

TEST_F(LoginStartTest, TheFirstStartWritesAnEntryThatStartsThisProgramAndTheHowToNoteSaysSo) {
    Start(true);
    ASSERT_TRUE(TestFolder::FileExists(Entry()));
    // The leading "\n" lets each expected line be found as "\n" + line + "\n". The first line of
    // the file matches too, and a line matches only whole, never as the start of a longer one.
    const std::string entry = "\n" + TestFolder::ReadFile(Entry());
    const std::string program = OwnProgram();
    // The path must hold no character that ExecArgument quotes or escapes, so the Exec line is the
    // bare path.
    ASSERT_EQ(program.find_first_of(" \"'\\$%"), std::string::npos) << program;
    for (const std::string& line :
         {std::string("[Desktop Entry]"), std::string("Type=Application"), "Exec=" + program,
          "TryExec=" + program, std::string("X-GNOME-Autostart-enabled=true")}) {
        EXPECT_NE(entry.find("\n" + line + "\n"), std::string::npos) << line << " missing from:\n"
                                                                     << entry;
    }
    // Any Hidden key could switch the entry off, as the later test shows.
    EXPECT_EQ(entry.find("Hidden"), std::string::npos);
    EXPECT_TRUE(LoginStart::IsOn());
    bool told = false;
    // Every stored note is searched, because any of them could be the one that names the option;
    // once found, told stays true.
    for (std::size_t i = 0; i < app->Keeper().Store().Count(); ++i) {
        Note* note = nullptr;
        app->Keeper().Store().GetAt(i, note);
        told = told || std::string(note->GetText().c_str()).find("Start Noterix when I log in") !=
                           std::string::npos;
    }
    EXPECT_TRUE(told) << "no note names the option";
}

TEST_F(LoginStartTest, LaterStartsLeaveTheUsersChoiceAlone) {
    Start(false);
    EXPECT_FALSE(TestFolder::FileExists(Entry()));
    EXPECT_FALSE(LoginStart::IsOn());
}

TEST_F(LoginStartTest, TheOptionsShowTheEntryAndTakeItAwayAndBackAtOK) {
    Start(true);
    wkit::Recording_WindowImp& options = Options();
    EXPECT_TRUE(Ticked());
    ASSERT_TRUE(options.Click(ControlLoginStart));
    ASSERT_TRUE(options.Click(wkit::IdOK));
    EXPECT_FALSE(TestFolder::FileExists(Entry()));
    Options();
    EXPECT_FALSE(Ticked());
    ASSERT_TRUE(options.Click(ControlLoginStart));
    ASSERT_TRUE(options.Click(wkit::IdOK));
    EXPECT_TRUE(TestFolder::FileExists(Entry()));
    EXPECT_TRUE(LoginStart::IsOn());
}

TEST_F(LoginStartTest, AnEntrySwitchedOffByTheDesktopShowsUntickedAndOKLeavesItAlone) {
    Start(false);
    std::filesystem::create_directories(home.Join(".config/autostart"));
    // These are two ways a desktop marks an entry off. For each one, OK must leave the file's
    // bytes exactly as written.
    for (const char* off : {"X-GNOME-Autostart-enabled=false\n", "Hidden = true\n"}) {
        const std::string text =
            std::string("[Desktop Entry]\nType=Application\nExec=Noterix\n") + off;
        TestFolder::WriteFile(Entry(), text);
        EXPECT_FALSE(LoginStart::IsOn()) << off;
        wkit::Recording_WindowImp& options = Options();
        EXPECT_FALSE(Ticked()) << off;
        ASSERT_TRUE(options.Click(wkit::IdOK));
        EXPECT_EQ(TestFolder::ReadFile(Entry()), text);
    }
}

// For example, "/opt/$HOME/Noterix" is quoted, $ gets a backslash, and the entry doubles that
// backslash, so two backslashes stand before $. A % is doubled without quotes. A line break has no
// spelling, so the result is empty.
TEST(LoginStartExec, TheProgramIsOneArgumentHoweverItsPathIsSpelt) {
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/usr/bin/Noterix", "/usr/bin/Noterix"},
        {"/home/a b/Noterix", "\"/home/a b/Noterix\""},
        {"/opt/it's/Noterix", "\"/opt/it's/Noterix\""},
        // In quotes $ " ` \ take a backslash, which the entry's string value
        // doubles.
        {"/opt/$HOME/Noterix", "\"/opt/\\\\$HOME/Noterix\""},
        {"/opt/a\"b/Noterix", "\"/opt/a\\\\\"b/Noterix\""},
        {"/opt/a\\b/Noterix", "\"/opt/a\\\\\\\\b/Noterix\""},
        {"/opt/50%/Noterix", "/opt/50%%/Noterix"},
        {"/opt/line\nbreak/Noterix", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(LoginStart::ExecArgument(c.program).c_str()), c.exec) << c.program;
    }
}

// Both Exec and TryExec fall back to the bare name, to be found on the path.
TEST(LoginStartExec, AProgramPathNoEntryCanHoldFallsBackToTheNameOnThePath) {
    const std::string entry = LoginStart::EntryText("/opt/line\nbreak/Noterix").c_str();
    EXPECT_NE(entry.find("\nExec=Noterix\nTryExec=Noterix\n"), std::string::npos) << entry;
}

} // namespace
