#pragma once

#include <cstdint>
#include <string>

struct ImportedPhoto;

// What is written under a photo. Stored in a live folder's show, so the
// values stay as they are.
enum PhotoCaptionKind : std::uint32_t {
    captionNone = 0,
    captionName = 1,
    captionDate = 2,
    captionNameAndDate = 3,
};
inline constexpr std::uint32_t LAST_CAPTION_KIND = captionNameAndDate;

// The kind a --captions word names (none, name, date, name+date); false for
// any other word.
bool ParseCaptionKind(const std::string& word, PhotoCaptionKind& kind);

// The caption (UTF-8) of the photo: its file name, the date it was taken in
// the user's locale, or both; a photo without a date of its own gets none.
std::string PhotoCaption(const ImportedPhoto& photo, PhotoCaptionKind kind);
