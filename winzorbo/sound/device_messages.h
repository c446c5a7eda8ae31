#pragma once

// The sound library's own complaints while the game looks for a device. On
// a machine without a sound card ALSA writes eight lines of configuration
// errors to the terminal on every start; the game says once that it plays
// silently instead.
void hush_device_search();
void end_device_search_hush();
