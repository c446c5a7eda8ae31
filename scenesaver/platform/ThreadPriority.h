#pragma once

// How far below the others a thread of background work runs.
enum class BackgroundPriority {
    // Below the thread that started it (drawing, sound), yet not starved
    // by other busy work: what it makes is needed within seconds (the
    // next picture).
    lower,
    // Runs on what every other thread leaves: a walk through a folder.
    lowest,
};

// Puts the calling thread (only it) at the priority, for work that must
// never take time from drawing or sound.
void LowerCurrentThreadPriority(BackgroundPriority priority = BackgroundPriority::lowest);
