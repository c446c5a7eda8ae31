#pragma once

#include "photos/FormatFunctions.h"

// FFmpeg's messages (its own and libmp3lame's), a line at a time, to the
// sink rather than to the terminal; null gives them back to FFmpeg.
void SetFFmpegMessageSink(FormatMessageSink sink);
