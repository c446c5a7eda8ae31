#pragma once

#include <atomic>

// The game's only clock. Allegro's timer thread bumps the counter at the rate
// the current screen set; the program thread waits on it, so every read
// fetches it afresh. Every screen starts, restarts and waits on the clock
// through these calls and nothing else.
extern std::atomic<int> frame_counter;

// A match frame is ten ticks of 3 ms: 30 ms.
constexpr int match_tick_milliseconds = 3;
constexpr int frame_ticks = 10;
// The whole-playfield view scrolls a little faster, a step every 27 ms.
constexpr int map_view_frame_ticks = 9;
// The intro counts tenths of a second.
constexpr int intro_tick_milliseconds = 100;
// The results screen's figures move every eleventh tick of 30 ms.
constexpr int results_tick_milliseconds = 30;

// The timer callback: counts one tick and wakes the waiting thread.
void tick();

// Sets the rate (Allegro's timer in the game; without a platform the wait
// step that stands in for it moves the counter) and stops it.
void start_ticks(int milliseconds);
void stop_ticks();

// While it lives the clock stands still, and starts again at the rate it
// had: a box that waits for a key (the pause, the round box) sleeps until
// the key rather than waking at every 3 ms tick.
class TicksHeld {
public:
    TicksHeld();
    ~TicksHeld();
    TicksHeld(const TicksHeld&) = delete;
    TicksHeld& operator=(const TicksHeld&) = delete;

private:
    int milliseconds_;
};

// The counter back to 0 at the start of a frame or a wait.
void restart_frame();

// Waits (a tick at a time) until the counter reaches ticks or the window
// is being closed.
void wait_for_ticks(int ticks);
