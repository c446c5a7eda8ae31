// The scene thread's media steps with the real players: waited plays and
// their repeat counts, the mute flag, the video's loop flag, videos that
// cannot play, and a stop while music and a video play.

#include "media/ScenePlayers.h"
#include "../scene/PlaybackSupport.h"
#include "MediaTestSupport.h"
#include "platform/TempFolder.h"
#include "platform/VideoHost.h"
#include "platform/VideoWindow.h"
#include "scene/FlowItems.h"
#include "scene/MediaActions.h"
#include "scene/MediaItem.h"
#include "scene/NoteItems.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// Adds a mute answer the test can set. The stage's players ask for it through a lambda each time,
// so setting `muted` before the scene starts decides whether anything is heard.
class MutableWindow : public RecordingWindow {
public:
    bool IsMuted() const override { return muted; }
    bool muted = false;
};

// A scene on a muteable window, with the real players and a video host on
// a widget that stands in for the saver window.
struct MediaStage {
    // Members are built in the order they are declared. So window, scene and calibration exist
    // before the thread takes their addresses. The saver widget and host are only made in the
    // body, after the thread.
    MediaStage() : calibration(1'000'000), thread(&window, &scene, &calibration, false) {
        saver.resize(320, 240);
        // The host sits on the saver widget and is shared with the players. Tests reach the video
        // windows through `stage.host` and check their visibility against `saver`.
        host = std::make_shared<CVideoHost>(&saver);
        // The mute callback captures `this` and reads `window.IsMuted()` when called, not when
        // built. A test that sets `window.muted` after construction is therefore still obeyed.
        thread.SetMedia(std::make_unique<CScenePlayers>(
            thread.StopEvent(), [this] { return window.IsMuted(); }, host));
    }

    CMediaItem& AddMedia(MediaType type, std::vector<std::uint8_t> bytes) {
        // AddItem hands back the base item. The cast holds only because the item just added was
        // made as a CMediaItem.
        auto& media = static_cast<CMediaItem&>(scene.AddItem(std::make_unique<CMediaItem>()));
        media.m_mediaType = type;
        media.m_mediaBytes = std::move(bytes);
        return media;
    }
    // Repeat defaults to one play. Every play sits at (40, 30), which the video tests later expect
    // as the window's top-left corner.
    CPlayMediaItem& AddPlay(CMediaItem& media, bool wait, bool loop, std::uint32_t repeat = 1) {
        auto& play =
            static_cast<CPlayMediaItem&>(scene.AddItem(std::make_unique<CPlayMediaItem>()));
        play.m_media = &media;
        play.m_play.m_wait = wait ? TRUE : FALSE;
        play.m_play.m_loop = loop ? TRUE : FALSE;
        play.m_play.m_repeatCount = repeat;
        play.m_play.m_videoPosition = CPoint{40, 30};
        return play;
    }
    void AddPause(std::uint32_t milliseconds) {
        static_cast<CPauseItem&>(scene.AddItem(std::make_unique<CPauseItem>()))
            .m_duration.m_milliseconds = milliseconds;
    }
    void AddLink(const std::string& text) {
        static_cast<CLinkItem&>(scene.AddItem(std::make_unique<CLinkItem>())).m_link = text;
    }

    MutableWindow window;
    CScene scene;
    std::uint32_t calibration;
    CSceneThread thread;
    QWidget saver;
    std::shared_ptr<CVideoHost> host;
};

// Wraps raw 8-bit samples in a fixed 44-byte wave header. Only the RIFF size and data size fields
// are filled in per call.
std::vector<std::uint8_t> Wave8(const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> out = {'R', 'I', 'F',  'F',  0,   0,   0,    0,    'W', 'A', 'V',
                                     'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,   1,   0,
                                     1,   0,   0x11, 0x2B, 0,   0,   0x11, 0x2B, 0,   0,   1,
                                     0,   8,   0,    'd',  'a', 't', 'a',  0,    0,   0,   0};
    // Writes a 32-bit value least significant byte first, as RIFF sizes are stored.
    const auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    };
    // The RIFF size counts everything after its own field: the 44-byte header less 8, plus the
    // samples. For example, 4000 samples give 4036.
    put(4, static_cast<std::uint32_t>(36 + samples.size()));
    // The data chunk's size field sits at offset 40, just before the samples begin at 44.
    put(40, static_cast<std::uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

std::vector<std::uint8_t> Samples(std::size_t count) {
    std::vector<std::uint8_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // `i * 37` alone repeats every 256 bytes. The `i / 251` term shifts that cycle, so the
        // samples do not repeat exactly. That lets CountOccurrences tell one play of the block
        // from another.
        samples[i] = static_cast<std::uint8_t>((i * 37 + i / 251) & 0xFF);
    }
    return samples;
}

std::vector<std::uint8_t> VideoBytes() {
    return ReadBytes(std::filesystem::path(SCENESAVER_MEDIA_FIXTURES) / "colour-64x48.avi");
}

// Counts files in the private temp folder whose names start with "Ssd". `rfind(..., 0) == 0` is a
// prefix test. Tests expect zero after a stop, meaning the video's file was removed.
int VideoFilesLeft() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PrivateTempFolder())) {
        count += entry.path().filename().string().rfind("Ssd", 0) == 0 ? 1 : 0;
    }
    return count;
}
} // namespace

// PlayScene returns once the scene has run. The link text proves the waited sound did not hold the
// scene up for good. The three copies on disk are waited for, since the disk driver lags behind.
TEST(ScenePlayers, AWaitedSoundPlaysItsRepeatCountAndTheSceneGoesOn) {
    DiskAudio disk;
    MediaStage stage;
    const auto samples = Samples(4000);
    auto& sound = stage.AddMedia(mediaWave, Wave8(samples));
    stage.AddPlay(sound, true, false, 3);
    stage.AddLink("after the sound");
    stage.thread.PlayScene();
    EXPECT_EQ(stage.window.link, "after the sound");
    EXPECT_TRUE(Eventually([&] { return CountOccurrences(disk.Played(), samples) == 3; }, 5s));
}

TEST(ScenePlayers, AMutedSaverPlaysNeitherSoundsNorMusic) {
    DiskAudio disk;
    MediaStage stage;
    stage.window.muted = true;
    const auto samples = Samples(4000);
    const auto mp3 = MediaFixture("tone-22050-mono.mp3");
    stage.AddPlay(stage.AddMedia(mediaWave, Wave8(samples)), true, false);
    stage.AddPlay(stage.AddMedia(mediaMp3, mp3), true, false);
    stage.AddLink("after the silence");
    stage.thread.PlayScene();
    EXPECT_EQ(stage.window.link, "after the silence");
    // Gives the disk driver time to write out anything that was queued. A zero count then means
    // nothing was played, not that it was not yet collected.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(CountOccurrences(disk.Played(), samples), 0);
    // Both the wave pattern and the MP3's reference decode must be absent, so neither player made
    // a sound.
    EXPECT_EQ(CountOccurrences(disk.Played(), ReferenceDecode(mp3, 22050, 1)), 0);
}

TEST(ScenePlayers, AVideoNotWaitedForRepeatsWhateverItsLoopFlag) {
    // Both loop values must behave alike for a video that is not waited for.
    for (const bool loop : {false, true}) {
        MediaStage stage;
        stage.AddPlay(stage.AddMedia(mediaVideo, VideoBytes()), false, loop);
        stage.AddPause(20000); // the end of the scene would stop the video
        ASSERT_TRUE(stage.thread.Start());
        CVideoWnd* window = stage.host->MediaWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return window->Stream().FramesShown() > 0; }));
        EXPECT_EQ(window->geometry(), QRect(40, 30, 64, 48)) << "at the item's position";
        // Ten frames a second: more than ten shown means it started again.
        EXPECT_TRUE(PumpUntil([&] { return window->Stream().FramesShown() > 14; })) << loop;
        // The ended event staying unset shows the video restarted rather than stopping at its last
        // frame.
        EXPECT_FALSE(window->Stream().EndedEvent()->isSet()) << loop;
        stage.thread.Stop();
        // Stop must hide the video window inside the saver as well as end it.
        EXPECT_FALSE(window->isVisibleTo(&stage.saver)) << loop;
        EXPECT_EQ(VideoFilesLeft(), 0) << "the stop removes the video file";
    }
}

TEST(ScenePlayers, TheMuteSwitchSilencesVideosWaitedForOrNot) {
    const auto loud = [](const std::vector<std::uint8_t>& played) {
        int count = 0;
        for (std::size_t i = 0; i + 1 < played.size(); i += 2) {
            // Reassembles a little-endian 16-bit sample. The cast to int16 makes values with the
            // top bit set negative, so `abs` measures loudness.
            const auto sample = static_cast<std::int16_t>(played[i] | (played[i + 1] << 8));
            count += std::abs(sample) > 2000 ? 1 : 0; // the tone peaks at 4096
        }
        return count;
    };
    struct Case {
        bool wait;
        bool muted;
    };
    // Muted is tried both waited and not. The unmuted case is the control: it shows the tone does
    // reach the disk, so a zero count in the muted cases means silence.
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}}) {
        DiskAudio disk;
        MediaStage stage;
        stage.window.muted = c.muted;
        stage.AddPlay(
            stage.AddMedia(mediaVideo, ReadBytes(std::filesystem::path(SCENESAVER_MEDIA_FIXTURES) /
                                                 "colour-tone-64x48.avi")),
            c.wait, false);
        stage.AddPause(20000);
        ASSERT_TRUE(stage.thread.Start());
        // The sound of a second of video, or its silence.
        const auto until = std::chrono::steady_clock::now() + 1500ms;
        // PumpUntil is used only as a timed event pump here, so the video plays for the full 1.5
        // seconds.
        PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
        stage.thread.Stop();
        if (c.muted) {
            EXPECT_EQ(loud(disk.Played()), 0) << "waited " << c.wait;
        } else {
            EXPECT_GT(loud(disk.Played()), 1000) << "the tone is heard when not muted";
        }
    }
}

TEST(ScenePlayers, AVideoThatCannotPlayShowsNothingAndTheSceneGoesOn) {
    MediaStage stage;
    // 3000 bytes of one letter are no video. The second play is waited for and looped, so a wait
    // that never ends would keep the link from being reached.
    stage.AddPlay(stage.AddMedia(mediaVideo, std::vector<std::uint8_t>(3000, 'x')), false, false);
    stage.AddPlay(stage.AddMedia(mediaVideo, std::vector<std::uint8_t>(3000, 'y')), true, true);
    stage.AddLink("after the videos");
    ASSERT_TRUE(stage.thread.Start());
    // The finished event means the thread got past both failed plays, not just the first.
    EXPECT_TRUE(PumpUntil([&] { return stage.thread.FinishedEvent().isSet(); }));
    EXPECT_EQ(stage.window.link, "after the videos");
    EXPECT_FALSE(stage.host->MediaWindow()->isVisibleTo(&stage.saver));
    stage.thread.Stop();
    EXPECT_EQ(VideoFilesLeft(), 0);
}

// A video's play stops the music, so music plays beside a video only when
// it starts after it.
TEST(ScenePlayers, AStopWhileMusicAndAVideoPlayEndsAtOnce) {
    DiskAudio disk(0);
    // The best of up to three stops, as a busy machine may slow one.
    auto fastest = std::chrono::steady_clock::duration::max();
    // Stops trying once one stop beats 200 ms. The final check uses only the fastest of the
    // attempts.
    for (int attempt = 0; attempt < 3 && fastest >= 200ms; ++attempt) {
        MediaStage stage;
        stage.AddPlay(stage.AddMedia(mediaVideo, VideoBytes()), false, true);
        // The music is waited for and looped, so at the stop the thread is blocked inside its
        // play, with the video still running beside it.
        stage.AddPlay(stage.AddMedia(mediaMp3, MediaFixture("long-44100-stereo.mp3")), true, true);
        stage.AddLink("never reached");
        const std::size_t before = disk.PlayedSize();
        ASSERT_TRUE(stage.thread.Start());
        CVideoWnd* window = stage.host->MediaWindow();
        // Waits for video frames and new disk bytes together, so both players are running when
        // Stop is timed.
        ASSERT_TRUE(PumpUntil(
            [&] { return window->Stream().FramesShown() > 3 && disk.PlayedSize() > before; }));
        const auto start = std::chrono::steady_clock::now();
        stage.thread.Stop();
        // Only the time spent inside Stop is measured.
        fastest = std::min(fastest, std::chrono::steady_clock::now() - start);
        EXPECT_EQ(stage.window.link, "") << "no item runs after the stop";
        EXPECT_FALSE(window->isVisibleTo(&stage.saver));
        EXPECT_EQ(VideoFilesLeft(), 0);
    }
    EXPECT_LT(fastest, 200ms);
}

TEST(ScenePlayers, AStopDuringAWaitedRepeatingVideoEndsAtOnce) {
    MediaStage stage;
    auto& video = stage.AddPlay(stage.AddMedia(mediaVideo, VideoBytes()), true, true);
    // With `m_forever` set, the video never ends on its own, so only the stop can end this wait.
    video.m_play.m_forever = TRUE;
    stage.AddLink("never reached");
    ASSERT_TRUE(stage.thread.Start());
    // The waited-for video plays in a player window of its own.
    ASSERT_TRUE(PumpUntil([&] {
        // Looks for the player window among the saver's children, where the waited video is shown.
        auto* player = stage.saver.findChild<CVideoPlayWnd*>();
        return player != nullptr && player->Stream().FramesShown() > 3;
    }));
    EXPECT_EQ(stage.saver.findChild<CVideoPlayWnd*>()->geometry(), QRect(40, 30, 64, 48));
    const auto start = std::chrono::steady_clock::now();
    stage.thread.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms);
    EXPECT_EQ(stage.window.link, "");
    // Lets queued events run before checking that the player window has gone from the saver.
    QApplication::processEvents();
    EXPECT_EQ(stage.saver.findChild<CVideoPlayWnd*>(), nullptr);
    EXPECT_EQ(VideoFilesLeft(), 0);
}
