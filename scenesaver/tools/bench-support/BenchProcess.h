#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Starts a program found on the path; -1 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& arguments,
            const posix_spawn_file_actions_t* actions = nullptr);
// The same with its output thrown away.
pid_t SpawnQuiet(const std::vector<std::string>& arguments);
// Its exit status, or 128 and the signal that ended it.
int Wait(pid_t pid);
// Starts, waits, and gives the exit status; -1 when it could not start.
int RunQuiet(const std::vector<std::string>& arguments);

// A private X server with one screen ("1920x1080x24"); its display name,
// empty on failure. With a display number it takes that one, else the first
// free one.
std::string StartXvfb(pid_t& pid, const std::string& screen, const std::string& display = {});

// The peak resident memory of a process so far, in bytes.
std::uint64_t PeakMemory(pid_t pid);
// Processor time a process has used so far (user and system), in seconds.
double ProcessorSeconds(pid_t pid);

// Gives the savers this process starts a home of their own in the folder:
// settings, state, runtime and temporary files, the X client platform, no
// session bus, and no window of a real XScreenSaver to draw into.
void IsolateSavers(const std::filesystem::path& folder);
// Stores a speed calibration in those settings: the one-second measurement
// of a saver's first start is no part of what a bench measures.
void StoreCalibration();
