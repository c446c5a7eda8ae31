#include "FormatFunctions.h"

#include "HeifDecode.h"
#include "MusicTranscode.h"

extern "C" __attribute__((visibility("default"))) const FormatFunctions*
ScenepackFormatFunctions() {
    static constexpr FormatFunctions table = {FORMAT_FUNCTIONS_VERSION, IsHeif, DecodeHeif,
                                              HeifExif, TranscodeToMp3};
    return &table;
}
