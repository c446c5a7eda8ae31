/*
 * Converts the best audio stream of any file FFmpeg can open into MP3 bytes. Transcode sets up a
 * decoder, a libmp3lame encoder fixed at MUSIC_RATE and MUSIC_CHANNELS in planar float, and a
 * resampler between them. Decoded frames pass through the resampler into an audio FIFO, which
 * re-cuts them into the encoder's fixed frame_size. Each encoded packet is appended to out as soon
 * as Drain receives it. The deleter structs let unique_ptr release each FFmpeg object whichever
 * return is taken.
 */
#include "MusicTranscode.h"

#include "photos/FormatFunctions.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// 192 kbit/s, given in bits per second as FFmpeg's bit_rate expects.
constexpr std::int64_t MUSIC_BIT_RATE = 192000;

// The FFmpeg free functions take the address of a pointer, so each deleter passes the address of
// its own parameter copy.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct FifoFreer {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// Takes every packet the encoder has ready.
bool Drain(AVCodecContext* encoder, AVPacket* packet, std::vector<std::uint8_t>& out) {
    // EAGAIN means the encoder wants more input and EOF means it has been flushed; both end the
    // loop as success, while any other negative code is a failure. Each packet is unref'd after it
    // is copied so the same AVPacket can be reused.
    for (;;) {
        const int result = avcodec_receive_packet(encoder, packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            return true;
        }
        if (result < 0) {
            return false;
        }
        out.insert(out.end(), packet->data, packet->data + packet->size);
        av_packet_unref(packet);
    }
}

// Decodes the file and encodes it as MP3, appended to out.
bool Transcode(const std::string& path, std::vector<std::uint8_t>& out, std::string& error) {
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) {
        error = "cannot be opened";
        return false;
    }
    // Wrapped only after opening succeeds, because a failed avformat_open_input has already freed
    // its context.
    std::unique_ptr<AVFormatContext, FormatCloser> input(opened);
    const AVCodec* decoderCodec = nullptr;
    if (avformat_find_stream_info(input.get(), nullptr) < 0) {
        error = "holds no stream FFmpeg knows";
        return false;
    }
    const int stream =
        av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoderCodec, 0);
    if (stream < 0 || decoderCodec == nullptr) {
        error = "holds no sound";
        return false;
    }
    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(decoderCodec));
    if (!decoder ||
        avcodec_parameters_to_context(decoder.get(), input->streams[stream]->codecpar) < 0 ||
        avcodec_open2(decoder.get(), decoderCodec, nullptr) < 0) {
        error = "cannot be decoded";
        return false;
    }
    const AVCodec* encoderCodec = avcodec_find_encoder_by_name("libmp3lame");
    if (encoderCodec == nullptr) {
        error = "cannot be converted: this FFmpeg has no libmp3lame encoder";
        return false;
    }
    std::unique_ptr<AVCodecContext, CodecFreer> encoder(avcodec_alloc_context3(encoderCodec));
    // The encoder's format does not depend on the input; the resampler below converts whatever
    // layout, sample format and rate the decoder gives into this format.
    encoder->sample_rate = MUSIC_RATE;
    av_channel_layout_default(&encoder->ch_layout, MUSIC_CHANNELS);
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->bit_rate = MUSIC_BIT_RATE;
    if (avcodec_open2(encoder.get(), encoderCodec, nullptr) < 0) {
        error = "cannot be converted: the MP3 encoder does not start";
        return false;
    }
    SwrContext* made = nullptr;
    if (swr_alloc_set_opts2(&made, &encoder->ch_layout, encoder->sample_fmt, MUSIC_RATE,
                            &decoder->ch_layout, decoder->sample_fmt, decoder->sample_rate, 0,
                            nullptr) < 0 ||
        swr_init(made) < 0) {
        swr_free(&made);
        error = "cannot be resampled";
        return false;
    }
    std::unique_ptr<SwrContext, ResamplerFreer> resampler(made);
    std::unique_ptr<AVAudioFifo, FifoFreer> fifo(
        av_audio_fifo_alloc(encoder->sample_fmt, MUSIC_CHANNELS, encoder->frame_size * 4));
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> decoded(av_frame_alloc());
    std::unique_ptr<AVFrame, FrameFreer> chunk(av_frame_alloc());
    std::int64_t written = 0;

    // Sends whole encoder frames from the queue; at the end also the rest.
    const auto encode = [&](bool flush) {
        while (av_audio_fifo_size(fifo.get()) >= encoder->frame_size ||
               (flush && av_audio_fifo_size(fifo.get()) > 0)) {
            // For example, with frame_size 1152 and 3000 samples queued, two frames of 1152 are
            // sent and 696 samples wait; only with flush is a final short frame of 696 sent.
            const int count = std::min(av_audio_fifo_size(fifo.get()), encoder->frame_size);
            av_frame_unref(chunk.get());
            chunk->nb_samples = count;
            chunk->format = encoder->sample_fmt;
            chunk->sample_rate = MUSIC_RATE;
            av_channel_layout_copy(&chunk->ch_layout, &encoder->ch_layout);
            if (av_frame_get_buffer(chunk.get(), 0) < 0 ||
                av_audio_fifo_read(fifo.get(), reinterpret_cast<void**>(chunk->data), count) <
                    count) {
                return false;
            }
            // pts counts samples at MUSIC_RATE, and written also shows at the end whether any
            // audio reached the encoder.
            chunk->pts = written;
            written += count;
            if (avcodec_send_frame(encoder.get(), chunk.get()) < 0 ||
                !Drain(encoder.get(), packet.get(), out)) {
                return false;
            }
        }
        return true;
    };
    // Resamples a decoded frame (or, with none, what the resampler holds) into the queue.
    const auto queue = [&](const AVFrame* frame) {
        // swr_get_out_samples bounds the output for this input plus what the resampler still
        // holds, so room is enough for one swr_convert. With a null frame it covers only the
        // buffered tail.
        const int room =
            swr_get_out_samples(resampler.get(), frame != nullptr ? frame->nb_samples : 0);
        if (room <= 0) {
            return true;
        }
        uint8_t** planes = nullptr;
        if (av_samples_alloc_array_and_samples(&planes, nullptr, MUSIC_CHANNELS, room,
                                               encoder->sample_fmt, 0) < 0) {
            return false;
        }
        const int made = swr_convert(
            resampler.get(), planes, room,
            frame != nullptr ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
            frame != nullptr ? frame->nb_samples : 0);
        const bool ok =
            made >= 0 &&
            av_audio_fifo_write(fifo.get(), reinterpret_cast<void**>(planes), made) >= made;
        // planes[0] is one allocation holding every channel's samples, so it is freed before the
        // array of pointers into it.
        av_freep(&planes[0]);
        av_freep(&planes);
        return ok;
    };
    const auto receive = [&] {
        while (avcodec_receive_frame(decoder.get(), decoded.get()) >= 0) {
            if (!queue(decoded.get()) || !encode(false)) {
                return false;
            }
            // Unref'd so that avcodec_receive_frame can fill the same frame again.
            av_frame_unref(decoded.get());
        }
        return true;
    };
    bool ok = true;
    while (ok && av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream) {
            // A damaged packet is left out; the rest of the music still plays.
            avcodec_send_packet(decoder.get(), packet.get());
            ok = receive();
        }
        av_packet_unref(packet.get());
    }
    // The end must follow this order: a null packet flushes the decoder, receive takes its last
    // frames, queue(nullptr) empties the resampler, encode(true) sends the short final chunk, and
    // a null frame flushes the encoder for the last Drain.
    avcodec_send_packet(decoder.get(), nullptr);
    ok = ok && receive() && queue(nullptr) && encode(true);
    avcodec_send_frame(encoder.get(), nullptr);
    ok = ok && Drain(encoder.get(), packet.get(), out);
    // A file whose stream decoded to no samples at all also counts as failed.
    if (!ok || written == 0) {
        error = "cannot be converted";
        return false;
    }
    return true;
}

} // namespace

bool TranscodeToMp3(const std::string& path, std::vector<std::uint8_t>& out, std::string& why) {
    // FFmpeg speaks of every damaged frame it skips; the user hears of the
    // files it cannot read at all.
    static std::once_flag quiet;
    // Only the first call sets the level, even when calls come from several threads at once.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    return Transcode(path, out, why);
}
