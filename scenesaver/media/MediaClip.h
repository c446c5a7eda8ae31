#pragma once

#include <QPoint>

#include <cstdint>
#include <span>

// What kind of file a medium of a scene holds, as the scene block stores it.
enum MediaType : std::uint32_t {
    mediaWave = 0,
    mediaVideo = 1,
    mediaMp3 = 2,
};

// One medium as the players see it: its kind and its bytes, which stay valid
// for as long as the scene that owns them.
struct MediaClip {
    std::uint32_t type = mediaWave;
    std::span<const std::uint8_t> bytes;
};

// How a medium is asked to play. A waited play returns when the medium has
// ended or the stop came; loop repeats it until it is stopped.
struct MediaPlay {
    bool wait = false;
    bool loop = false;
    QPoint videoPosition; // the top left corner of a video's window
};
