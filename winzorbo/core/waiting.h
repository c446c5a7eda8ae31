#pragma once

// Every screen that waits for the player or for the clock calls
// wait_a_moment() inside its loop. In the game the moment lasts until the
// next tick of the frame clock, key event or close request (at most 20 ms
// with a pad attached, which is polled), so a game that waits sleeps. A
// pad's presses are typed as the keys they stand for (core/pad_keys.h). Without a
// platform (tests) Allegro has no timer: a replacement step then stands in
// for both, advancing the counter and typing keys as a player would.
void wait_a_moment();

// Ends the wait of the program thread; safe from Allegro's timer and
// keyboard threads.
void wake_waiting_thread();

using WaitStep = void (*)();
// nullptr goes back to sleeping and the real timer.
void replace_wait_step(WaitStep step);
bool wait_step_replaced();

// The window's close button asks the game to end. The request is kept until
// the game has shut down; every waiting loop gives way to it.
void watch_close_button();
bool close_requested();
void request_close();
void forget_close_request();

// Key events wake the waiting thread, and each key's press is kept until
// taken: a tap shorter than a frame (or than Ctrl, Shift and Alt, which
// never reach readkey(), are held) still counts.
void watch_key_presses();
bool take_key_press(int scancode);
void forget_key_press(int scancode);

// Waits until a key is waiting and returns its scancode (readkey() >> 8);
// -1 once the window is being closed.
int wait_for_scancode();
