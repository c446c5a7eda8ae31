#pragma once

#include "photos/PhotoCaption.h"

#include <QSize>

#include <string>
#include <vector>

// What `scenepack photos` is asked for.
struct PhotoOptions {
    std::vector<std::string> inputs; // folders and single files
    std::string output;
    std::string player;
    std::string installName; // also install as this XScreenSaver hack
    std::string label;
    double seconds = 8.0;    // each photo's time on screen
    double transition = 1.5; // each transition's time
    std::string effects = "gentle";
    std::string order = "shuffle"; // shuffle, name, date
    std::string motion = "pan-zoom";
    PhotoCaptionKind captions = captionNone;
    std::string music; // a file or a folder
    bool recursive = false;
    bool live = false;  // the saver shows the folder as it is when it runs
    bool force = false; // replace whatever the output names
    QSize largest{3840, 2160};
};

// Reads the command's options after "photos"; false with the reason when
// one is wrong.
bool ParsePhotoOptions(const std::vector<std::string>& args, PhotoOptions& options,
                       std::string& error);

// Packs the photos into a saver (and installs it when asked); the exit status.
int PackPhotos(const PhotoOptions& options);

// The transitions an --effects value names: "all", "gentle", or numbers and
// ranges ("5,21-24,66"); empty with the reason when the value is wrong.
std::vector<unsigned> ParseEffects(const std::string& value, std::string& error);
