#include "photos/FormatFunctions.h"

#include "FFmpegMessages.h"
#include "HeifDecode.h"
#include "MusicTranscode.h"

// The entry's type is the loader's own (const void* with no arguments): a
// call through a pointer of another type is undefined, and clang's checks
// stop it.
extern "C" __attribute__((visibility("default"))) const void* ScenepackFormatFunctions() {
    static constexpr FormatFunctions table = {
        FORMAT_FUNCTIONS_VERSION, IsHeif, DecodeHeif, HeifExif, TranscodeToMp3,
        SetFFmpegMessageSink};
    return &table;
}
