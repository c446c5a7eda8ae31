/*
 * Translates Qt's mouse and key input into the codes and flags of InputCodes. Keys become virtual
 * key codes, mouse events a button flag joined with modifier flags, and positions whole-pixel
 * points. Keys that are not mapped give 0, as do buttons other than left, middle and right.
 */
#include "wkit/qt/Qt_Input.h"

#include "wkit/InputCodes.h"

namespace wkit {

// Only the button that caused the event; move events and other buttons give 0.
std::uint32_t ButtonFlag(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseLeft;
    case Qt::MiddleButton:
        return MouseMiddle;
    case Qt::RightButton:
        return MouseRight;
    default:
        return 0;
    }
}

std::uint32_t MouseFlags(const QMouseEvent* event) {
    return ButtonFlag(event->button()) | ModifierFlagsOf(event->modifiers());
}

Point PointOf(const QMouseEvent* event) {
    // The floating-point position is rounded to the nearest whole pixel.
    const QPoint at = event->position().toPoint();
    return Point{at.x(), at.y()};
}

std::int32_t VirtualKeyOf(int key) {
    // Qt's codes for digits and letters equal their ASCII codes, so they pass through unchanged.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return key;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        // F3 gives KeyF1 + 2.
        return KeyF1 + (key - Qt::Key_F1);
    }
    switch (key) {
    case Qt::Key_Escape:
        return KeyEscape;
    case Qt::Key_Return:
    // The keypad's Enter counts as Return.
    case Qt::Key_Enter:
        return KeyReturn;
    case Qt::Key_Tab:
        return KeyTab;
    case Qt::Key_Backspace:
        return KeyBackspace;
    case Qt::Key_Space:
        return KeySpace;
    case Qt::Key_Delete:
        return KeyDelete;
    case Qt::Key_Shift:
        return KeyShift;
    case Qt::Key_Control:
        return KeyControl;
    case Qt::Key_Alt:
        return KeyAlt;
    case Qt::Key_PageUp:
        return KeyPageUp;
    case Qt::Key_PageDown:
        return KeyPageDown;
    case Qt::Key_End:
        return KeyEnd;
    case Qt::Key_Home:
        return KeyHome;
    case Qt::Key_Left:
        return KeyLeft;
    case Qt::Key_Up:
        return KeyUp;
    case Qt::Key_Right:
        return KeyRight;
    case Qt::Key_Down:
        return KeyDown;
    case Qt::Key_Insert:
        return KeyInsert;
    case Qt::Key_Menu:
        return KeyMenu;
    default:
        return 0;
    }
}

// The same flags serve keys and the mouse; other modifiers, such as Meta, add nothing.
std::uint32_t ModifierFlagsOf(Qt::KeyboardModifiers modifiers) {
    std::uint32_t flags = 0;
    if (modifiers & Qt::ShiftModifier) {
        flags |= MouseShift;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= MouseControl;
    }
    if (modifiers & Qt::AltModifier) {
        flags |= MouseAlt;
    }
    return flags;
}

} // namespace wkit
