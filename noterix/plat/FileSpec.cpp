/*
 * Keeps a path in '/' form and passes every file operation to the FileSpecImp from Get, which is
 * the installed one when set and the system's otherwise. Each folder setter overwrites the path
 * only when the lookup succeeds. A stored override can replace the program folder. Volume parses
 * Windows-style volume text by hand, apart from the native form.
 */
#include "plat/FileSpec.h"

#include "plat/ErrorStack.h"
#include "plat/FileSpecImp.h"

#include <cctype>

namespace plat {

namespace {
// Not owned; null means Get falls back to System.
FileSpecImp* installed = nullptr;
// Empty means no override is in force.
String programFolderOverride;
} // namespace

FileSpecImp& FileSpecImp::Get() {
    return installed ? *installed : System();
}

void FileSpecImp::Install(FileSpecImp* imp) {
    installed = imp;
}

FileSpec::FileSpec(const String& path, char separator) : path_(path) {
    // Only a foreign separator is converted: "a\b" given with '\\' becomes "a/b".
    if (separator != Separator) {
        path_.Replace(separator, Separator);
    }
}

String FileSpec::ToString(char separator) const {
    String result(path_);
    if (separator != Separator) {
        result.Replace(Separator, separator);
    }
    return result;
}

void FileSpec::EnsureTrailingSeparator() {
    // An empty path stays empty, so Append on it gives the bare name rather than "/name".
    if (!path_.IsEmpty() && path_[path_.Length() - 1] != Separator) {
        path_.Append(Separator);
    }
}

void FileSpec::Append(const char* name) {
    EnsureTrailingSeparator();
    path_.Append(name);
}

String FileSpec::FileName() const {
    std::size_t at = 0;
    // With no separator the whole path is the name; "/a/b.txt" gives "b.txt".
    if (!path_.ReverseFind(Separator, at)) {
        return path_;
    }
    return path_.Mid(at + 1);
}

String FileSpec::Folder() const {
    std::size_t at = 0;
    if (!path_.ReverseFind(Separator, at)) {
        return String("");
    }
    // A separator at 0 means a path such as "/x", whose folder is the root "/".
    return at == 0 ? String("/") : path_.Left(at);
}

int FileSpec::Exists() const {
    return FileSpecImp::Get().Exists(path_);
}

bool FileSpec::MoveTo(const FileSpec& destination) const {
    return FileSpecImp::Get().Move(path_, destination.path_);
}

bool FileSpec::Remove() const {
    return FileSpecImp::Get().Remove(path_);
}

bool FileSpec::CopyAside(const FileSpec& copy) const {
    return FileSpecImp::Get().CopyAside(path_, copy.path_);
}

bool FileSpec::ReplaceCopy(const FileSpec& copy) const {
    return FileSpecImp::Get().ReplaceWithCopy(path_, copy.path_);
}

bool FileSpec::ListFiles(std::vector<String>& names) const {
    return FileSpecImp::Get().ListFiles(path_, names);
}

void FileSpec::RemoveStaleTemporaries() const {
    FileSpecImp::Get().RemoveStaleTemporaries(path_);
}

bool FileSpec::Stamp(FileStamp& out) const {
    return FileSpecImp::Get().Stamp(path_, out);
}

bool FileSpec::SetToDocumentsFolder() {
    String folder;
    if (!FileSpecImp::Get().DocumentsFolder(folder)) {
        return false;
    }
    path_ = folder;
    return true;
}

bool FileSpec::SetToProgramFolder() {
    // A set override wins over the system folder, with no check that it exists.
    if (!programFolderOverride.IsEmpty()) {
        path_ = programFolderOverride;
        return true;
    }
    String folder;
    if (!FileSpecImp::Get().ProgramFolder(folder)) {
        return false;
    }
    path_ = folder;
    return true;
}

bool FileSpec::SetToRuntimeFolder() {
    String folder;
    if (!FileSpecImp::Get().RuntimeFolder(folder)) {
        return false;
    }
    path_ = folder;
    return true;
}

bool FileSpec::SetToStateFolder() {
    String folder;
    if (!FileSpecImp::Get().StateFolder(folder)) {
        return false;
    }
    path_ = folder;
    return true;
}

bool FileSpec::SetToConfigFolder() {
    String folder;
    if (!FileSpecImp::Get().ConfigFolder(folder)) {
        return false;
    }
    path_ = folder;
    return true;
}

bool FileSpec::SetToProgramFile() {
    String file;
    if (!FileSpecImp::Get().ProgramFile(file)) {
        return false;
    }
    path_ = file;
    return true;
}

bool FileSpec::MakeFolder(const FileSpec& folder) {
    return FileSpecImp::Get().MakeFolder(folder.path_);
}

void FileSpec::SetProgramFolderOverride(const char* folder) {
    programFolderOverride.Assign(folder);
}

bool FileSpec::Volume(const String& path, String& out) {
    String text(path);
    text.Trim();
    // UNC form: in "\\srv\share\dir" serverEnd stops at 5 and shareEnd at 11, so out is
    // "\\srv\share\" with its separator added back.
    if (text.Length() >= 2 && text[0] == '\\' && text[1] == '\\') {
        std::size_t serverEnd = 2;
        while (serverEnd < text.Length() && text[serverEnd] != '\\') {
            ++serverEnd;
        }
        std::size_t shareEnd = serverEnd + 1;
        while (shareEnd < text.Length() && text[shareEnd] != '\\') {
            ++shareEnd;
        }
        // Refused: an empty server ("\\\x"), nothing after the server ("\\srv"), or an empty share
        // ("\\srv\\x").
        if (serverEnd == 2 || serverEnd >= text.Length() || shareEnd == serverEnd + 1) {
            return false;
        }
        out = text.Left(shareEnd) + "\\";
        return true;
    }
    // A drive letter: "c:\x" gives "c:", with no separator.
    if (text.Length() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) != 0 &&
        text[1] == ':') {
        out = text.Left(2);
        return true;
    }
    return false;
}

} // namespace plat
