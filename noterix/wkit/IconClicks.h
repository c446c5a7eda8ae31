#pragma once

#include "wkit/ApplicationBackend.h"

#include <cstdint>
#include <functional>

namespace wkit {

// Mouse flags of the notification-area icon.
enum : std::uint32_t {
    IconLeft = 0x2,
    IconRight = 0x8,
    IconMiddle = 0x10,
    IconDown = 0x1000000,
    IconUp = 0x2000000,
    IconDoubleClick = 0x4000000,
    IconShift = 0x20000,
    IconControl = 0x10000,
    IconAlt = 0x40000,
};

// What a click on the icon does.
enum IconAction : std::int32_t {
    IconShowMenu = 0,
    IconDefaultCommand = 1,
    IconAlternateCommand = 2,
    IconNothing = 3,
};

// The library's own policy: releasing the right button shows the menu; a
// left press or double click runs the default command, or the alternate one
// with Shift.
IconAction BaseIconPolicy(std::uint32_t flags);

// The toolkit reports whole clicks (a press it calls a trigger, a double
// click, a context request); the program wants button messages. A context
// request becomes right up, a middle click middle up. A trigger becomes left
// down and left up, and a double click left double click alone; the modifier
// keys are those held when the toolkit reported the click. When the single
// click comes depends on what it does:
// - one a double click can take back (a menu, which the double click
//   withdraws) comes at once, so that it answers without the double-click
//   interval's wait; a second trigger or a double click within the interval
//   withdraws it and becomes the double click;
// - any other waits until the interval has passed without a double click,
//   which then cancels it, so that a double click never also runs it.
class IconClickSynthesiser {
public:
    using Deliver = std::function<void(std::uint32_t flags)>;
    using StartTimer = std::function<void(std::uint32_t milliseconds)>;
    using StopTimer = std::function<void()>;
    // Whether a single click with these modifiers may come at once.
    using AtOnce = std::function<bool(std::uint32_t modifiers)>;
    // Takes back what an early single click showed.
    using Withdraw = std::function<void()>;

    IconClickSynthesiser(Deliver deliver, StartTimer start, StopTimer stop, AtOnce atOnce = nullptr,
                         Withdraw withdraw = nullptr)
        : deliver_(std::move(deliver)), start_(std::move(start)), stop_(std::move(stop)),
          atOnce_(std::move(atOnce)), withdraw_(std::move(withdraw)) {}

    void Activated(IconActivation reason, std::uint32_t modifiers,
                   std::uint32_t doubleClickInterval);
    // The double-click interval has passed since the trigger.
    void TimerFired();
    // A single click is waiting for the interval (not yet delivered).
    bool SinglePending() const { return state_ == State::Waiting; }
    // A single click was delivered at once and the interval still runs.
    bool SingleShown() const { return state_ == State::Shown; }

private:
    enum class State { Idle, Waiting, Shown };
    void DoubleClick(std::uint32_t modifiers);

    Deliver deliver_;
    StartTimer start_;
    StopTimer stop_;
    AtOnce atOnce_;
    Withdraw withdraw_;
    State state_ = State::Idle;
    std::uint32_t pendingModifiers_ = 0;
};

} // namespace wkit
