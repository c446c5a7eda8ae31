#include "FFmpegMessages.h"

extern "C" {
#include <libavutil/log.h>
}

#include <array>
#include <atomic>
#include <cstdarg>
#include <string>

namespace {

// Longer lines are cut; FFmpeg's are a sentence.
constexpr std::size_t LONGEST_LINE = 1024;

std::atomic<FormatMessageSink> sink{nullptr};

// FFmpeg may say a line in pieces; each thread's piece so far.
thread_local std::string pending;
thread_local int startsLine = 1;

// "[mp3 @ 0x5581c2a0] Header missing" reads "mp3: Header missing": the
// address means nothing to the user.
std::string Readable(const std::string& line) {
    const auto at = line.find(" @ 0x");
    const auto close = line.find("] ");
    if (!line.starts_with('[') || at == std::string::npos || close == std::string::npos ||
        at > close) {
        return line;
    }
    return line.substr(1, at - 1) + ": " + line.substr(close + 2);
}

void OnFFmpegMessage(void* context, int level, const char* format, va_list arguments) {
    const FormatMessageSink to = sink.load();
    if (to == nullptr || level > av_log_get_level()) {
        return;
    }
    std::array<char, LONGEST_LINE> piece{};
    av_log_format_line2(context, level, format, arguments, piece.data(),
                        static_cast<int>(piece.size()), &startsLine);
    pending += piece.data();
    if (pending.empty() || pending.back() != '\n') {
        return;
    }
    pending.pop_back();
    to(Readable(pending).c_str());
    pending.clear();
}

} // namespace

void SetFFmpegMessageSink(FormatMessageSink to) {
    sink.store(to);
    av_log_set_callback(to != nullptr ? OnFFmpegMessage : av_log_default_callback);
}
