#pragma once

// What the user is told when a medium cannot be played.
inline constexpr const char* MSG_CANNOT_MAKE_DATA_FILE = "It cannot be made data file.";
