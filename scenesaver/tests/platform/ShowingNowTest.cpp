// What the savers on a display's monitors show, in the runtime folder's
// small file: each sees the others' photos and not its own, a saver that is
// gone counts no more, lines of another shape are dropped, and a folder
// others may write to is not used.

#include "platform/ShowingNow.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ShowingNowTest : public ::testing::Test {
protected:
    // Every holder in a test uses the same subfolder of a fresh runtime folder, so holders in one
    // test see each other while tests stay apart.
    std::string Folder() const { return runtime.filePath("SceneSaver").toStdString(); }

    // Names what the holder shows and returns what it sees elsewhere.
    static std::set<std::string> Show(CShowingNow& holder, std::vector<std::string> ids) {
        std::set<std::string> seen;
        // The callback gets what other holders of the same set show and returns what this holder
        // shows from now on.
        holder.Update([&](const std::set<std::string>& elsewhere) {
            seen = elsewhere;
            return ids;
        });
        return seen;
    }

    QTemporaryDir runtime;
};

TEST_F(ShowingNowTest, EachHolderSeesTheOthersPhotosUntilTheyGo) {
    CShowingNow first("set-a", Folder());
    auto second = std::make_unique<CShowingNow>("set-a", Folder());
    CShowingNow otherSet("set-b", Folder());
    EXPECT_TRUE(Show(first, {"1", "2"}).empty());
    EXPECT_TRUE(Show(otherSet, {"1"}).empty()) << "another set's photos are its own";
    EXPECT_EQ(Show(*second, {"3"}), (std::set<std::string>{"1", "2"}));
    // first sees only second's "3": its own earlier "1" and "2" are neither reported to it nor
    // kept once it names "4".
    EXPECT_EQ(Show(first, {"4"}), (std::set<std::string>{"3"})) << "not its own old photos";
    EXPECT_EQ(Show(*second, {"5"}), (std::set<std::string>{"4"}));
    // Destroying second takes its line away, so first is alone again.
    second.reset();
    EXPECT_TRUE(Show(first, {"6"}).empty()) << "a holder's photos go with it";
}

TEST_F(ShowingNowTest, AProcessThatIsGoneAndLinesOfAnotherShapeCountNoMore) {
    // The child exits at once and is reaped, so its pid names no running process when its line is
    // read.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    CShowingNow holder("set-c", Folder());
    EXPECT_TRUE(Show(holder, {"1"}).empty()); // makes the folder
    // getppid gives the process that started the test, alive for the whole run, so lines under
    // this pid count as live.
    const std::string alive = std::to_string(getppid()) + ".7";
    std::ofstream(fs::path(Folder()) / "showing-set-c") << std::to_string(child) << ".0 gone\n"
                                                        << alive << " kept\n"
                                                        << alive << " two words\n"
                                                        << "nopid.1 shape\n"
                                                        << "0.1 zero\n"
                                                        << alive << " sp@ce\n"
                                                        << "99999999999999999999.1 huge\n"
                                                        << alive << " 1 2 3 4 5 6 7 8 9\n";
    // Only the live lines of the right shape count; the gone child's, the zero pid's, the pid too
    // large, the non-number pid, the "sp@ce" word and the nine-word line are all dropped.
    EXPECT_EQ(Show(holder, {"2"}), (std::set<std::string>{"kept", "two", "words"}));
}

TEST(ShowingNow, ParsedLinesAreWrittenBackAsTheyWere) {
    const std::string text = "12.0 a b\n13.4 c\n";
    // Two well-formed lines come back as the same text; 200000 bytes of one line with no shape
    // give nothing.
    EXPECT_EQ(FormatShowing(ParseShowing(text)), text);
    EXPECT_TRUE(ParseShowing(std::string(200000, 'x')).empty());
}

TEST_F(ShowingNowTest, AFolderOthersMayWriteToIsNotUsed) {
    const fs::path folder = Folder();
    fs::create_directories(folder);
    // Mode 0777 lets others write to the folder, so each holder works alone and no showing file is
    // made there.
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    CShowingNow first("set-d", folder);
    CShowingNow second("set-d", folder);
    Show(first, {"1"});
    EXPECT_TRUE(Show(second, {"2"}).empty()) << "each is alone";
    EXPECT_FALSE(fs::exists(folder / "showing-set-d"));
}

} // namespace
