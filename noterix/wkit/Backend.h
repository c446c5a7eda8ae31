#pragma once

// Every interface a back-end implements: its window side and its
// application side. Portable code includes only the side it needs.

#include "wkit/ApplicationBackend.h"
#include "wkit/WindowBackend.h"
