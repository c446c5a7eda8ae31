#pragma once

#include <functional>

// Runs a pass over rows first..end-1 of a picture in bands, one on this
// thread and the others on Qt's shared thread pool, and returns when every
// band is done. A pass over a whole screen's pixels is bound by what one core
// can move through memory; small pictures are done here alone, where
// handing out bands would cost more than it saves.
void ForRowBands(int rows, long long pixelsPerRow,
                 const std::function<void(int first, int end)>& pass);
