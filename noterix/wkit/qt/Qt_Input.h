#pragma once

// The toolkit's input as the handlers see it: virtual key codes, mouse and
// modifier flags, points.

#include "wkit/Rect.h"

#include <QMouseEvent>
#include <cstdint>

namespace wkit {

std::int32_t VirtualKeyOf(int qtKey);
std::uint32_t ModifierFlagsOf(Qt::KeyboardModifiers modifiers);
std::uint32_t ButtonFlag(Qt::MouseButton button);
// The button and the modifiers of a mouse event.
std::uint32_t MouseFlags(const QMouseEvent* event);
Point PointOf(const QMouseEvent* event);

} // namespace wkit
