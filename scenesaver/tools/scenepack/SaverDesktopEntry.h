#pragma once

#include <string>

// The .desktop file by which MATE's screensaver (and others that read an
// applications/screensavers folder) lists a saver, in the shape Debian's own
// hacks have: run with --root, shown only where screensavers are chosen.
// The first comment marks it as written by scenepack install.
std::string SaverDesktopEntry(const std::string& label, const std::string& about,
                              const std::string& hackPath);

// Whether the text is a .desktop file that scenepack install wrote.
bool IsOurDesktopEntry(const std::string& text);
