#pragma once

#include "plat/FileSpec.h"
#include "tray/StartRequests.h"

#include <cstdio>

// A copy that holds the lock opens its channel a moment later (it loads and
// shows the notes in between): a start in that moment asks again until this
// time is up.
constexpr int HandOverMilliseconds = 5000;

// A start's request goes to the copy already running before anything of the
// desktop is touched, so that a shell without a display (ssh, cron, a backup
// script) reaches it too. Returns the status this start ends with, or -1
// when it is to run the program itself: never for a request that starts
// nothing without a running copy, even when the copy holding the notes does
// not answer. What the running copy answers goes to out, what the start has
// to say to err.
int HandOverBeforeStart(const StartRequest& request, const char* argument, std::FILE* out,
                        std::FILE* err, int handOverMilliseconds = HandOverMilliseconds);

// Hands the request to the copy listening at the channel, asking again until
// the time is up (a copy still starting opens its channel a moment after
// taking the lock). The status to end with, or -1 when no copy answered.
int HandToChannel(const plat::FileSpec& channel, const StartRequest& request, const char* argument,
                  int milliseconds, std::FILE* out, std::FILE* err);
