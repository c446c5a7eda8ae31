#pragma once

namespace wkit {

// Chooses where the windows show before the toolkit starts, from the
// session: on a Wayland session through Xwayland, whose display the session
// names even where this process was not given it (a shell without DISPLAY),
// or else natively, where windows cannot place themselves. False when there
// is nowhere to show a window: the toolkit would end the process.
bool ChooseDisplay();

} // namespace wkit
