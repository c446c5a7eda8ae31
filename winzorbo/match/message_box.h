#pragma once

// A centred box with one or two lines over the picture and, under them, the
// keys that go on: Space, Enter or either player's fire key, pressed and
// released (a key already held when the box opens counts once it has come
// up). The picture is then put back. line2 may be nullptr.
void message_box(const char* line1, const char* line2);

// The box between rounds: a third line says how to go on, and either
// player's fire key goes on too, since both have their hands on their
// controls.
void round_box(const char* line1, const char* line2, const char* how_to_go_on);

// A line centred at x with the boxes' shadow: twice in colour 239 one pixel
// to the right (and one down), then in 254.
void shadowed_text(const char* line, int x, int y);
