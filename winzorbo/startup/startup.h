#pragma once

// The whole program: start-up, the first start's language, the intro, the
// menus until quit, shut-down. Returns the exit code.
// "--fullscreen" starts in full screen; otherwise the window is as the
// player left it.
int run_winzorbo(int argc, char** argv);
