#pragma once

// What the user is told when a scene cannot be prepared.
inline constexpr const char* MSG_CHOOSE_IMAGE = "You have to choose the image.";
inline constexpr const char* MSG_CHOOSE_MEDIA = "You have to choose the media.";
// Follows the picture's own text.
inline constexpr const char* MSG_TEXT_BITMAP_FAILED = "\ntext bitmap cannot be made.";
