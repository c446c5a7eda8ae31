#pragma once

// SIGTERM (a logout), SIGINT and SIGHUP end the game as its close button
// does: every waiting loop gives way, the settings are saved and the game
// exits with status 0. In place of the library's own handlers, which shut
// the library down inside the signal handler and end the game by the signal
// (or abort it).
void watch_end_signals();
