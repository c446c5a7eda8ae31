#include "wkit/IconClicks.h"

namespace wkit {

IconAction BaseIconPolicy(std::uint32_t flags) {
    const bool shift = (flags & IconShift) != 0;
    if ((flags & IconRight) != 0 && (flags & IconUp) != 0) {
        return IconShowMenu;
    }
    if ((flags & IconLeft) != 0 && (flags & (IconDown | IconDoubleClick)) != 0) {
        return shift ? IconAlternateCommand : IconDefaultCommand;
    }
    return IconNothing;
}

void IconClickSynthesiser::Activated(IconActivation reason, std::uint32_t modifiers,
                                     std::uint32_t doubleClickInterval) {
    switch (reason) {
    case IconActivation::Trigger:
        if (state_ == State::Shown) {
            // The second press of a double click that the toolkit did not
            // call one (the menu the first click showed took the press).
            DoubleClick(modifiers);
            break;
        }
        if (state_ == State::Waiting) {
            // A second press before the interval ended that the toolkit did
            // not call a double click: deliver the first one now.
            TimerFired();
        }
        pendingModifiers_ = modifiers;
        start_(doubleClickInterval);
        if (atOnce_ && atOnce_(modifiers)) {
            // The state is set before delivering: the menu the click shows
            // runs a loop of its own, in which the second click arrives.
            state_ = State::Shown;
            deliver_(IconLeft | IconDown | modifiers);
            deliver_(IconLeft | IconUp | modifiers);
        } else {
            state_ = State::Waiting;
        }
        break;
    case IconActivation::DoubleClick:
        DoubleClick(modifiers);
        break;
    case IconActivation::Context:
    case IconActivation::Middle:
        if (state_ == State::Shown) {
            // Another button: the next left click is a click of its own.
            state_ = State::Idle;
            stop_();
        }
        deliver_(reason == IconActivation::Context ? IconRight | IconUp | modifiers
                                                   : IconMiddle | IconUp | modifiers);
        break;
    }
}

void IconClickSynthesiser::DoubleClick(std::uint32_t modifiers) {
    const State was = state_;
    state_ = State::Idle;
    if (was != State::Idle) {
        stop_();
    }
    if (was == State::Shown && withdraw_) {
        withdraw_();
    }
    deliver_(IconLeft | IconDoubleClick | modifiers);
}

void IconClickSynthesiser::TimerFired() {
    const State was = state_;
    state_ = State::Idle;
    if (was != State::Waiting) {
        return; // nothing pending, or the click was shown at once
    }
    const std::uint32_t modifiers = pendingModifiers_;
    deliver_(IconLeft | IconDown | modifiers);
    deliver_(IconLeft | IconUp | modifiers);
}

} // namespace wkit
