// A file written whole or not at all: what a failed write leaves behind, and
// the kernel copy of another file's beginning.

#include "platform/OutputFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Counting(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        // The i / 251 term shifts the pattern every 251 bytes so that it does not repeat every
        // 256; byte 256 is 1793 mod 256 = 1, not 0 like byte 0, so a block landing 256 bytes off
        // shows.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

TEST(OutputFile, CommitsTheBytesAndTheBeginningOfAnotherFileInOrder) {
    QTemporaryDir dir;
    const fs::path source = dir.filePath("source").toStdString();
    const fs::path target = dir.filePath("target").toStdString();
    // Larger than the buffer a copy without the kernel's help goes through.
    const std::vector<std::uint8_t> other = Counting((3 << 20) + 5);
    Write(source, other);
    const std::vector<std::uint8_t> head = {1, 2, 3};
    const std::vector<std::uint8_t> tail = {9, 8};

    std::string why;
    auto out = COutputFile::Create(target.string(), why);
    ASSERT_NE(out, nullptr) << why;
    const std::vector<std::uint8_t> kept = {5, 6, 7, 8};
    ASSERT_TRUE(out->Append(head));
    // Skip reserves the four bytes right after head, at offset 3, and returns that offset so that
    // WriteAt can fill them at the end.
    const std::uint64_t place = out->Skip(kept.size());
    // The length counts from the start of the source, so all but its last four bytes are copied.
    ASSERT_TRUE(out->AppendFile(source.string(), other.size() - 4));
    ASSERT_TRUE(out->Append(tail));
    // A place kept last, never filled, still counts: it reads as zeros.
    out->Skip(2);
    ASSERT_TRUE(out->WriteAt(place, kept));
    // Nothing is at the target name before Commit, so another reader never sees a half-written
    // file.
    EXPECT_FALSE(fs::exists(target)) << "seen before it is whole";
    // 0750 is octal; the check below masks st_mode with 07777 to compare only the permission bits.
    ASSERT_TRUE(out->Commit(0750)) << out->Why();

    std::vector<std::uint8_t> expected = head;
    expected.insert(expected.end(), kept.begin(), kept.end());
    expected.insert(expected.end(), other.begin(), other.end() - 4);
    expected.insert(expected.end(), tail.begin(), tail.end());
    expected.insert(expected.end(), 2, 0);
    // Size counts every byte, skipped ones included: 3 + 4 + 3145729 + 2 + 2 = 3145740.
    EXPECT_EQ(out->Size(), expected.size());
    EXPECT_EQ(Read(target), expected);
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0750U);
    // After the commit the ".part" name beside the target is gone.
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
}

TEST(OutputFile, AFailedWriteLeavesTheOldFileAndNoPart) {
    QTemporaryDir dir;
    const fs::path source = dir.filePath("short").toStdString();
    const fs::path target = dir.filePath("saver").toStdString();
    Write(source, Counting(100));
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    Write(target, old);

    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        bool (*write)(COutputFile&, const std::string& source);
        const char* reason;
    };
    const Case cases[] = {
        {"a file shorter than said",
         [](COutputFile& out, const std::string& from) { return out.AppendFile(from, 1000); },
         "ended early"},
        {"a file that is not there",
         [](COutputFile& out, const std::string& from) {
             return out.AppendFile(from + ".missing", 10);
         },
         "cannot read"},
        {"given up before the commit", [](COutputFile&, const std::string&) { return false; }, ""},
    };
    for (const Case& c : cases) {
        std::string why;
        {
            auto out = COutputFile::Create(target.string(), why);
            ASSERT_NE(out, nullptr) << why;
            ASSERT_TRUE(out->Append(Counting(10)));
            EXPECT_FALSE(c.write(*out, source.string())) << c.what;
            if (*c.reason != '\0') {
                // Once failed it stays failed, and says the first reason.
                EXPECT_FALSE(out->Append(Counting(1))) << c.what;
                EXPECT_FALSE(out->Commit(0644)) << c.what;
                EXPECT_NE(out->Why().find(c.reason), std::string::npos) << out->Why();
                EXPECT_NE(out->Why().find(target.string()), std::string::npos) << out->Why();
            }
        }
        // In every case the old target keeps its three bytes.
        EXPECT_EQ(Read(target), old) << c.what;
        EXPECT_FALSE(fs::exists(target.string() + ".part")) << c.what;
    }
}

TEST(OutputFile, WhatStandsUnderThePartNameIsReplacedNeverWrittenThrough) {
    QTemporaryDir dir;
    const fs::path target = dir.filePath("saver").toStdString();
    const fs::path part = target.string() + ".part";
    const fs::path victim = dir.filePath("victim").toStdString();
    const std::vector<std::uint8_t> victimBytes = {'k', 'e', 'e', 'p'};
    const std::vector<std::uint8_t> bytes = Counting(64);

    struct Case {
        const char* what;
        void (*plant)(const fs::path& part, const fs::path& victim);
    };
    const Case cases[] = {
        {"a link to another file",
         [](const fs::path& at, const fs::path& to) { fs::create_symlink(to, at); }},
        {"a link to nowhere",
         [](const fs::path& at, const fs::path& to) {
             fs::create_symlink(to.string() + ".none", at);
         }},
        {"a part left by a killed run",
         [](const fs::path& at, const fs::path&) { Write(at, Counting(5000)); }},
    };
    for (const Case& c : cases) {
        // Each case restores the victim and clears the target, so a case does not see what the one
        // before left.
        Write(victim, victimBytes);
        fs::remove(target);
        c.plant(part, victim);
        std::string why;
        auto out = COutputFile::Create(target.string(), why);
        ASSERT_NE(out, nullptr) << c.what << ": " << why;
        ASSERT_TRUE(out->Append(bytes)) << c.what;
        ASSERT_TRUE(out->Commit(0644)) << c.what << ": " << out->Why();
        // The target holds the new bytes as a plain file, and neither the victim nor the place a
        // dangling link points to was written; symlink_status shows not even a link is left at the
        // part name.
        EXPECT_EQ(Read(target), bytes) << c.what;
        EXPECT_FALSE(fs::is_symlink(target)) << c.what;
        EXPECT_EQ(Read(victim), victimBytes) << c.what;
        EXPECT_FALSE(fs::exists(victim.string() + ".none")) << c.what;
        EXPECT_FALSE(fs::exists(fs::symlink_status(part))) << c.what;
    }
}

TEST(OutputFile, ATargetInAFolderThatIsNotThereIsRefusedWithTheReason) {
    QTemporaryDir dir;
    std::string why;
    const std::string target = dir.filePath("no/such/folder/saver").toStdString();
    // Create itself fails when the folder is missing, and its reason holds the target path and the
    // system's "No such file" text.
    EXPECT_EQ(COutputFile::Create(target, why), nullptr);
    EXPECT_NE(why.find(target), std::string::npos) << why;
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
}

} // namespace
