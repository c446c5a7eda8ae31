// scenepack install as its users run it: where the saver and its settings
// description go, what the description says, the line printed for
// ~/.xscreensaver, and the names and files it refuses.

#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

// Runs scenepack as a separate process, the way its users do, and checks what it leaves on disk
// and what it prints. Every run takes its environment from Environment, and Install adds the
// install command and the path of the SceneSaver player. Manifest writes a small scene to install,
// Dump reads a saver's scene back, and ReadDescription parses the XML description. Tests that need
// their own home or data folder pass them in, and those values override the defaults.
const QString player = ToolPath("SceneSaver");

// Returns the path even when the file could not be opened, after recording the failure. The file
// is flushed and closed when QFile goes out of scope.
QString Write(const QTemporaryDir& dir, const char* name, const char* text) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return dir.filePath(name);
}

QString Manifest(const QTemporaryDir& dir, const char* label) {
    // The label goes into the JSON unescaped, so callers pass labels without quotes or
    // backslashes. The scene holds a remark carrying that label, followed by a pause.
    const std::string text = std::string(R"({"items": [{"kind": "remark", "label": ")") + label +
                             R"(", "text": "x"}, {"kind": "pause", "label": "Rest"}]})";
    return Write(dir, "scene.json", text.c_str());
}

QProcessEnvironment Environment(const std::map<QString, QString>& environment) {
    // Never the home of whoever runs the tests: install writes ~/.xscreensaver.
    static const QTemporaryDir home;
    QProcessEnvironment merged = QProcessEnvironment::systemEnvironment();
    merged.remove(QStringLiteral("XDG_DATA_HOME"));
    merged.insert(QStringLiteral("HOME"), home.path());
    for (const auto& [name, value] : environment) {
        merged.insert(name, value);
    }
    return merged;
}

ToolRun Install(const QStringList& arguments, const std::map<QString, QString>& environment = {}) {
    QProcessEnvironment merged = Environment(environment);
    return RunTool("scenepack",
                   QStringList{"install"} + arguments + QStringList{"--player", player}, merged);
}

std::string ReadText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file matches no expected text
    // except an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

std::string LastLine(const std::string& text) {
    // Skips the trailing newlines and takes the line before them. For the text a, newline, b,
    // newline: end is 2 and start is 1, giving b. With no earlier newline, start is npos and end
    // minus npos wraps to end plus one, so the whole text up to end is kept.
    const std::size_t end = text.find_last_not_of('\n');
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

std::string Trimmed(const std::string& text) {
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? "" : text.substr(start);
}

// What XScreenSaver's settings program takes from a description.
struct Description {
    // These fields hold the root's name and _label attributes, the command's arg, and the trimmed
    // _description text.
    QString name;
    QString label;
    QString commandArgument;
    QString text;
    bool wellFormed = false;
};

Description ReadDescription(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    Description found;
    // A screensaver element records its attributes and is not skipped, so the next read goes down
    // into its children. readElementText consumes _description up to its end tag, so that element
    // must not be skipped either. Every other element, including command once its arg is read, is
    // skipped whole. With several command elements, the last one's arg is kept.
    while (xml.readNextStartElement()) {
        if (xml.name() == QStringLiteral("screensaver")) {
            found.name = xml.attributes().value("name").toString();
            found.label = xml.attributes().value("_label").toString();
            continue; // into its children
        }
        if (xml.name() == QStringLiteral("command")) {
            found.commandArgument = xml.attributes().value("arg").toString();
        } else if (xml.name() == QStringLiteral("_description")) {
            found.text = xml.readElementText().trimmed();
            continue;
        }
        xml.skipCurrentElement();
    }
    found.wellFormed = !xml.hasError();
    return found;
}

std::string Dump(const QString& saver) {
    const ToolRun run = RunTool("scenepack", {"dump", saver});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

} // namespace

TEST(ScenepackInstall, PutsTheSaverAndItsDescriptionInXScreenSaversFolders) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath("prefix");
    // The label holds an ampersand and an angle bracket, which the XML description must escape and
    // read back unchanged.
    ToolRun run = Install(
        {Manifest(dir, "First"), "sea-and-sun", "--label", "Sun & <Sea>", "--prefix", prefix});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const QString saver = prefix + "/libexec/xscreensaver/sea-and-sun";
    EXPECT_TRUE(QFileInfo(saver).isExecutable());
    // The dumped scene must start with the manifest's first item and its label; rfind from 0 tests
    // only the start.
    EXPECT_EQ(Dump(saver).rfind("0\t12\tFirst\n", 0), 0U);
    const Description description =
        ReadDescription(prefix + "/share/xscreensaver/config/sea-and-sun.xml");
    EXPECT_TRUE(description.wellFormed);
    EXPECT_EQ(description.name, "sea-and-sun");
    EXPECT_EQ(description.label, "Sun & <Sea>");
    EXPECT_EQ(description.commandArgument, "--root");
    EXPECT_NE(description.text.indexOf("sea-and-sun /c"), -1) << description.text.toStdString();
    // the line ends the output, ready to paste into the programs: list
    EXPECT_EQ(Trimmed(LastLine(run.out)),
              "\"Sun & <Sea>\"  " + saver.toStdString() + " --root  \\n\\")
        << run.out;

    // A saver as it is, installed again under the same name, replaces the
    // scene; the label defaults to the name.
    const QString packed = dir.filePath("Packed");
    // Builds a standalone saver from a second manifest and installs that file under the same name,
    // so install takes built savers as well as manifests.
    ASSERT_EQ(
        RunTool("scenepack", {"build", Manifest(dir, "Second"), "-o", packed, "--player", player})
            .exitCode,
        0);
    run = Install({packed, "sea-and-sun", "--prefix", prefix});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Dump(saver).rfind("0\t12\tSecond\n", 0), 0U);
    EXPECT_EQ(ReadDescription(prefix + "/share/xscreensaver/config/sea-and-sun.xml").label,
              "sea-and-sun");
    EXPECT_FALSE(QFile::exists(saver + ".part"));
}

TEST(ScenepackInstall, GoesSystemWideWhenItCanElseForTheUser) {
    QTemporaryDir dir;
    const QString system = dir.filePath("usr");
    const QString home = dir.filePath("Jo's home");
    // Making the hack folder under the fake system prefix is what lets the first install go
    // system-wide. The apostrophe and space in the home's name test how the printed line quotes
    // the path.
    QDir().mkpath(system + "/libexec/xscreensaver");
    const QString scene = Manifest(dir, "First");
    const std::map<QString, QString> environment = {{"SCENEPACK_XSCREENSAVER_PREFIX", system},
                                                    {"HOME", home}};

    ToolRun run = Install({scene, "wide"}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(QFile::exists(system + "/libexec/xscreensaver/wide"));
    EXPECT_TRUE(QFile::exists(system + "/share/xscreensaver/config/wide.xml"));

    run = Install({scene, "mine", "--user"}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QString userSaver = home + "/.local/libexec/xscreensaver/mine";
    EXPECT_TRUE(QFileInfo(userSaver).isExecutable());
    EXPECT_TRUE(QFile::exists(home + "/.local/share/xscreensaver/config/mine.xml"));
    EXPECT_FALSE(QFile::exists(system + "/libexec/xscreensaver/mine"));
    // XScreenSaver does not search the user's folder: the line names the
    // path, as one word of the shell that XScreenSaver hands it to.
    const std::string line = Trimmed(LastLine(run.out));
    const std::string head = "\"mine\"  ";
    const std::string tail = " --root  \\n\\";
    ASSERT_EQ(line.rfind(head, 0), 0U) << line;
    ASSERT_EQ(line.substr(line.size() - tail.size()), tail) << line;
    // The word between the quoted label and the --root tail is the path as the line writes it,
    // quoting included.
    const std::string word = line.substr(head.size(), line.size() - head.size() - tail.size());
    // The shell's $0 is the path the saver was installed at.
    const QString script = "set -- " + QString::fromStdString(word) +
                           "; [ $# = 1 ] && [ \"$1\" = \"$0\" ] && [ -x \"$1\" ]";
    EXPECT_EQ(RunProgram("/bin/sh", {"-c", script, userSaver}).exitCode, 0) << word;
    EXPECT_NE(run.out.find((system + "/share/xscreensaver/config").toStdString()),
              std::string::npos)
        << run.out;

    // Without XScreenSaver's hack folder there is nothing system-wide to add
    // to; the description follows $XDG_DATA_HOME.
    auto elsewhere = environment;
    // The prefix now names a folder that does not exist, so even without --user the saver lands in
    // the user's folder and the description under XDG_DATA_HOME. The missing prefix must not be
    // created.
    elsewhere["SCENEPACK_XSCREENSAVER_PREFIX"] = dir.filePath("no-xscreensaver");
    elsewhere["XDG_DATA_HOME"] = dir.filePath("data");
    run = Install({scene, "fallback"}, elsewhere);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(QFile::exists(home + "/.local/libexec/xscreensaver/fallback"));
    EXPECT_TRUE(QFile::exists(dir.filePath("data/xscreensaver/config/fallback.xml")));
    EXPECT_FALSE(QFile::exists(dir.filePath("no-xscreensaver")));
}

TEST(ScenepackInstall, RefusesUnsafeNamesAndOtherHacksFiles) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath("prefix");
    const QString scene = Manifest(dir, "First");
    struct Case {
        QStringList arguments;
        int status;
        const char* message;
    };
    // Before the cases run, the hack folder gets a copy of another tool named other and the config
    // folder a description of deco, so both names belong to something else.
    const QString hacks = prefix + "/libexec/xscreensaver/";
    const QString config = prefix + "/share/xscreensaver/config/";
    QDir().mkpath(hacks);
    QDir().mkpath(config);
    QFile::copy(ToolPath("imgtool"), hacks + "other");
    Write(dir, "deco.xml", "<screensaver name=\"deco\"/>");
    QFile::copy(dir.filePath("deco.xml"), config + "deco.xml");
    // Exit status 2 goes with bad names, labels and usage; status 1 goes with taken names and
    // unreadable input. A name of 65 letters is one over the limit.
    const Case cases[] = {
        {{scene, "two words"}, 2, "must be 1 to 64 letters"},
        {{scene, "../escape"}, 2, "must be 1 to 64 letters"},
        {{scene, "a/b"}, 2, "must be 1 to 64 letters"},
        {{scene, ".hidden"}, 2, "must be 1 to 64 letters"},
        {{scene, "semi;colon"}, 2, "must be 1 to 64 letters"},
        {{scene, QString(65, 'n')}, 2, "must be 1 to 64 letters"},
        {{scene, "quoted", "--label", "Say \"hi\""}, 2, "without quotes or backslashes"},
        {{scene, "slashed", "--label", "back\\slash"}, 2, "without quotes or backslashes"},
        {{scene, "lined", "--label", "two\nlines"}, 2, "without quotes or backslashes"},
        {{scene}, 2, "usage:"},
        {{scene, "both", "--user", "--system"}, 2, "usage:"},
        {{scene, "other"}, 1, "is another program"},
        {{scene, "deco"}, 1, "describes another hack"},
        {{player, "bare"}, 1, "carries no scene"},
        {{dir.filePath("missing.json"), "gone"}, 1, "cannot read"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Install(c.arguments + QStringList{"--prefix", prefix});
        EXPECT_EQ(run.exitCode, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // nothing was written beside what was there
    EXPECT_EQ(QDir(hacks).entryList(QDir::Files), QStringList{"other"});
    EXPECT_EQ(QDir(config).entryList(QDir::Files), QStringList{"deco.xml"});
    QFile other(hacks + "other");
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    QFile original(ToolPath("imgtool"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), original.readAll());
}

// A photo saver installed for the user: linked, not copied; described by its
// label and photo count with the full command for its own settings; listed
// in ~/.xscreensaver (the file otherwise as it was, and kept beside it) and
// in the desktop's folder of savers. --uninstall takes all of it away and
// leaves ~/.xscreensaver as it was before.
TEST(ScenepackInstall, ListsThePhotoSaverEverywhereAndUninstallUndoesIt) {
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    const QString photos = dir.filePath("photos");
    QDir().mkpath(home);
    QDir().mkpath(photos);
    for (const char* name : {"a.jpg", "b.jpg"}) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(qRgb(200, 40, 30));
        ASSERT_TRUE(image.save(photos + "/" + name));
    }
    const std::string before = "# XScreenSaver Preferences File\n"
                               "mode:\t\trandom\n"
                               "programs:\t\t\t\t\t\t\t      \\\n"
                               "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                               "\t\t\t\tdeco --root\t\t\t\t    \\n\n"
                               "\n"
                               "pointerPollTime:\t0:00:05\n";
    const QString settings = home + "/.xscreensaver";
    Write(dir, "home/.xscreensaver", before.c_str());
    // The prefix points nowhere, so the photo saver goes to the user's folders, and XDG_DATA_HOME
    // keeps the description and the desktop entry inside the test folder.
    const std::map<QString, QString> environment = {
        {"HOME", home},
        {"XDG_DATA_HOME", dir.filePath("data")},
        {"SCENEPACK_XSCREENSAVER_PREFIX", dir.filePath("no-xscreensaver")}};
    const QString saver = dir.filePath("Holiday");
    ToolRun run = RunTool("scenepack",
                          {"photos", photos, "-o", saver, "--player", player, "--install",
                           "holiday", "--label", "Our Holiday"},
                          Environment(environment));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const QString hack = home + "/.local/libexec/xscreensaver/holiday";
    const QString description = dir.filePath("data/xscreensaver/config/holiday.xml");
    const QString desktop = dir.filePath("data/applications/screensavers/holiday.desktop");
    // equivalent is true only when both paths name one file, as a link does; a copy would be a
    // second file.
    EXPECT_TRUE(std::filesystem::equivalent(hack.toStdString(), saver.toStdString()))
        << "the saver was copied, not linked";
    const Description described = ReadDescription(description);
    EXPECT_EQ(described.label, "Our Holiday");
    EXPECT_NE(described.text.indexOf("2 photos"), -1) << described.text.toStdString();
    EXPECT_NE(described.text.indexOf(hack + " /c"), -1) << described.text.toStdString();
    EXPECT_NE(run.out.find(hack.toStdString() + " /c"), std::string::npos) << run.out;
    const std::string entry = ReadText(desktop);
    EXPECT_NE(entry.find("Name=Our Holiday\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Exec=" + hack.toStdString() + " --root\n"), std::string::npos) << entry;

    const std::string after = ReadText(settings);
    const std::string line = "  \"Our Holiday\"  " + hack.toStdString() + " --root  \\n\\\n";
    const std::size_t at = after.find(line);
    ASSERT_NE(at, std::string::npos) << after;
    // Erasing our one line must give back the file exactly as it was before the install, so
    // nothing else in it changed.
    EXPECT_EQ(std::string(after).erase(at, line.size()), before) << after;
    EXPECT_EQ(ReadText(settings + ".scenepack-backup"), before);

    run = RunTool("scenepack", {"--uninstall", "holiday"}, Environment(environment));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const QString& gone : {hack, description, desktop}) {
        EXPECT_FALSE(QFile::exists(gone)) << gone.toStdString();
    }
    EXPECT_EQ(ReadText(settings), before);
    EXPECT_TRUE(QFile::exists(saver)) << "the saver itself is the user's";
    // A second uninstall finds nothing to remove and fails with status 1.
    run = RunTool("scenepack", {"--uninstall", "holiday"}, Environment(environment));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("nothing is installed as holiday"), std::string::npos) << run.err;
}

// A ~/.xscreensaver that cannot be read safely is left as it is, and so is
// every folder: the install is refused before anything is written.
TEST(ScenepackInstall, RefusesASettingsFileItCannotRead) {
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    QDir().mkpath(home);
    // The list's last line still carries on with a backslash, so the value runs past the end of
    // the file.
    const char* cutShort = "mode:\t\trandom\nprograms:\t\\\n\t\tmaze --root \\n\\\n";
    Write(dir, "home/.xscreensaver", cutShort);
    const ToolRun run = Install({Manifest(dir, "First"), "refused", "--user"},
                                {{"HOME", home}, {"XDG_DATA_HOME", dir.filePath("data")}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot be read as XScreenSaver's settings"), std::string::npos)
        << run.err;
    // The refusal also prints the saver's line for the user to add by hand, which ends with the
    // installed path and --root.
    EXPECT_NE(run.err.find("refused --root"), std::string::npos) << "the line to add by hand";
    EXPECT_EQ(ReadText(home + "/.xscreensaver"), cutShort);
    EXPECT_FALSE(QFile::exists(home + "/.local/libexec/xscreensaver/refused"));
    EXPECT_FALSE(QFile::exists(dir.filePath("data")));
}
