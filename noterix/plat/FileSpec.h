#pragma once

#include "plat/FileStamp.h"
#include "plat/String.h"

#include <vector>

namespace plat {

// A path. Stored with the native separator, '/' here.
class FileSpec {
public:
    static constexpr char Separator = '/';

    FileSpec() = default;
    explicit FileSpec(const String& path, char separator = Separator);
    virtual ~FileSpec() = default;

    const String& Path() const { return path_; }
    String ToString(char separator = Separator) const;
    void EnsureTrailingSeparator();
    void Append(const char* name);
    String FileName() const;
    // The folder part: everything before the last separator (empty when
    // there is none).
    String Folder() const;

    enum Kind { Missing = 0, IsFile = 1, IsFolder = 2 };
    int Exists() const;
    // Renames the file; never replaces an existing destination.
    bool MoveTo(const FileSpec& destination) const;
    // The file goes; one already gone is no failure.
    bool Remove() const;
    // Makes the copy a copy of this file; never replaces an existing one
    // (pushes on failure).
    bool CopyAside(const FileSpec& copy) const;
    // Makes the copy a copy of this file, replacing what it held.
    bool ReplaceCopy(const FileSpec& copy) const;
    // The names of the plain files in this folder (pushes on failure).
    bool ListFiles(std::vector<String>& names) const;
    // Removes the temporaries that a program killed while saving this file
    // left behind: only files of the temporaries' own name pattern, and only
    // those older than this process.
    void RemoveStaleTemporaries() const;
    // The version of the file now (following links); a missing file is a
    // stamp that does not exist. False (pushes) when it cannot be told.
    bool Stamp(FileStamp& out) const;
    bool SetToDocumentsFolder();
    bool SetToProgramFolder();
    // The user's runtime and state folders (see FileSpecImp); false, pushing
    // nothing, when there is none.
    bool SetToRuntimeFolder();
    bool SetToStateFolder();
    bool SetToConfigFolder();
    // The running program's own file (pushes on failure).
    bool SetToProgramFile();
    // Makes the folder (private to the user) and those above it.
    static bool MakeFolder(const FileSpec& folder);
    // Used instead of the program's own folder when set (tests, portable use).
    static void SetProgramFolderOverride(const char* folder);

    // The volume part of a path: "\\server\share\" or "c:".
    static bool Volume(const String& path, String& out);

private:
    String path_;
};

} // namespace plat
