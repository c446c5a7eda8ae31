#pragma once

// The photo and music formats whose libraries (libheif, FFmpeg and the
// hundred libraries they pull in) live in a module of their own, opened when
// the first HEIF photo or music file to convert needs it: linked into
// scenepack they made every start, --help included, several times slower.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QByteArray;
class QImage;

// The music of a saver: one MP3 stream at this rate and channel count.
inline constexpr int MUSIC_RATE = 44100;
inline constexpr int MUSIC_CHANNELS = 2;

// Raised whenever the table changes, so that a module of another build is
// refused rather than called through the wrong table.
inline constexpr int FORMAT_FUNCTIONS_VERSION = 3;

// Where the module's libraries' messages go, one line at a time, without
// its line end; called on the thread that reads.
using FormatMessageSink = void (*)(const char* line);

struct FormatFunctions {
    int version;
    // Whether libheif reads the file: HEIC, AVIF.
    bool (*isHeif)(const std::uint8_t* data, std::size_t size);
    // The picture as RGB32, turned and mirrored as the file says; null with
    // why when it cannot be decoded.
    QImage (*decodeHeif)(const QByteArray& bytes, std::string& why);
    // The primary picture's EXIF block in TIFF form; empty when it has none.
    std::vector<std::uint8_t> (*heifExif)(const std::uint8_t* data, std::size_t size);
    // Decodes the audio file and appends it to out as MP3 at the music's
    // rate and channels; false with why when it cannot.
    bool (*transcodeToMp3)(const std::string& path, std::vector<std::uint8_t>& out,
                           std::string& why);
    // From now on, FFmpeg's warnings and errors go to the sink, not to the
    // terminal.
    void (*setMessageSink)(FormatMessageSink sink);
};

// The module's file and its entry, an extern "C" function without arguments
// returning the table as const void* (the type every module entry has).
inline constexpr char FORMATS_MODULE_FILE[] = "scenepack-formats.so";
inline constexpr char FORMATS_MODULE_ENTRY[] = "ScenepackFormatFunctions";

// The module's functions, opened on the first call from any thread: from
// scenepack's own folder, else from where it is installed beside it. Null
// when it cannot be opened, with why: "scenepack's formats module, which
// cannot be opened (...)", naming the paths tried and what stopped each.
const FormatFunctions* FormatModule(std::string& why);
