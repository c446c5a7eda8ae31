#pragma once

#include <QPoint>

#include <cstdint>
#include <span>

// What kind of file a medium of a scene holds, as the scene block stores it.
enum MediaType : std::uint32_t {
    mediaWave = 0,
    mediaVideo = 1,
    mediaMp3 = 2,
    // An MP3 played as the file sounds: at its own rate, 16-bit stereo.
    // Made only for scenes of the photo format; older scenes keep 8-bit
    // music at half the usual rates.
    mediaMp3AsRecorded = 3,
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
