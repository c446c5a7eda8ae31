// scenepack stopped while it writes a saver, and scenepack on a terminal:
// what a person finds afterwards and what they read meanwhile.

#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const QString player = QStringLiteral(SCENESAVER_BIN_DIR "/SceneSaver");

// A debug build under sanitizers on a busy machine starts slowly.
constexpr auto START_DEADLINE = std::chrono::minutes(2);
constexpr auto POLL_PAUSE = std::chrono::milliseconds(20);

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder "photos" in the folder, of small photos of one colour.
QString SavePhotos(const QTemporaryDir& dir, std::initializer_list<const char*> names,
                   const char* format, QRgb colour) {
    const QString photos = dir.filePath("photos");
    QDir().mkpath(photos);
    QImage photo(QSize(64, 48), QImage::Format_RGB32);
    photo.fill(colour);
    for (const char* name : names) {
        EXPECT_TRUE(photo.save(photos + "/" + name, format)) << name;
    }
    return photos;
}

pid_t Spawn(const QStringList& arguments) {
    std::vector<std::string> kept;
    kept.push_back(ToolPath("scenepack").toStdString());
    for (const QString& argument : arguments) {
        kept.push_back(argument.toStdString());
    }
    std::vector<char*> argv;
    for (std::string& argument : kept) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// A signal while the saver is written (SIGINT from the terminal, SIGTERM
// from a session's end, SIGHUP from a closed terminal) leaves no part of it,
// and the saver it was to replace is the one there was. The part is a pipe
// that the test stops reading once scenepack has written into it, so the
// signal comes mid-write every time.
TEST(ScenepackStop, ASignalMidWriteLeavesNothingAndTheOldSaverAsItWas) {
    QTemporaryDir dir;
    const QString photos = SavePhotos(dir, {"a.jpg"}, "JPEG", qRgb(40, 90, 160));
    const QString saver = dir.filePath("saver");
    const ToolRun first = RunTool("scenepack", {"photos", photos, "-o", saver, "--player", player});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const QByteArray old = ReadAll(saver);
    ASSERT_FALSE(old.isEmpty());
    SavePhotos(dir, {"b.jpg"}, "JPEG", qRgb(200, 30, 30));

    const QString part = saver + ".part";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_EQ(mkfifo(part.toLocal8Bit().constData(), 0600), 0);
        const int reading = open(part.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reading, 0);
        const pid_t pack = Spawn({"photos", photos, "-o", saver, "--player", player});
        ASSERT_GT(pack, 0);
        // Its first bytes say that it writes; the pipe then fills and holds it.
        std::array<char, 512> bytes{};
        bool writing = false;
        for (const auto deadline = std::chrono::steady_clock::now() + START_DEADLINE;
             !writing && std::chrono::steady_clock::now() < deadline;) {
            writing = read(reading, bytes.data(), bytes.size()) > 0;
            if (!writing) {
                std::this_thread::sleep_for(POLL_PAUSE);
            }
        }
        EXPECT_TRUE(writing);
        kill(pack, signal);
        int status = 0;
        ASSERT_EQ(waitpid(pack, &status, 0), pack);
        close(reading);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_FALSE(QFileInfo::exists(part));
        EXPECT_EQ(ReadAll(saver), old);
        QFile::remove(part);
    }
}

// On a terminal the progress line is drawn in place; a library's own
// message (libpng's, about a damaged PNG) comes on a line of its own above
// it, under scenepack's name, and the photo is named in the summary.
TEST(ScenepackStop, OnATerminalLibraryMessagesStayOffTheProgressLine) {
    QTemporaryDir dir;
    const QString photos =
        SavePhotos(dir, {"a.png", "b.png", "c.png", "d.png"}, "PNG", qRgb(40, 90, 160));
    // The picture data's checksum spoiled: libpng stops with an error.
    QByteArray damaged = ReadAll(photos + "/b.png");
    const qsizetype data = damaged.indexOf("IDAT");
    ASSERT_GT(data, 0);
    const quint32 length = (quint8(damaged[data - 4]) << 24) | (quint8(damaged[data - 3]) << 16) |
                           (quint8(damaged[data - 2]) << 8) | quint8(damaged[data - 1]);
    damaged[data + 4 + length] = static_cast<char>(damaged[data + 4 + length] ^ 0x5A);
    QFile out(photos + "/b.png");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(damaged);
    out.close();

    // script(1) gives scenepack a terminal and copies what it draws there.
    const QString command = "'" + ToolPath("scenepack") + "' photos '" + photos + "' -o '" +
                            dir.filePath("saver") + "' --player '" + player + "'";
    const ToolRun run = RunProgram("script", {"-qec", command, "/dev/null"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::vector<std::string> lines; // as the terminal shows them, drawn over or not
    std::string line;
    for (const char c : run.out) {
        if (c == '\r' || c == '\n') {
            if (!line.empty()) {
                lines.push_back(line);
            }
            line.clear();
        } else {
            line += c;
        }
    }
    int progress = 0;
    int libpng = 0;
    for (const std::string& shown : lines) {
        if (shown.find("photos: ") != std::string::npos) {
            ++progress;
            EXPECT_EQ(shown.find("libpng"), std::string::npos) << shown;
        }
        if (shown.find("libpng error") != std::string::npos) {
            ++libpng;
            // The progress line it comes under is erased first; a message that
            // comes before any progress was drawn has nothing to erase.
            const std::string erase = "\033[K";
            const std::string own = shown.starts_with(erase) ? shown.substr(erase.size()) : shown;
            EXPECT_TRUE(own.starts_with("scenepack: libpng error: ")) << shown;
        }
    }
    EXPECT_GE(progress, 4) << run.out;
    EXPECT_EQ(libpng, 1) << run.out;
    EXPECT_NE(run.out.find("skipped 1: " + photos.toStdString() + "/b.png (cannot be decoded"),
              std::string::npos)
        << run.out;
}

} // namespace
