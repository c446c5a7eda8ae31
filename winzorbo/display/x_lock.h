#pragma once

// Allegro's own X lock, held around everything done on its connection. Its
// XLOCK and XUNLOCK macros count through a volatile with ++ and --, which
// C++20 no longer allows; these do the same by assignment.
void lock_allegro_x();
void unlock_allegro_x();
