#pragma once

// Puts the calling thread (only it) at the lowest scheduling priority, for
// work that must never take time from drawing or sound: a walk through a
// folder, reading photos ahead.
void LowerCurrentThreadPriority();
