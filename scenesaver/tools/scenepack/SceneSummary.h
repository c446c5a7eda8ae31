#pragma once

#include <string>

// What a saver shows, in a line for XScreenSaver's settings and the
// desktop's list of savers: its photos and how many, or the folder it shows
// live; for any other scene, what a scene plays. Read from the saver's own
// block; a manifest is described as a scene.
std::string DescribeSaver(const std::string& saverPath);
