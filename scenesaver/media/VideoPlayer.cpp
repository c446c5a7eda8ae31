#include "media/VideoPlayer.h"

#include "media/MediaMessages.h"
#include "platform/MessageBox.h"
#include "platform/TempFolder.h"
#include "platform/VideoHost.h"

#include <cstdio>
#include <filesystem>

namespace {
// The video's bytes in a new "Ssd" file of the private temporary folder,
// copied to the same name with ".avi" appended so that the file says what it
// holds; the path of the copy, or empty after the message when no file could
// be written.
std::string WriteVideoFile(std::span<const std::uint8_t> bytes) {
    const std::string path = MakeTempFile("Ssd");
    bool written = false;
    if (!path.empty()) {
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            written = std::fclose(file) == 0 && written;
        }
    }
    std::string video;
    if (written) {
        std::error_code error;
        video = path + ".avi";
        std::filesystem::copy_file(path, video, std::filesystem::copy_options::overwrite_existing,
                                   error);
        if (error) {
            std::filesystem::remove(video, error);
            video.clear();
        }
    }
    if (!path.empty()) {
        std::remove(path.c_str());
    }
    if (video.empty()) {
        AfxMessageBox(MSG_CANNOT_MAKE_DATA_FILE);
    }
    return video;
}
} // namespace

CVideoPlayer::CVideoPlayer(Event& stopEvent, std::shared_ptr<CVideoHost> host)
    : stopEvent(stopEvent), host(std::move(host)) {}

CVideoPlayer::~CVideoPlayer() {
    RemoveVideoFile();
}

bool CVideoPlayer::Play(std::span<const std::uint8_t> bytes, const MediaPlay& play, bool mute) {
    if (!host) {
        return false;
    }
    Event* stop = &stopEvent;
    Stop();
    host->FocusSaverWindow(stop);
    VideoCommandArgs args;
    args.path = WriteVideoFile(bytes);
    if (args.path.empty()) {
        return false;
    }
    {
        std::lock_guard lock(videoFileMutex);
        videoFile = args.path;
    }
    args.position = play.videoPosition;
    // A video the scene does not wait for plays on under whatever follows,
    // over and over, whatever its loop flag says; a waited one repeats only
    // when asked, since the scene would otherwise never go on. The mute
    // switch silences both: a muted saver makes no sound at all.
    args.repeat = play.wait ? play.loop : true;
    args.mute = mute;
    if (play.wait) {
        const bool played = host->PlayAndWait(args, stop);
        RemoveVideoFile();
        return played;
    }
    return host->Command(videoOpen, args, stop) && host->Command(videoPosition, args, stop) &&
           host->Command(videoPlay, args, stop);
}

void CVideoPlayer::Stop() {
    if (host) {
        // Queued from the scene thread, these give way to its stop; the stop
        // itself has closed the window on the window's thread by then.
        host->Command(videoStop, {}, &stopEvent);
        host->Command(videoClose, {}, &stopEvent);
    }
    RemoveVideoFile();
}

void CVideoPlayer::StopBeforeExit() {
    Stop();
    if (host) {
        host->CloseWaitedPlayer();
    }
}

void CVideoPlayer::RemoveVideoFile() {
    std::string path;
    {
        std::lock_guard lock(videoFileMutex);
        path.swap(videoFile);
    }
    if (!path.empty()) {
        std::remove(path.c_str());
    }
}
