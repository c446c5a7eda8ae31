#pragma once

#include <string>

// Small texts the saver keeps between its runs (where a shuffled show has
// got to), one file per key in $XDG_STATE_HOME/Quorvatronics/SceneSaver
// (~/.local/state when unset). A key is letters, digits and '-'; any other
// key reads as empty and is not written. Writes replace the file at once, so
// a saver stopped part way leaves the old text or the new one.
std::string ReadSavedState(const std::string& key);
void SaveState(const std::string& key, const std::string& text);

// The folder the files are in.
std::string SavedStateFolder();
