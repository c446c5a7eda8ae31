#pragma once

#include "platform/TextDrawing.h"

#include <cstdint>
#include <string>

// A font as stored descriptions ask for it, once its face is mapped to an
// installed family.
struct FontRequest {
    std::string family;
    // Negative: the character height; positive: the cell height with the
    // internal leading, which the face is scaled to fit; 0: the default.
    std::int64_t height = 0;
    int weight = 400; // 1 to 1000
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// The installed font for the request, drawn without antialiasing so that
// every pixel is either ink or background.
QFont MatchFont(const FontRequest& request);
