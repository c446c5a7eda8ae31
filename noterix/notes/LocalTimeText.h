#pragma once

#include "plat/String.h"
#include "plat/TextScanner.h"
#include "plat/Time.h"

// Local times as the notes file writes them, "2002/09/15 22:17", and as a
// person types them. Seconds, which the file's stamps leave out, may follow
// as ":SS" where the caller allows them.
enum class Seconds { Refused, Allowed };

// Reads a local time at the scanner's place. False, leaving `out` as it was,
// when the text is no such time, names a day the calendar lacks, or lies
// outside the range of a time stamp.
bool ScanLocalTime(plat::TextScanner& scan, plat::Time& out, Seconds seconds);

// The text ScanLocalTime reads back: seconds only where they are not zero.
plat::String LocalTimeText(plat::Time time);
