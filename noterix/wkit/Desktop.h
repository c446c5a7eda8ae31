#pragma once

#include "plat/String.h"
#include "wkit/ApplicationBackend.h"
#include "wkit/Rect.h"

#include <cstdint>

namespace wkit {

// The desktop's services for the program, through the current back-end;
// without one, answers that let a program go on (an empty work area of a
// common screen's size, no link opened).
class Desktop {
public:
    using Metric = ServicesImp::Metric;

    static Rect WorkArea();
    static Point CursorPosition();
    // Shift, Ctrl and Alt as held now (the Mouse flags).
    static std::uint32_t ModifierFlags();
    static std::uint32_t DoubleClickInterval();
    static std::int32_t GetMetric(Metric metric);
    // Whether windows may choose their place and learn where they are.
    static bool WindowsKnowTheirPlaces();
    // Opens a web or mail link in the user's program for it.
    static bool OpenUrl(const plat::String& url);
    // Tells the user something in a notification of the desktop's, where it
    // shows them; plain text, however it looks like markup.
    static bool Notify(const plat::String& title, const plat::String& text);
};

} // namespace wkit
