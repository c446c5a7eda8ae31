#include "sound/device_messages.h"

#include <alsa/asoundlib.h>

namespace {
// ALSA calls this in place of printing each error.
void ignore_error(const char*, int, const char*, int, const char*, ...) {}
} // namespace

void hush_device_search() {
    snd_lib_error_set_handler(ignore_error);
}

void end_device_search_hush() {
    // Errors once a device plays (a broken connection, say) are worth seeing.
    snd_lib_error_set_handler(nullptr);
}
