/*
 * Maps a stored font description to a font request. MappedFamily tries the symbol character set
 * first, then a case-blind table of classic faces, then keeps an unknown face as it is. Only an
 * empty face falls back on the pitch-and-family byte. The builders below copy height, weight,
 * style flags, width and escapement, bounding weight and width.
 */
#include "scene/FontMapping.h"

#include "scene/LogFont.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view SANS = "Liberation Sans";
constexpr std::string_view SERIF = "Liberation Serif";
constexpr std::string_view MONO = "Liberation Mono";
// The classic symbol font's glyphs, from Debian's URW base fonts.
constexpr std::string_view SYMBOL = "Standard Symbols PS";

// Searched in order through SameFace, which needs equal lengths, so "MS Shell Dlg 2" is never
// taken for "MS Shell Dlg".
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> CLASSIC_FACES{{
    {"MS Sans Serif", SANS},
    {"Microsoft Sans Serif", SANS},
    {"MS Shell Dlg", SANS},
    {"MS Shell Dlg 2", SANS},
    {"Arial", SANS},
    {"Helvetica", SANS},
    {"Tahoma", SANS},
    {"Verdana", SANS},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", SERIF},
    {"Times", SERIF},
    {"MS Serif", SERIF},
    {"Courier New", MONO},
    {"Courier", MONO},
    {"Lucida Console", MONO},
    {"Fixedsys", MONO},
}};

// Compares byte by byte through tolower; the cast to unsigned char keeps bytes above 127 a valid
// argument, and "ARIAL" matches "Arial".
bool SameFace(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The family bits of the pitch-and-family byte.
constexpr std::uint8_t FF_ROMAN = 0x10;
constexpr std::uint8_t FF_MODERN = 0x30;
constexpr std::uint8_t FIXED_PITCH = 0x01;

} // namespace

std::string MappedFamily(const LOGFONTA& font) {
    // Checked before the face, so an "Arial" of the symbol character set still gets the symbol
    // font.
    if (font.lfCharSet == SYMBOL_CHARSET) {
        return std::string(SYMBOL);
    }
    const std::string_view face = FaceName(font);
    for (const auto& [classic, installed] : CLASSIC_FACES) {
        if (SameFace(face, classic)) {
            return std::string(installed);
        }
    }
    if (!face.empty()) {
        return std::string(face);
    }
    // Example: 0x31 and 0x01 give mono, 0x12 (roman, variable pitch) gives serif, and 0x00 gives
    // sans.
    const std::uint8_t family = font.lfPitchAndFamily & 0xF0;
    if (family == FF_MODERN || (font.lfPitchAndFamily & 0x03) == FIXED_PITCH) {
        return std::string(MONO);
    }
    if (family == FF_ROMAN) {
        return std::string(SERIF);
    }
    return std::string(SANS);
}

FontRequest FontRequestFromLogFont(const LOGFONTA& logFont) {
    FontRequest request;
    request.family = MappedFamily(logFont);
    request.height = logFont.lfHeight;
    // Zero or negative asks for the default 400; 700 stays, 1500 becomes 1000.
    request.weight = logFont.lfWeight <= 0 ? 400 : std::clamp(logFont.lfWeight, 1, 1000);
    request.italic = logFont.lfItalic != 0;
    request.underline = logFont.lfUnderline != 0;
    request.strikeOut = logFont.lfStrikeOut != 0;
    return request;
}

QFont FontFromLogFont(const LOGFONTA& logFont) {
    return MatchFont(FontRequestFromLogFont(logFont));
}

// The width is made non-negative and capped: -12 gives 12, and 5000 gives 2000.
TextFont TextFontFromLogFont(const LOGFONTA& logFont) {
    TextFont font;
    font.face = FontFromLogFont(logFont);
    // A width of 0 asks for the face's own; a negative one is taken by its
    // size, as the system does.
    font.averageWidth = static_cast<int>(
        std::min<std::int64_t>(std::abs(static_cast<std::int64_t>(logFont.lfWidth)), 2000));
    // The remainder keeps the sign: 3700 gives 100, and -4500 gives -900.
    font.escapement = logFont.lfEscapement % 3600;
    font.symbolCharacters = logFont.lfCharSet == SYMBOL_CHARSET;
    return font;
}
