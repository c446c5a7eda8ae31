#pragma once

#include <cstddef>
#include <vector>

class CPictureItem;

// Pictures decoded when shown keep their pixels while they are among the
// last kHeldPictures drawn: the one on screen and the one a transition
// brings in over it. Each draw names its picture here; the one drawn longest
// ago beyond that gives its pixels back.
class CPictureCache {
public:
    static constexpr std::size_t kHeldPictures = 2;

    void Hold(CPictureItem& picture);
    // Forgets every picture without touching it, for a scene that goes away.
    void Clear() { held.clear(); }
    const std::vector<CPictureItem*>& Held() const { return held; }

private:
    std::vector<CPictureItem*> held; // the last drawn at the back
};
