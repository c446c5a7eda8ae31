// Opening a module of our own when it is first needed: a module that cannot
// be used is reported with every path tried and what stopped each, so that
// the user's message says where the program looked.

#include "platform/LoadableModule.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <dlfcn.h>

namespace {

namespace fs = std::filesystem;

TEST(LoadableModule, AModuleThatCannotBeUsedIsReportedWithEveryPathTried) {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path empty = root / "empty";
    const fs::path text = root / "text";
    fs::create_directories(empty);
    fs::create_directories(text);
    std::ofstream(text / "formats.so") << "not a library";
    // A real library without the entry: the one that holds cos.
    Dl_info math{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&std::cos)), &math),
              0);
    const fs::path mathPath = fs::canonical(math.dli_fname);

    struct Case {
        std::string file;
        std::vector<std::string> folders;
        std::vector<std::string> reasons; // in order
    };
    const Case cases[] = {
        {"formats.so", {empty}, {(empty / "formats.so").string() + ": no such file"}},
        {"formats.so",
         {empty, text},
         {(empty / "formats.so").string() + ": no such file; ", (text / "formats.so").string()}},
        // A library in the current folder is never taken: the program's own
        // folder is empty when it cannot be found.
        {mathPath.filename(), {"", "."}, {"\"\": not an absolute folder; ", "\".\": not an"}},
        {mathPath.filename(),
         {mathPath.parent_path()},
         {mathPath.string() + ": has no NoSuchEntry"}},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(OpenModuleTable(c.file, c.folders, "NoSuchEntry", why), nullptr) << c.file;
        std::size_t at = 0;
        for (const std::string& reason : c.reasons) {
            at = why.find(reason, at);
            EXPECT_NE(at, std::string::npos) << reason << " not in order in: " << why;
        }
    }
}

} // namespace
