#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Decodes the audio file with FFmpeg (OGG, FLAC, M4A, WAV, MP3s at other
// rates...) and appends it to out encoded as MP3 by libmp3lame at the music's
// rate and channels. False with why when nothing could be converted; out may
// then hold part of the file.
bool TranscodeToMp3(const std::string& path, std::vector<std::uint8_t>& out, std::string& why);
