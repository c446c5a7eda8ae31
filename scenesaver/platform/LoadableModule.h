#pragma once

#include <string>
#include <vector>

// A library of our own that a program opens only when it first needs it, so
// that the libraries behind it (and the time the loader spends on them) cost
// nothing to the runs that never need them. The module stays loaded for the
// rest of the process.

// The table of functions the module's extern "C" entry returns, from the
// first of the folders that holds the file; folders that are not absolute
// are passed over. The entry must have the type `const void* ()` exactly,
// since it is called through that type. Null otherwise, with why naming
// every path tried and what stopped each.
const void* OpenModuleTable(const std::string& fileName, const std::vector<std::string>& folders,
                            const char* entryName, std::string& why);

// The folder of the running program's executable; empty when it cannot be
// read.
std::string ProgramFolder();
