/*
 * Declares the Linux implementation of the FileSpecImp services, each as an override. The bodies
 * are spread over several source files by topic, and some of them share helpers from the
 * path-parts files.
 */
#pragma once

#include "plat/FileSpecImp.h"

namespace plat {

class Linux_FileSpecImp : public FileSpecImp {
public:
    // Returns 0 for missing, 1 for present or 2 for a folder, not a bool.
    int Exists(const String& path) override;
    bool Move(const String& from, const String& to) override;
    bool DocumentsFolder(String& out) override;
    bool ProgramFolder(String& out) override;
    bool ProgramFile(String& out) override;
    bool ConfigFolder(String& out) override;
    bool RuntimeFolder(String& out) override;
    bool StateFolder(String& out) override;
    bool MakeFolder(const String& path) override;
    std::FILE* OpenStream(const String& path, const char* mode, int& error) override;
    // Starts a safe replacement. After writing to the returned stream, the caller calls
    // CommitTemporary or DiscardTemporary; either one closes the stream.
    std::FILE* CreateTemporary(const String& finalPath, String& tempPath, int& error) override;
    // Returns 0 or an errno, and fills written with the stamp the file will have after the rename.
    int CommitTemporary(std::FILE* stream, const String& tempPath, const String& finalPath,
                        FileStamp& written) override;
    // Called after a commit, so that the rename's new folder entry survives a crash; returns 0 or
    // an errno.
    int SyncFolderOf(const String& finalPath) override;
    void DiscardTemporary(std::FILE* stream, const String& tempPath) override;
    void RemoveStaleTemporaries(const String& finalPath) override;
    bool Stamp(const String& path, FileStamp& out) override;
    bool Remove(const String& path) override;
    bool CopyAside(const String& from, const String& to) override;
    bool ListFiles(const String& folder, std::vector<String>& names) override;
    bool ReplaceWithCopy(const String& from, const String& to) override;
    // Returns a descriptor holding an exclusive lock, or -1 with the errno in error; the handle
    // goes back through Unlock.
    int Lock(const String& path, int& error) override;
    void Unlock(int handle) override;
};

} // namespace plat
