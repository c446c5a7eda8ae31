#pragma once

#include "FakeTimers.h"
#include "FaultyFileSystem.h"
#include "NotesHomeTest.h"
#include "ScriptedUser.h"
#include "TestFolder.h"
#include "notes/NotesKeeper.h"
#include "plat/ErrorStack.h"
#include "plat/FileLock.h"
#include "plat/KeyFilePreferencesImp.h"
#include "plat/Preferences.h"
#include "plat/Timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

// The notes keeper with its file, its sync and its autosave, in a home of
// its own, with a scripted user.
inline const std::string problem = "Noterix problem...";

class NotesKeeperTest : public NotesHomeTest {
protected:
    static std::vector<std::string> Titles(NotesKeeper& keeper) {
        std::vector<std::string> titles;
        Note* note = nullptr;
        for (std::size_t i = 0; keeper.Store().GetAt(i, note); ++i) {
            titles.emplace_back(note->Title().c_str());
        }
        return titles;
    }

    // Where "Save open notes" writes.
    static std::string OpenNotesPath() {
        plat::FileSpec path;
        return NotesFile::OpenNotesPath(path) ? std::string(path.Path().c_str()) : std::string();
    }

    ScriptedUser user;
};

inline const std::string oneNote = "!Noterix: 1.06\r\n[start:note]\r\nvisible: yes\r\n"
                                   "[start:contents]\r\n#Mine\r\n[end:contents]\r\n[end:note]\r\n";

// The names in a folder that begin with a prefix.
inline std::vector<std::string> NamesStartingWith(const std::string& folder,
                                                  const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}
