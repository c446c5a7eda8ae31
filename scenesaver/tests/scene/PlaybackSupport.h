#pragma once

#include "platform/DeviceContext.h"
#include "platform/ScreenBuffer.h"
#include "scene/PictureActions.h"
#include "scene/PictureItem.h"
#include "scene/Scene.h"
#include "scene/SceneThread.h"
#include "scene/Timing.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A window without a display: the scene thread draws on its back buffer, and
// the window records what the thread asked of it.
class RecordingWindow : public CSceneWindow {
public:
    explicit RecordingWindow(QSize size = QSize(320, 240)) {
        // The screen starts filled with qRgb(1, 2, 3) and its dirty area is taken at once, so the
        // first drawing a test checks is the scene thread's own; presenting only counts, nothing
        // is shown.
        screen.Resize(size, qRgb(1, 2, 3));
        screen.TakeDirty();
        screen.SetPresenter([this] { ++presentations; });
    }

    CScreenBuffer& Screen() override { return screen; }
    void SetBackgroundColor(std::uint32_t colour, std::uint32_t /*rasterOperation*/) override {
        background = colour;
        backgrounds.push_back(colour);
        // The screen gets the converted colour, while `background` keeps the raw value and
        // `backgrounds` keeps every call in order.
        screen.Fill(ColorRefToRgb(colour));
    }
    std::uint32_t BackgroundColor() const override { return background; }
    bool IsMuted() const override { return false; }
    void SetLink(const std::string& text, std::int32_t key) override {
        link = text;
        triggerKey = key;
    }
    // Clearing goes through SetLink with an empty text and key -1, the same key triggerKey starts
    // with.
    void ClearLink() override { SetLink({}, -1); }

    QRgb Pixel(int x, int y) {
        // Both readers hold the screen's lock, as the scene thread may be drawing into the same
        // image; Snapshot copies so its result outlives the lock.
        auto lock = screen.Lock();
        return screen.Image().pixel(x, y);
    }
    QImage Snapshot() {
        auto lock = screen.Lock();
        return screen.Image().copy();
    }

    CScreenBuffer screen;
    std::atomic<std::uint32_t> background = 0;
    std::vector<std::uint32_t> backgrounds;
    std::atomic<int> presentations = 0;
    std::string link;
    std::int32_t triggerKey = -1;
};

// A scene built in code, played on a recording window.
struct Stage {
    explicit Stage(QSize size = QSize(320, 240), std::uint32_t count = 1'000'000)
        : window(size), calibration(count), thread(&window, &scene, &calibration, false),
          dc(window.Screen()) {}

    template <class Item>
    Item& Add() {
        // The cast down from what AddItem returns holds because the item was just made as an Item.
        return static_cast<Item&>(scene.AddItem(std::make_unique<Item>()));
    }

    // A picture of one colour, with a marker pixel at its top left.
    CPictureItem& AddPicture(QSize size, QRgb colour, QRgb marker) {
        auto& picture = Add<CPictureItem>();
        picture.m_bitmap.image = QImage(size, QImage::Format_RGB32);
        picture.m_bitmap.image.fill(colour);
        picture.m_bitmap.image.setPixel(0, 0, marker);
        // The dimension is kept equal to the image's size, as the pictures built here are never
        // loaded from bytes.
        picture.m_bitmap.dimension = size;
        return picture;
    }

    template <class Action>
    Action& AddAction(CPictureItem& picture, CPoint start, CPoint end) {
        auto& action = Add<Action>();
        action.m_picture = &picture;
        action.m_placement.m_start = start;
        action.m_placement.m_end = end;
        action.m_color.m_useScreenColor = FALSE;
        return action;
    }

    RecordingWindow window;
    CScene scene;
    std::uint32_t calibration;
    CSceneThread thread;
    CDC dc;
};

// Plays items without a thread or a window: sleeps are recorded instead of
// slept, and each chunk may bring the stop as the script says.
class TestPlayback : public CPlayback {
public:
    void CalibratedWait(double setting, double /*scale*/) override { waits.push_back(setting); }
    void ChunkedSleep(std::uint32_t milliseconds) override {
        // Chunks are counted from 0: with stopAtChunk at 1, the stop is set while the second chunk
        // is recorded, and that chunk already reports it.
        SleepInChunks(
            milliseconds,
            [this](std::chrono::milliseconds time) {
                chunks.push_back(static_cast<long>(time.count()));
                if (static_cast<int>(chunks.size()) - 1 == stopAtChunk) {
                    stop.set();
                }
                return stop.isSet();
            },
            [this] { return IsStopping(); });
    }
    bool IsStopping() override { return stop.isSet(); }
    Event& StopEvent() override { return stop; }
    bool WaitUntil(std::chrono::steady_clock::time_point due) override {
        // Nothing is waited for: the due time is recorded and the answer is only whether the stop
        // is already set.
        wakes.push_back(due);
        return stop.isSet();
    }
    std::string ReadSavedState(const std::string& key) override {
        const auto found = saved.find(key);
        return found != saved.end() ? found->second : std::string();
    }
    void SaveState(const std::string& key, const std::string& text) override { saved[key] = text; }
    std::uint32_t BackgroundColor() const override { return background; }
    void SetBackgroundColor(std::uint32_t colour, std::uint32_t /*rasterOperation*/) override {
        background = colour;
    }
    void SetLink(const std::string& text, std::int32_t /*triggerKey*/) override { link = text; }
    void ClearLink() override { link.clear(); }
    CSceneMedia& Media() override { return media; }
    const DesktopPictures& GetDesktopPictures() const override { return desktop; }
    void HoldPixels(CPictureItem& picture) override { pictures.Hold(picture); }
    CPictureAhead& Ahead() override { return ahead; }

    int stopAtChunk = -1; // the chunk during which the stop comes; -1: none
    std::vector<long> chunks;
    std::vector<double> waits;
    std::vector<std::chrono::steady_clock::time_point> wakes;
    std::map<std::string, std::string> saved;
    Event stop;
    std::uint32_t background = 0;
    std::string link;
    CSilentMedia media;
    DesktopPictures desktop;
    CPictureCache pictures;
    CPictureAhead ahead; // last: it ends before what its work was for
};
