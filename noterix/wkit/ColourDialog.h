#pragma once

#include "plat/Colour.h"
#include "plat/String.h"

namespace wkit {

class Window;

// A colour chosen by the person in a colour picker, modal above
// the owner (none: above every window of the program), starting at the
// colour given, reached by keyboard as well as by mouse. True with the
// chosen colour in colour; false, colour unchanged, when it was put away
// (Escape) or there is no picker.
bool ChooseColour(Window* owner, const plat::String& title, plat::Colour& colour);

} // namespace wkit
