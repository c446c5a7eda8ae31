#include "display/x_lock.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

void lock_allegro_x() {
    if (_xwin.mutex) {
        _unix_lock_mutex(_xwin.mutex);
    }
    _xwin.lock_count = _xwin.lock_count + 1;
}

void unlock_allegro_x() {
    // Counted down while still held, so that no other thread sees the count
    // of a lock it does not hold.
    _xwin.lock_count = _xwin.lock_count - 1;
    if (_xwin.mutex) {
        _unix_unlock_mutex(_xwin.mutex);
    }
}
