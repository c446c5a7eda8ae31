#pragma once

// The codes the window handlers receive: hit-test answers, the frame's mouse
// events, mouse flags and virtual keys.

#include <cstdint>

namespace wkit {

// Where a point of a window is, as a hit test answers it.
enum HitCode : std::int32_t {
    HitNowhere = 0,
    HitClient = 1,
    HitCaption = 2,
    HitMinimiseButton = 8,
    HitLeft = 10,
    HitRight = 11,
    HitTop = 12,
    HitTopLeft = 13,
    HitTopRight = 14,
    HitBottom = 15,
    HitBottomLeft = 16,
    HitBottomRight = 17,
    HitCloseButton = 20,
};

enum class NonClientEvent { LeftDown, LeftUp, LeftDoubleClick, RightDown, RightUp, Move, Leave };

// Mouse flags of the handlers: the button, combined with the key state.
enum : std::uint32_t {
    MouseLeft = 0x2,
    MouseMiddle = 0x4,
    MouseRight = 0x8,
    MouseShift = 0x20000,
    MouseControl = 0x10000,
    MouseAlt = 0x40000,
};

// Virtual key codes the handlers receive.
enum : std::int32_t {
    KeyBackspace = 8,
    KeyTab = 9,
    KeyReturn = 13,
    KeyShift = 16,
    KeyControl = 17,
    KeyAlt = 18,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 0x21,
    KeyPageDown = 0x22,
    KeyEnd = 0x23,
    KeyHome = 0x24,
    KeyLeft = 0x25,
    KeyUp = 0x26,
    KeyRight = 0x27,
    KeyDown = 0x28,
    KeyInsert = 0x2D,
    KeyMenu = 0x5D, // the context-menu key
    KeyDelete = 46,
    KeyF1 = 0x70,
    KeyF10 = 0x79,
};

} // namespace wkit
