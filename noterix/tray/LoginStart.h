#pragma once

#include "plat/FileSpec.h"
#include "plat/String.h"

// Noterix started at each login: the desktop's autostart entry in the
// user's settings folder (XDG autostart, which GNOME, KDE, Xfce, LXQt, MATE
// and Cinnamon honour).
class LoginStart {
public:
    // Where the entry lives; false when the user has no settings folder.
    static bool EntryPath(plat::FileSpec& out);
    // The entry is there and no desktop tool switched it off.
    static bool IsOn();
    // Writes the entry for the running program (pushes on failure).
    static bool TurnOn();
    // Removes the entry (pushes on failure); none there is no failure.
    static bool TurnOff();

    // The entry that starts the given program file.
    static plat::String EntryText(const plat::String& program);
    // The program file as one argument of the entry's Exec key, quoted and
    // escaped as desktop entries want; empty when the path cannot be one.
    static plat::String ExecArgument(const plat::String& program);
};
