#pragma once

// What the user is told when a scene cannot be prepared.
inline constexpr const char* MSG_CHOOSE_IMAGE = "You have to choose the image.";
inline constexpr const char* MSG_CHOOSE_MEDIA = "You have to choose the media.";
// Follows the picture's own text.
inline constexpr const char* MSG_TEXT_BITMAP_FAILED = "\ntext bitmap cannot be made.";
// Shown on the screen and written to the log in place of a live folder's
// photos; each goes around the folder's path, on lines of their own (CR LF,
// as a text picture breaks its lines).
inline constexpr const char* MSG_PHOTO_FOLDER = "The photo folder\r\n";
inline constexpr const char* MSG_PHOTO_FOLDER_MISSING = "\r\ncannot be found.";
inline constexpr const char* MSG_PHOTO_FOLDER_EMPTY = "\r\nholds no photos.";
