// The builder's output, checked the way the game and its libraries read it.
#include "playfield_fixture.h"

#include "content/zorbo_content.h"
#include "core/game_state.h"
#include "core/program_directory.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/zorbo_objects.h"
#include "playfield/playfield_file.h"
#include "playfield/playfield_header.h"
#include "view/start_banner.h"

#include <allegro.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include <xmp.h>

namespace fs = std::filesystem;

namespace {
// Directory of the build's output, set at compile time by WINZORBO_BUILT_DATA; several tests read
// files from it beside the loaded datafile.
const fs::path built = WINZORBO_BUILT_DATA;

// Returns the whole file as bytes; a missing file gives an empty vector rather than an error, so
// callers catch it by comparing sizes or contents.
std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
}

// Loads a module image into a fresh libxmp context and requires four channels, at least one
// pattern and seven instruments. It then renders 60 frames at 22050 Hz and counts samples louder
// than 500 either way; more than 1000 of them means the tune is audible. The context is freed
// whether or not loading succeeded.
bool module_plays(const void* data, long size) {
    xmp_context context = xmp_create_context();
    bool ok = xmp_load_module_from_memory(context, const_cast<void*>(data), size) == 0;
    if (ok) {
        xmp_module_info info{};
        xmp_get_module_info(context, &info);
        ok = info.mod->chn == 4 && info.mod->pat > 0 && info.mod->ins >= 7 &&
             xmp_start_player(context, 22050, 0) == 0;
        // A few frames must produce sound, not silence.
        long loud = 0;
        for (int frame = 0; ok && frame < 60; ++frame) {
            xmp_frame_info frame_info{};
            xmp_play_frame(context);
            xmp_get_frame_info(context, &frame_info);
            const auto* samples = static_cast<const std::int16_t*>(frame_info.buffer);
            // buffer_size is in bytes and samples are 16-bit, hence the halving; every channel's
            // samples count alike.
            for (int i = 0; i < frame_info.buffer_size / 2; ++i) {
                loud += samples[i] > 500 || samples[i] < -500;
            }
        }
        ok = ok && loud > 1000;
        xmp_end_player(context);
        xmp_release_module(context);
    }
    xmp_free_context(context);
    return ok;
}

TEST(BuiltContent, ZorboDatMatchesTheManifest) {
    load_built_zorbo_data();
    const auto& manifest = zorbo_objects();
    for (int i = 0; i < zorbo_object_count; ++i) {
        // Each datafile entry carries a NAME property, and position i must hold the manifest's
        // i-th name, so index-based lookups land on the intended object.
        const char* name = get_datafile_property(&zorbo_data[i], DAT_ID('N', 'A', 'M', 'E'));
        EXPECT_STREQ(name, manifest[i].name.c_str()) << i;
    }
    // The entry one past the last object is the DAT_END terminator, so the datafile holds exactly
    // zorbo_object_count objects.
    EXPECT_EQ(zorbo_data[zorbo_object_count].type, DAT_END);
}

TEST(BuiltContent, SpritesUseOnlyInterfaceColours) {
    load_built_zorbo_data();
    for (int i = 0; i < zorbo_object_count; ++i) {
        if (zorbo_data[i].type != DAT_RLE_SPRITE) {
            continue;
        }
        auto* sprite = static_cast<RLE_SPRITE*>(zorbo_data[i].dat);
        BITMAP* canvas = create_bitmap(sprite->w, sprite->h);
        // Colour 0 is the transparent index that draw_rle_sprite skips, so afterwards only the
        // sprite's own pixels are non-zero.
        clear_to_color(canvas, 0);
        draw_rle_sprite(canvas, sprite, 0, 0);
        int drawn = 0;
        for (int y = 0; y < sprite->h; ++y) {
            for (int x = 0; x < sprite->w; ++x) {
                int colour = getpixel(canvas, x, y);
                // Besides transparent 0, only indices 224 to 255 are allowed; the ASSERT stops at
                // the first stray pixel, and an object with no drawn pixel fails as empty.
                ASSERT_TRUE(colour == 0 || colour >= 224) << "object " << i << " colour " << colour;
                drawn += colour != 0;
            }
        }
        EXPECT_GT(drawn, 0) << "object " << i << " is empty";
        destroy_bitmap(canvas);
    }
}

TEST(BuiltContent, FontCoversTheCodePage) {
    load_built_zorbo_data();
    // The current uformat is saved and restored at the end; U_ASCII makes each byte above 127 a
    // single character rather than part of a UTF-8 sequence.
    int format = get_uformat();
    set_uformat(U_ASCII);
    EXPECT_EQ(text_height(game_font), 16);
    // Bytes from the upper half of the code page, plus two plain ASCII characters; each must draw
    // more than four pixels of ink, so no glyph is missing or blank.
    for (const char* sample : {"\xe5", "\xe4", "\xf6", "\xc5", "\xc4", "\xd6", "\x80", "A", "~"}) {
        BITMAP* canvas = create_bitmap(40, 20);
        clear_to_color(canvas, 0);
        // Colour 254 with background -1 draws only the glyph's set pixels, so counting 254
        // measures ink alone.
        textout_ex(canvas, game_font, sample, 0, 0, 254, -1);
        int ink = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                ink += getpixel(canvas, x, y) == 254;
            }
        }
        EXPECT_GT(ink, 4) << static_cast<int>(static_cast<unsigned char>(sample[0]));
        destroy_bitmap(canvas);
    }
    // Appending a high byte must widen the text, so that byte has a real advance rather than being
    // dropped.
    EXPECT_GT(text_length(game_font, "Spelf\xe4lt"), text_length(game_font, "Spelf"));
    set_uformat(format);
}

TEST(BuiltContent, MusicModulesPlayInLibxmp) {
    load_built_zorbo_data();
    EXPECT_TRUE(module_plays(zorbo_data[obj_music_menu].dat, zorbo_data[obj_music_menu].size));
    EXPECT_TRUE(
        module_plays(zorbo_data[obj_music_credits].dat, zorbo_data[obj_music_credits].size));
}

// Seven consecutive objects starting at obj_sound, each expected to be a WAVE file with a 44-byte
// header.
TEST(BuiltContent, SoundsAreWaveFiles) {
    load_built_zorbo_data();
    for (int i = obj_sound; i < obj_sound + 7; ++i) {
        const auto* bytes = static_cast<const unsigned char*>(zorbo_data[i].dat);
        ASSERT_GT(zorbo_data[i].size, 44) << i;
        EXPECT_EQ(std::memcmp(bytes, "RIFF", 4), 0) << i;
        EXPECT_EQ(std::memcmp(bytes + 8, "WAVEfmt ", 8), 0) << i;
        // Reads the little-endian data chunk length at offset 40, widening the top byte to
        // unsigned before the 24-bit shift; header plus length must equal the object's size, so
        // nothing trails the samples.
        std::uint32_t data_size = bytes[40] | bytes[41] << 8 | bytes[42] << 16 |
                                  static_cast<std::uint32_t>(bytes[43]) << 24;
        EXPECT_EQ(data_size + 44, static_cast<std::uint32_t>(zorbo_data[i].size)) << i;
    }
}

TEST(BuiltContent, TextsHaveEveryLineAndArgument) {
    load_built_zorbo_data();
    auto file = read_bytes(built / "text.txt");
    // The copy inside Zorbo.dat must match text.txt byte for byte, so either source yields the
    // same lines.
    const DATAFILE& builtin = zorbo_data[obj_texts];
    ASSERT_EQ(file.size(), static_cast<std::size_t>(builtin.size));
    EXPECT_EQ(std::memcmp(file.data(), builtin.dat, file.size()), 0);
    TextTable table;
    fill_text_table(table, std::string(file.begin(), file.end()));
    // Ids with arguments and which, in order; all others have none.
    auto arguments = [](int id) -> std::vector<std::string> {
        if (id == text_player_pad)
            return {"%i", "%s"};
        if ((id >= 13 && id <= 16) || id == 21 || (id >= 23 && id <= 37) ||
            id == text_controls_player || (id >= text_player_keyboard && id <= text_player_hard) ||
            id == text_pad_unnamed)
            return {"%i"};
        if (id == 17 || id == 18 || id == 19 || id == 38 || id == text_capture_current ||
            (id >= text_alone_style && id <= text_alone_playfields) || id == text_screen ||
            id == text_scaling)
            return {"%s"};
        return {};
    };
    for (int id = 0; id < text_id_count; ++id) {
        for (int language = 0; language < 2; ++language) {
            // The table interleaves both languages, two entries per id: index 2 * id + language.
            const std::string& line = table.lines[2 * id + language];
            EXPECT_FALSE(line.empty()) << id;
            std::vector<std::string> found;
            for (std::size_t at = line.find('%'); at != std::string::npos;
                 at = line.find('%', at + 1)) {
                // Each '%' contributes itself and the character after it, so the conversions found
                // must equal the expected list in count and order.
                found.push_back(line.substr(at, 2));
            }
            std::vector<std::string> expected = arguments(id);
            EXPECT_EQ(found, expected) << id;
            // Room for the widest arguments inside the game's buffers.
            std::size_t limit = (id == 17 || id == 21) ? 255 : 79;
            std::size_t room = line.size();
            for (const std::string& argument : expected) {
                // Worst case: each %s counts as 25 characters and each %i as 1, less the two
                // characters of the conversion itself. A 60-character line with one %s gives 60 +
                // 25 - 2 = 83, over the limit of 79.
                room += (argument == "%s" ? 25 : 1) - argument.size();
            }
            EXPECT_LE(room, limit) << id;
        }
    }
    EXPECT_NE(std::string(file.begin(), file.end()).find("Spr\xe5k"), std::string::npos);
}

// The banner over a lone player's view has room for a line of 280 pixels in
// the game's font; a longer one spills over the view's edge.
TEST(BuiltContent, BannerLinesFitTheBannerInBothLanguages) {
    load_built_zorbo_data();
    TextTable table;
    auto file = read_bytes(built / "text.txt");
    fill_text_table(table, std::string(file.begin(), file.end()));
    FONT* font = zorbo_object<FONT>(obj_font);
    for (int id : {text_banner_you, text_banner_keys}) {
        for (int language = 0; language < 2; ++language) {
            const std::string& line = table.lines[2 * id + language];
            // Each banner line is measured in the game font for both languages against
            // start_banner_text_room.
            EXPECT_LE(text_length(font, line.c_str()), start_banner_text_room) << line;
        }
    }
}

TEST(BuiltContent, CreditsFollowTheirFormat) {
    load_built_zorbo_data();
    auto file = read_bytes(built / "credits.txt");
    const DATAFILE& builtin = zorbo_data[obj_credits];
    ASSERT_EQ(file.size(), static_cast<std::size_t>(builtin.size));
    LineCutter cutter(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    int headings = 0;
    bool ended = false;
    // Credits come in pairs of lines, Swedish then English, until a line starting with '&' ends
    // the list.
    while (!cutter.at_end()) {
        std::string swedish = cutter.next_line();
        if (!swedish.empty() && swedish[0] == '&') {
            ended = true;
            break;
        }
        std::string english = cutter.next_line();
        ASSERT_FALSE(swedish.empty());
        ASSERT_FALSE(english.empty());
        // Both lines of a pair must start with the same character, and a leading '-' marks a
        // heading.
        EXPECT_EQ(swedish[0], english[0]) << swedish;
        headings += swedish[0] == '-';
        EXPECT_LE(swedish.size(), 80u);
    }
    // Running out of lines before the '&' line fails, since the terminator is required.
    EXPECT_TRUE(ended);
    EXPECT_GE(headings, 2); // both walking figures appear
}

TEST(BuiltContent, MissingTextFileFallsBackToTheBuiltInCopy) {
    load_built_zorbo_data();
    // With no text.txt in the folder, load_texts must take its lines from Zorbo.dat, and text(1)
    // then follows settings.language with no reload.
    PlayfieldFolder folder; // no text.txt there
    load_texts();
    settings.language = language_english;
    EXPECT_EQ(text(1), "Play");
    settings.language = language_swedish;
    EXPECT_EQ(text(1), "Spela");
}

// Every .zrb in scn must have a readable header and pass both the layout check and the full check
// against its own datafile, whose first object must be a playable module.
TEST(BuiltContent, PlayfieldsLoadAndCoverEveryKindOfGame) {
    load_built_zorbo_data();
    int seasonal = 0, special = 0;
    std::set<int> base_counts;
    for (const auto& entry : fs::directory_iterator(built / "scn")) {
        if (entry.path().extension() != ".zrb") {
            continue;
        }
        auto bytes = read_bytes(entry.path());
        auto header = read_playfield_header(bytes.data(), bytes.size());
        ASSERT_TRUE(header) << entry.path();
        seasonal += header->seasonal;
        special += header->special;
        PlayfieldLayout layout;
        // A false result means the layout passed; it also fills in the datafile name used just
        // below.
        ASSERT_FALSE(check_playfield_layout(bytes.data(), bytes.size(), layout));
        DATAFILE* data = load_datafile((built / "scn" / (layout.datafile_name + ".dat")).c_str());
        ASSERT_NE(data, nullptr) << layout.datafile_name;
        EXPECT_EQ(data[0].type, DAT_DATA);
        EXPECT_TRUE(module_plays(data[0].dat, data[0].size)) << layout.datafile_name;
        TileSource tiles;
        int palette = -1;
        // Records where BAK, FAST and PAL sit and which entries are RLE sprites, which is what
        // check_playfield is given.
        for (int i = 0; data[i].type != DAT_END; ++i) {
            const char* name = get_datafile_property(&data[i], DAT_ID('N', 'A', 'M', 'E'));
            if (std::strcmp(name, "BAK") == 0)
                tiles.bak = i;
            if (std::strcmp(name, "FAST") == 0)
                tiles.fast = i;
            if (std::strcmp(name, "PAL") == 0)
                palette = i;
            tiles.is_sprite.push_back(data[i].type == DAT_RLE_SPRITE);
        }
        // Required order of the named objects: BAK, then FAST, then PAL.
        EXPECT_GT(tiles.fast, tiles.bak);
        EXPECT_GT(palette, tiles.fast);
        EXPECT_FALSE(check_playfield(bytes.data(), bytes.size(), tiles)) << entry.path();
        int bases = 0;
        // Counts base placements per playfield, and the distinct counts go into a set.
        walk_placements(bytes.data(), bytes.size(), layout,
                        [&](int code, int, int, int) { bases += code == place_base; });
        base_counts.insert(bases);
        unload_datafile(data);
    }
    EXPECT_GE(base_counts.size(), 3u); // shooting, two-base and central-flag games
    EXPECT_GE(seasonal, 1);
    EXPECT_GE(special, 1);
}

// Builds the content twice from the same sources into fresh temporary directories. Every file must
// match between the two runs and also match the tree's built copy. Both directories are removed
// afterwards.
TEST(BuiltContent, SameSourcesGiveTheSameBytes) {
    // mkdtemp replaces the trailing XXXXXX in place, so the names must be writable arrays, and
    // they hold the created paths afterwards.
    char first[] = "/tmp/winzorbo-build-a-XXXXXX";
    char second[] = "/tmp/winzorbo-build-b-XXXXXX";
    ASSERT_NE(mkdtemp(first), nullptr);
    ASSERT_NE(mkdtemp(second), nullptr);
    std::vector<std::string> problems;
    ASSERT_TRUE(build_content(WINZORBO_CONTENT_SOURCE, first, "", problems));
    ASSERT_TRUE(build_content(WINZORBO_CONTENT_SOURCE, second, "", problems));
    EXPECT_TRUE(problems.empty());
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(first)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        fs::path relative = fs::relative(entry.path(), first);
        EXPECT_EQ(read_bytes(entry.path()), read_bytes(fs::path(second) / relative)) << relative;
        // The build in the tree came from the same sources.
        EXPECT_EQ(read_bytes(entry.path()), read_bytes(built / relative)) << relative;
        ++files;
    }
    // Requires at least 13 files, so an empty or partial build cannot pass by comparing nothing.
    EXPECT_GE(files, 3 + 2 * 5);
    fs::remove_all(first);
    fs::remove_all(second);
}
} // namespace
