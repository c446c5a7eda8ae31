#pragma once

#include <cstdint>
#include <functional>

// The autosave is no clock: it is armed by the first change not saved yet
// and runs once, its period later (again each period while the save fails),
// so a program with nothing unsaved never wakes for it.
class Autosave {
public:
    // The save to run when the period has passed since the first change.
    explicit Autosave(std::function<void()> save) : save_(std::move(save)) {}
    Autosave(const Autosave&) = delete;
    Autosave& operator=(const Autosave&) = delete;
    ~Autosave() { Stop(); }

    // From now on a change arms the save, a period later.
    void Start(std::uint32_t milliseconds);
    // No save until the next Start, whatever changes.
    void Stop();
    bool IsRunning() const { return period_ != 0; }
    // Something the next save would write may have changed: the save is due
    // within the period. Later changes ride on the timer the first one
    // armed: each is saved within the period all the same.
    void ChangeMade();
    // Everything is saved: nothing is due until the next change.
    void Cancel();
    bool IsDue() const { return timer_ != 0; }

    static constexpr std::uint32_t DefaultMilliseconds = 60000;

private:
    static void Tick(std::uint32_t, void* data);

    std::function<void()> save_;
    std::uint32_t period_ = 0; // 0 while stopped
    std::uint32_t timer_ = 0;
};
