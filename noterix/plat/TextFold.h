#pragma once

#include "plat/String.h"

namespace plat {

// A text as a search compares it: letters without their accents and case
// (É, é and e alike, ß as ss), line ends as they are. The text is UTF-8;
// what is not is read as Windows-1252. Defined in the back-end folder.
String FoldForSearch(const String& text);

} // namespace plat
