// Bytes set aside in a file of no name and read back mapped: what several
// threads append lands where each was told, nothing is left in the folder,
// and letting a part's pages go loses neither those bytes nor a change.

#include "platform/SpoolFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bytes that differ from one piece to the next and within each.
std::vector<std::uint8_t> Piece(std::size_t index, std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(index * 31 + i * 7 + i / 253);
    }
    return bytes;
}

// A spool beside a saver to be in the folder.
std::unique_ptr<CSpoolFile> SpoolIn(const QTemporaryDir& dir, std::string& why) {
    return dir.isValid() ? CSpoolFile::Create(dir.filePath("out.saver").toStdString(), why)
                         : nullptr;
}

TEST(SpoolFile, PiecesAppendedOnSeveralThreadsAreReadBackWhereEachWasToldAndLeaveNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string beside = dir.filePath("library.saver").toStdString();
    std::string why;
    const std::unique_ptr<CSpoolFile> spool = CSpoolFile::Create(beside, why);
    ASSERT_NE(spool, nullptr) << why;

    // Lengths across page boundaries, some pages long, one byte.
    constexpr std::size_t PIECES = 24;
    std::vector<std::optional<std::uint64_t>> offsets(PIECES);
    const auto lengthOf = [](std::size_t i) { return i % 5 == 0 ? 1 : 4096 * (i % 3) + 1000 * i; };
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t i = t; i < PIECES; i += 3) {
                offsets[i] = spool->Append(Piece(i, lengthOf(i)));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_TRUE(fs::is_empty(dir.path().toStdString())) << "the spool has no name in the folder";

    const std::shared_ptr<CMappedFile> mapped = spool->Map(why);
    ASSERT_NE(mapped, nullptr) << why;
    const auto at = [&](std::size_t i) {
        const std::span<const std::uint8_t> all = mapped->Bytes();
        const std::span<const std::uint8_t> part =
            all.subspan(static_cast<std::size_t>(*offsets[i]), lengthOf(i));
        return std::vector<std::uint8_t>(part.begin(), part.end());
    };
    for (std::size_t i = 0; i < PIECES; ++i) {
        ASSERT_TRUE(offsets[i].has_value()) << i;
        EXPECT_EQ(at(i), Piece(i, lengthOf(i))) << i;
    }
    // Once written on, a piece's pages go; read again, they come back whole.
    for (std::size_t i = 0; i < PIECES; ++i) {
        mapped->DropUnchangedPages(
            mapped->Bytes().subspan(static_cast<std::size_t>(*offsets[i]), lengthOf(i)));
    }
    for (std::size_t i = 0; i < PIECES; ++i) {
        EXPECT_EQ(at(i), Piece(i, lengthOf(i))) << "after the drop " << i;
    }
}

TEST(SpoolFile, DroppingAPartsPagesKeepsWhatAChangeWroteThere) {
    QTemporaryDir dir;
    std::string why;
    const std::unique_ptr<CSpoolFile> spool = SpoolIn(dir, why);
    ASSERT_NE(spool, nullptr) << why;
    const std::vector<std::uint8_t> plain = Piece(1, 5 * 4096);
    ASSERT_TRUE(spool->Append(plain).has_value());
    const std::shared_ptr<CMappedFile> mapped = spool->Map(why);
    ASSERT_NE(mapped, nullptr) << why;
    // A change on the third page; the drop spans all five.
    const std::span<std::uint8_t> third = mapped->Bytes().subspan(2 * 4096 + 10, 100);
    mapped->Change(third, [](std::span<std::uint8_t> bytes) {
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0xAB});
    });
    mapped->DropUnchangedPages(mapped->Bytes());
    std::vector<std::uint8_t> expected = plain;
    std::fill_n(expected.begin() + 2 * 4096 + 10, 100, std::uint8_t{0xAB});
    const std::span<const std::uint8_t> now = mapped->Bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(now.begin(), now.end()), expected);
}

TEST(SpoolFile, AFolderThatCannotTakeAFileIsSaidByName) {
    std::string why;
    EXPECT_EQ(CSpoolFile::Create("/nonexistent-folder-of-this-test/out.saver", why), nullptr);
    EXPECT_NE(why.find("/nonexistent-folder-of-this-test"), std::string::npos) << why;
}

TEST(SpoolFile, AFullDiskIsAnAppendThatFailsWithItsReason) {
    QTemporaryDir dir;
    std::string why;
    const std::unique_ptr<CSpoolFile> spool = SpoolIn(dir, why);
    ASSERT_NE(spool, nullptr) << why;
    // A file size limit stands in for a full disk; its signal is ignored so
    // that the write fails instead.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 8192;
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto first = spool->Append(Piece(0, 4096));
    const auto second = spool->Append(Piece(1, 3 * 4096));
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_TRUE(first.has_value());
    EXPECT_FALSE(second.has_value());
    EXPECT_NE(spool->Why().find(dir.path().toStdString()), std::string::npos) << spool->Why();
    // What went in before is still read back.
    const std::shared_ptr<CMappedFile> mapped = spool->Map(why);
    ASSERT_NE(mapped, nullptr) << why;
    const std::span<const std::uint8_t> got = mapped->Bytes().first(4096);
    EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.end()), Piece(0, 4096));
}

} // namespace
