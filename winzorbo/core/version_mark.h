#pragma once

struct BITMAP;

// The version mark at the bottom right of the title picture, under the
// intro and every menu.
void draw_version(BITMAP* target);
