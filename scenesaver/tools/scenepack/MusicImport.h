#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The music of a photo saver as one MP3 stream: the file, or every audio file
// of the folder in name order, one after another. MP3 files are taken as they
// are (their tags left out), mono or stereo, when they share one rate (else
// those at 44.1 kHz); other MP3s and every other format FFmpeg reads (OGG,
// FLAC, M4A, WAV, ...) are decoded and encoded to 44.1 kHz stereo MP3 with
// libmp3lame. False with the reason when nothing
// playable is left, or when a file needs converting and the formats module
// cannot be opened; files that cannot be read are named on stderr and
// skipped.
bool ImportMusic(const std::string& fileOrFolder, std::vector<std::uint8_t>& mp3,
                 std::string& error);
