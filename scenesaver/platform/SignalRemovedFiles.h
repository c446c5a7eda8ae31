#pragma once

#include <string>

// Files that a terminating signal must not leave behind: the part of an
// output still being written. A program that ends on SIGTERM, SIGINT or
// SIGHUP without a shutdown of its own (a command-line tool) calls
// RemoveFilesOnTerminationSignals() once; from then on such a signal removes
// every file registered at that moment and ends the process as the signal
// would have. Without that call a registration does nothing.
void RemoveFilesOnTerminationSignals();

// Registers a file for removal by a terminating signal while it lives. A
// path too long to keep, or more files at once than are kept, go
// unregistered: the file is then left as before.
class CSignalRemovedFile {
public:
    explicit CSignalRemovedFile(const std::string& path);
    CSignalRemovedFile(const CSignalRemovedFile&) = delete;
    CSignalRemovedFile& operator=(const CSignalRemovedFile&) = delete;
    ~CSignalRemovedFile();

private:
    int slot;
};
