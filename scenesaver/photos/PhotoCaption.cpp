/*
 * Maps --captions words to caption kinds and builds a photo's caption text from its name and the
 * date it was taken.
 */
#include "photos/PhotoCaption.h"

#include "photos/PhotoImport.h"

#include <QLocale>

#include <array>
#include <utility>

bool ParseCaptionKind(const std::string& word, PhotoCaptionKind& kind) {
    static const std::array<std::pair<const char*, PhotoCaptionKind>, 4> WORDS = {{
        {"none", captionNone},
        {"name", captionName},
        {"date", captionDate},
        {"name+date", captionNameAndDate},
    }};
    // Matching is exact and case-sensitive: "Name" is refused.
    for (const auto& [text, value] : WORDS) {
        if (word == text) {
            kind = value;
            return true;
        }
    }
    return false;
}

std::string PhotoCaption(const ImportedPhoto& photo, PhotoCaptionKind kind) {
    if (kind == captionName) {
        return photo.name;
    }
    // captionNone and any value outside the enum give an empty caption.
    if (kind != captionDate && kind != captionNameAndDate) {
        return {};
    }
    // A photo whose own date is zero or impossible has none to show; the
    // file's time only orders it.
    if (photo.dateUnset) {
        return kind == captionDate ? std::string() : photo.name;
    }
    const std::string date =
        QLocale::system().toString(photo.taken.date(), QLocale::LongFormat).toStdString();
    // The name and the date are joined by two spaces, a middle dot and two more spaces.
    return kind == captionDate ? date : photo.name + "  \u00B7  " + date;
}
