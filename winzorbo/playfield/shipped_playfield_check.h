#pragma once

// Start-up, once the texts are read: every shipped playfield is checked as a
// match would load it, so that a damaged one is listed greyed with its
// message from the start instead of being found only when drawn. Each one
// found is said on standard error.
void check_shipped_playfields();
