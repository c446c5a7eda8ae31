#pragma once

#include "plat/FileStamp.h"
#include "plat/String.h"

#include <sys/stat.h>

// The path and stamp helpers the Linux file back-ends share.
namespace plat::linux_paths {

// The folder part of a path ("." for a bare name, "/" for the root).
String FolderOf(const String& path);
// The last part of a path.
String NameOf(const String& path);
// Makes the folder entry of a rename or a new file durable; 0 or an errno.
int SyncFolder(const String& folder);
// Where a replacement must land: the file a symbolic link points to, so
// that a linked notes file stays linked (and its folder gets the temporary).
String ReplacementTarget(const String& path);
FileStamp StampOf(const struct stat& info);

} // namespace plat::linux_paths
