#pragma once

#include "tray/StartRequests.h"

#include <cstdio>

// A start's request goes to the copy already running before anything of the
// desktop is touched, so that a shell without a display (ssh, cron, a backup
// script) reaches it too. Returns the status this start ends with, or -1
// when it is to run the program itself. What it has to say goes to err.
int HandOverBeforeStart(const StartRequest& request, std::FILE* err);
