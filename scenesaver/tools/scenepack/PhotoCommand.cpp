/*
 * Parses the photo command's arguments into PhotoOptions and packs a photo saver from them.
 * PackPhotos first runs Refusal, then either builds a live saver that holds no photo and reads its
 * folder when it runs, or collects the photo files, reads the music and converts the photos on
 * every core into a spool beside the output. It then maps that spool back and builds one scene:
 * black background, optional looping music, one picture item per usable photo, and a loop that
 * shows the next photo forever. WriteSaver streams the result, letSpoolGo drops spool pages as
 * photos land, and InstallIfAsked runs last because it installs the written file.
 */
#include "PhotoCommand.h"

#include "HackInstall.h"
#include "MusicImport.h"
#include "Packing.h"
#include "ProgressLine.h"
#include "photos/LibraryMessages.h"
#include "photos/PhotoCaption.h"
#include "photos/PhotoFolder.h"
#include "photos/PhotoImport.h"
#include "platform/SpoolFile.h"
#include "platform/TextCodec.h"
#include "scene/DrawItems.h"
#include "scene/FlowItems.h"
#include "scene/MediaActions.h"
#include "scene/MediaItem.h"
#include "scene/PictureActions.h"
#include "scene/PictureItem.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

// The transitions that suit photos: dissolves, slides, uncovers, wipes,
// pushes, the fade in and the colour morph; no patterns or staircases.
constexpr unsigned GENTLE_EFFECTS[] = {4,  5,  6,  21, 22, 23, 24, 29, 30, 31,
                                       32, 37, 38, 39, 40, 41, 42, 43, 44, 66};

// Limits that keep a saver sensible.
constexpr double LONGEST_SECONDS = 3600.0;
constexpr double LONGEST_TRANSITION = 60.0;

// The whole text must be one number: "2.5" gives 2.5, but "2.5s", "2.5 " or "" fail because the
// stream is not at its end. Infinite values and values outside [low, high] fail too; out is left
// untouched on any failure.
bool ParseNumber(const std::string& text, double low, double high, double& out) {
    std::istringstream in(text);
    double value = 0;
    if (!(in >> value) || !in.eof() || !std::isfinite(value) || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// Splits at the first 'x', so "1920x1080" gives 1920 by 1080, while "1920X1080", "12x34x5" and
// "1920.5x1080" are refused. Both sides must be whole numbers within the photo side limits.
bool ParseSize(const std::string& text, QSize& out) {
    const auto x = text.find('x');
    double width = 0;
    double height = 0;
    if (x == std::string::npos ||
        !ParseNumber(text.substr(0, x), SMALLEST_PHOTO_SIDE, LARGEST_PHOTO_SIDE, width) ||
        !ParseNumber(text.substr(x + 1), SMALLEST_PHOTO_SIDE, LARGEST_PHOTO_SIDE, height) ||
        width != std::floor(width) || height != std::floor(height)) {
        return false;
    }
    out = QSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

// Exact, case-sensitive match against the listed choices.
bool OneOf(const std::string& value, std::initializer_list<const char*> choices) {
    return std::any_of(choices.begin(), choices.end(),
                       [&](const char* choice) { return value == choice; });
}

// Every photo file named or inside the folders, each folder's in name order.
std::vector<std::string> CollectPhotos(const PhotoOptions& options,
                                       std::vector<std::string>& missing,
                                       std::vector<std::string>& loops) {
    // Inputs keep the order they were given in. A plain file is taken whatever its suffix,
    // anything neither file nor folder goes to missing, and folder links that lead back are
    // gathered in loops to be reported, not followed.
    std::vector<std::string> files;
    for (const std::string& input : options.inputs) {
        const QFileInfo info(QString::fromStdString(input));
        if (info.isFile()) {
            files.push_back(info.filePath().toStdString());
            continue;
        }
        if (!info.isDir()) {
            missing.push_back(input);
            continue;
        }
        PhotoFolderContents found =
            CollectPhotoFolder(info.filePath().toStdString(), options.recursive);
        files.insert(files.end(), found.photos.begin(), found.photos.end());
        loops.insert(loops.end(), found.loops.begin(), found.loops.end());
    }
    return files;
}

// Where a converted photo lies in the spool.
struct Spooled {
    // Offset as returned by the spool's Append; size is the photo's converted byte count.
    std::uint64_t offset = 0;
    std::size_t size = 0;
};

// Converts on every core; the photos keep their order. Each converted photo
// goes to the spool as soon as it is made, so that memory holds only the
// photos being converted, not a library's worth; one the spool cannot take
// stays in memory.
std::vector<ImportedPhoto> ImportAll(const std::vector<std::string>& files, QSize largest,
                                     CSpoolFile* spool,
                                     std::vector<std::optional<Spooled>>& spooled) {
    // Results are written by file index, not by finishing order, which is how the photos keep
    // their order across workers.
    std::vector<ImportedPhoto> photos(files.size());
    spooled.assign(files.size(), std::nullopt);
    CProgressLine progress(files.size());
    std::atomic<std::size_t> next{0};
    // At least one worker even when hardware_concurrency reports 0, and never more than there are
    // files; with no files the one worker finds nothing to do.
    const unsigned workers = std::max(1U, std::min<unsigned>(std::thread::hardware_concurrency(),
                                                             static_cast<unsigned>(files.size())));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            // The atomic post-increment hands each index to exactly one worker.
            for (std::size_t i = next++; i < files.size(); i = next++) {
                ImportedPhoto photo = ImportPhoto(files[i], largest);
                // Only converted photos without an error are spooled; if Append gives no offset,
                // the bytes simply stay in memory.
                if (spool != nullptr && photo.converted && photo.error.empty()) {
                    if (const auto offset = spool->Append(photo.bytes)) {
                        spooled[i] = Spooled{*offset, photo.bytes.size()};
                        // Emptying the bytes is what frees the memory once the spool holds them.
                        photo.bytes = CEmbeddedBytes();
                    }
                }
                photos[i] = std::move(photo);
                progress.Done();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return photos;
}

// The spooled photos' bytes, read back from the spool as they are written
// into the saver; false, with why, when the spool cannot be read.
bool TakeBackSpooled(std::vector<ImportedPhoto>& photos,
                     const std::vector<std::optional<Spooled>>& spooled, CSpoolFile& spool,
                     std::shared_ptr<CMappedFile>& mapped, std::string& why) {
    // With nothing spooled no mapping is made and mapped stays null.
    if (std::none_of(spooled.begin(), spooled.end(), [](const auto& s) { return s.has_value(); })) {
        return true;
    }
    // The spool is mapped once; every spooled photo becomes a view into it that also holds the
    // shared mapping.
    mapped = spool.Map(why);
    if (!mapped) {
        return false;
    }
    for (std::size_t i = 0; i < photos.size(); ++i) {
        if (spooled[i]) {
            photos[i].bytes = CEmbeddedBytes::Kept(
                mapped->Bytes().subspan(static_cast<std::size_t>(spooled[i]->offset),
                                        spooled[i]->size),
                mapped);
        }
    }
    return true;
}

// What the libraries said while the photos were read, now that the
// progress line is done: each message under the photo it is about.
void SayLibraryMessages(const std::vector<ImportedPhoto>& photos) {
    // Per-photo messages come first, in photo order, then those no photo scope caught.
    for (const ImportedPhoto& photo : photos) {
        for (const std::string& message : photo.libraryMessages) {
            std::cerr << "scenepack: " << photo.path << ": " << message << "\n";
        }
    }
    for (const std::string& message : TakeUnscopedLibraryMessages()) {
        std::cerr << "scenepack: " << message << "\n";
    }
}

// The kind must match Item: the cast is a static_cast and is not checked.
template <class Item>
Item& Add(CScene& factory, CScene::ItemList& items, std::uint32_t kind, const std::string& label) {
    items.push_back(factory.CreateItem(kind));
    items.back()->m_label.m_text = label;
    return static_cast<Item&>(*items.back());
}

} // namespace

// "all" gives every transition from FIRST_EFFECT to LAST_EFFECT and "gentle" the fixed list.
// Anything else is a comma list of numbers and ranges, e.g. "4,21-23,4" gives 4, 21, 22, 23:
// duplicates are dropped and first-seen order is kept. An empty result always comes with an error.
std::vector<unsigned> ParseEffects(const std::string& value, std::string& error) {
    std::vector<unsigned> effects;
    if (value == "all") {
        for (unsigned effect = FIRST_EFFECT; effect <= LAST_EFFECT; ++effect) {
            effects.push_back(effect);
        }
        return effects;
    }
    if (value == "gentle") {
        return {std::begin(GENTLE_EFFECTS), std::end(GENTLE_EFFECTS)};
    }
    std::istringstream in(value);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto dash = part.find('-');
        double first = 0;
        double last = 0;
        // For a single number, the comma expression copies first into last so that one path
        // handles both forms.
        const bool ok =
            dash == std::string::npos
                ? ParseNumber(part, FIRST_EFFECT, LAST_EFFECT, first) && (last = first, true)
                : ParseNumber(part.substr(0, dash), FIRST_EFFECT, LAST_EFFECT, first) &&
                      ParseNumber(part.substr(dash + 1), FIRST_EFFECT, LAST_EFFECT, last);
        // Only whole numbers and ascending ranges pass; "24-21" or "4.5" is refused, as is an
        // empty part such as the one in ",4".
        if (!ok || first != std::floor(first) || last != std::floor(last) || last < first) {
            error = "--effects: \"" + part + "\" is not a transition from " +
                    std::to_string(FIRST_EFFECT) + " to " + std::to_string(LAST_EFFECT) +
                    " or a range of them";
            return {};
        }
        for (auto effect = static_cast<unsigned>(first); effect <= static_cast<unsigned>(last);
             ++effect) {
            if (std::find(effects.begin(), effects.end(), effect) == effects.end()) {
                effects.push_back(effect);
            }
        }
    }
    // Reached with an empty list when value is empty, since getline then yields no part.
    if (effects.empty()) {
        error = "--effects names no transition";
    }
    return effects;
}

bool ParsePhotoOptions(const std::vector<std::string>& args, PhotoOptions& options,
                       std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Taken before value() moves i, and tested before any option that takes a value, so an
        // unrecognised option in last place is reported as needing a value.
        const bool valued = i + 1 < args.size();
        // Advancing i here makes the loop skip the argument just used as a value.
        const auto value = [&]() -> const std::string& { return args[++i]; };
        const auto bad = [&](const std::string& why) {
            error = arg + ": " + why;
            return false;
        };
        if (arg == "--recursive") {
            options.recursive = true;
        } else if (arg == "--live") {
            options.live = true;
        } else if (arg == "--force") {
            options.force = true;
        } else if (!arg.starts_with("-") || arg == "-") {
            options.inputs.push_back(arg);
        } else if (!valued) {
            return bad("needs a value");
        } else if (arg == "-o") {
            options.output = value();
        } else if (arg == "--player") {
            options.player = value();
        } else if (arg == "--install") {
            options.installName = value();
        } else if (arg == "--label") {
            options.label = value();
        } else if (arg == "--seconds") {
            if (!ParseNumber(value(), 1, LONGEST_SECONDS, options.seconds)) {
                return bad("must be a number of seconds from 1 to 3600");
            }
        } else if (arg == "--transition") {
            if (!ParseNumber(value(), 0, LONGEST_TRANSITION, options.transition)) {
                return bad("must be a number of seconds from 0 to 60");
            }
        } else if (arg == "--effects") {
            options.effects = value();
            // Parsed only to refuse a bad list early; the text is kept and parsed again when the
            // scene is built.
            if (ParseEffects(options.effects, error).empty()) {
                return false;
            }
        } else if (arg == "--order") {
            options.order = value();
            if (!OneOf(options.order, {"shuffle", "name", "date"})) {
                return bad("must be shuffle, name or date");
            }
        } else if (arg == "--motion") {
            options.motion = value();
            if (!OneOf(options.motion, {"pan-zoom", "none"})) {
                return bad("must be pan-zoom or none");
            }
        } else if (arg == "--captions") {
            if (!ParseCaptionKind(value(), options.captions)) {
                return bad("must be none, name, date or name+date");
            }
        } else if (arg == "--music") {
            options.music = value();
        } else if (arg == "--max-size") {
            if (!ParseSize(value(), options.largest)) {
                return bad("must be WIDTHxHEIGHT, each from 16 to 16384");
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // These checks run after the loop, so they hold whatever order the arguments came in.
    if (options.inputs.empty()) {
        error = "no folder or photo given";
        return false;
    }
    if (options.output.empty()) {
        error = "no saver given (-o SAVER)";
        return false;
    }
    if (options.live && options.inputs.size() != 1) {
        error = "--live takes one folder";
        return false;
    }
    // A live saver accepts only the shuffle order.
    if (options.live && options.order != "shuffle") {
        error =
            "--live shows a folder shuffled: --order " + options.order + " needs the photos packed";
        return false;
    }
    return true;
}

namespace {

// The scene every photo saver plays: black, the music looping under it, and
// the show of the next photo, fitted, moving and brought in by a transition,
// for ever. Its pictures, or its folder, are the caller's to give the show.
CShowPictureItem& AddPhotoScene(CScene& factory, CScene::ItemList& items,
                                const PhotoOptions& options, std::vector<std::uint8_t> music,
                                const std::function<void(CScene::ItemList&)>& addPictures) {
    // Items go in this order: background, music and its play item, the pictures from addPictures,
    // loop start, show, loop end.
    auto& background = Add<CBackgroundItem>(factory, items, kindBackground, "Black");
    background.m_color.m_color = RGB(0, 0, 0);
    background.m_color.m_useScreenColor = FALSE;
    if (!music.empty()) {
        auto& song = Add<CMediaItem>(factory, items, kindMedia, "Music");
        song.m_mediaType = mediaMp3AsRecorded;
        song.m_fileName = "music.mp3";
        song.m_mediaBytes = std::move(music);
        auto& play = Add<CPlayMediaItem>(factory, items, kindPlayMedia, "Play the music");
        play.m_play.m_wait = FALSE;
        play.m_play.m_loop = TRUE;
        play.SetResource(song);
    }
    addPictures(items);
    Add<CLoopStartItem>(factory, items, kindLoopStart, "Again");
    auto& show = Add<CShowPictureItem>(factory, items, kindShowPicture, "Next photo");
    std::string error;
    // The error is not looked at here; an empty list adds no effect to the random set.
    const std::vector<unsigned> effects = ParseEffects(options.effects, error);
    CPlacement& placement = show.m_placement;
    placement.m_mode = {modeZero, modeZero, modeZero, modeZero};
    placement.m_effect = displayRandomEffect;
    placement.m_fit = fitScreen;
    // Seconds to milliseconds, rounded: 1.5 gives 1500. A zero transition switches the effect off
    // entirely.
    placement.m_transitionMs = static_cast<std::uint32_t>(std::lround(options.transition * 1000));
    if (placement.m_transitionMs == 0) {
        placement.m_effect = displayNormal;
    }
    for (unsigned effect : effects) {
        AddEffect(placement.m_randomEffects, effect);
    }
    placement.m_motion = options.motion == "pan-zoom" ? motionPanZoom : motionNone;
    // The motion spans each photo's showing time: 8 seconds gives 8000 ms.
    placement.m_motionMs = static_cast<std::uint32_t>(std::lround(options.seconds * 1000));
    show.m_color.m_useScreenColor = TRUE;
    auto& again = Add<CLoopEndItem>(factory, items, kindLoopEnd, "Forever");
    again.m_repeat.m_forever = TRUE;
    // Indices are set only once every item is in the list, each to its position.
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->m_index = static_cast<std::int32_t>(i);
    }
    return show;
}

// Everything that could refuse the saver, said before any photo is read: a
// slip of the keyboard costs no packing, and replaces nothing. 0 when
// nothing does, else the exit status.
int Refusal(const PhotoOptions& options) {
    // Status 1 when the output may not be replaced, 2 when the install name or label is refused.
    // The label falls back to the install name when none is given.
    std::string refused;
    if (!MayReplace(options.output, options.force, refused)) {
        std::cerr << "scenepack: " << refused << "\n";
        return 1;
    }
    if (!options.installName.empty() &&
        (!CheckHackName(options.installName, refused) ||
         !CheckHackLabel(options.label.empty() ? options.installName : options.label, refused))) {
        std::cerr << "scenepack: " << refused << "\n";
        return 2;
    }
    return 0;
}

// The music, said at once when it cannot be used rather than after every
// photo has been read.
bool ReadMusic(const PhotoOptions& options, std::vector<std::uint8_t>& music) {
    if (options.music.empty()) {
        return true;
    }
    std::string why;
    if (!ImportMusic(options.music, music, why)) {
        std::cerr << "scenepack: --music " << options.music << ": " << why << "\n";
        return false;
    }
    return true;
}

// Returns InstallHack's status, or 0 without --install; request.scene is the output path, so the
// saver must already be written.
int InstallIfAsked(const PhotoOptions& options) {
    if (options.installName.empty()) {
        return 0;
    }
    HackInstallRequest request;
    request.scene = options.output;
    request.name = options.installName;
    request.label = options.label;
    request.player = options.player;
    return InstallHack(request);
}

// Sizes are shown in mebibytes rounded to the nearest: 3,670,016 bytes is 3.5, which lround makes
// 4.
constexpr double BYTES_PER_MB = 1024.0 * 1024.0;

// A saver that holds no photo: it finds them in the folder whenever it runs.
int PackLiveFolder(const PhotoOptions& options) {
    // Refusal has already run in PackPhotos before this is called.
    const QFileInfo folder(QString::fromStdString(options.inputs.front()));
    if (!folder.isDir()) {
        std::cerr << "scenepack: " << options.inputs.front() << ": no such folder\n";
        return 1;
    }
    std::vector<std::uint8_t> music;
    if (!ReadMusic(options, music)) {
        return 1;
    }
    // Wherever the saver is started from, the same folder.
    const std::string path = folder.absoluteFilePath().toStdString();
    CScene factory;
    CScene::ItemList items;
    // The picture callback adds nothing: a live saver embeds no photo, only the folder and its
    // settings.
    CShowPictureItem& show =
        AddPhotoScene(factory, items, options, std::move(music), [](CScene::ItemList&) {});
    show.m_order = orderLiveFolder;
    show.m_live.folder = path;
    show.m_live.recursive = options.recursive ? TRUE : FALSE;
    show.m_live.captions = options.captions;
    show.m_live.largestWidth = static_cast<std::uint32_t>(options.largest.width());
    show.m_live.largestHeight = static_cast<std::uint32_t>(options.largest.height());
    std::string error;
    std::uint64_t saverSize = 0;
    if (!WriteSaver(options.output, items, 0, options.player, false, error, &saverSize)) {
        std::cerr << "scenepack: " << error << "\n";
        return 1;
    }
    std::cout << "scenepack: " << options.output << " shows the photos in " << path
              << (options.recursive ? " and its sub-folders" : "") << " as they are when it runs ("
              << static_cast<long>(std::lround(static_cast<double>(saverSize) / BYTES_PER_MB))
              << " MB); try it with: " << options.output << " /s\n";
    return InstallIfAsked(options);
}

} // namespace

int PackPhotos(const PhotoOptions& options) {
    // Checked before any photo or music is read, so a refused run reads and replaces nothing.
    if (const int refusal = Refusal(options); refusal != 0) {
        return refusal;
    }
    if (options.live) {
        return PackLiveFolder(options);
    }
    std::vector<std::string> missing;
    std::vector<std::string> loops;
    // Missing inputs and looping links are reported but do not stop the packing.
    const std::vector<std::string> files = CollectPhotos(options, missing, loops);
    for (const std::string& path : missing) {
        std::cerr << "scenepack: " << path << ": no such file or folder\n";
    }
    for (const std::string& path : loops) {
        std::cerr << "scenepack: " << path
                  << ": links back to a folder it lies in; not followed again\n";
    }
    std::vector<std::uint8_t> music;
    if (!ReadMusic(options, music)) {
        return 1;
    }
    // Beside the saver, where its bytes go anyway; without it, in memory.
    std::string spoolWhy;
    // When the spool cannot be created it is null, ImportAll keeps every photo in memory, and
    // spoolWhy goes unused.
    const std::unique_ptr<CSpoolFile> spool = CSpoolFile::Create(options.output, spoolWhy);
    std::vector<std::optional<Spooled>> spooled;
    std::vector<ImportedPhoto> photos = ImportAll(files, options.largest, spool.get(), spooled);
    std::shared_ptr<CMappedFile> spoolPages;
    // Fatal, because the spooled photos' bytes were already emptied in memory.
    if (spool && !TakeBackSpooled(photos, spooled, *spool, spoolPages, spoolWhy)) {
        std::cerr << "scenepack: " << spoolWhy << "\n";
        return 1;
    }
    SayLibraryMessages(photos);
    std::vector<ImportedPhoto> usable;
    std::vector<std::string> skipped;
    // Photos with an error are listed as skipped; the rest are moved into usable.
    for (ImportedPhoto& photo : photos) {
        if (!photo.error.empty()) {
            skipped.push_back(photo.path + " (" + photo.error + ")");
        } else {
            usable.push_back(std::move(photo));
        }
    }
    // Every file left out, with its reason, in one place.
    if (!skipped.empty()) {
        std::cerr << "scenepack: skipped " << skipped.size() << ": ";
        for (std::size_t i = 0; i < skipped.size(); ++i) {
            std::cerr << (i == 0 ? "" : ", ") << skipped[i];
        }
        std::cerr << "\n";
    }
    if (usable.empty()) {
        std::cerr << "scenepack: no photo could be read from the folders given\n";
        return 1;
    }
    // A stable sort keeps the collected order among photos with equal dates. The "name" and
    // "shuffle" orders keep the collected order too; shuffling is left to the show's order
    // setting.
    if (options.order == "date") {
        std::stable_sort(usable.begin(), usable.end(),
                         [](const auto& a, const auto& b) { return a.taken < b.taken; });
    }

    CScene factory;
    CScene::ItemList items;
    std::vector<CPictureItem*> pictures;
    CShowPictureItem& show =
        AddPhotoScene(factory, items, options, std::move(music), [&](CScene::ItemList& list) {
            for (ImportedPhoto& photo : usable) {
                // The converted name serves as both the item's label and its file name.
                const std::string name = ToWindows1252(QString::fromStdString(photo.name));
                auto& picture = Add<CPictureItem>(factory, list, kindPicture, name);
                picture.m_fileName = name;
                // The bytes are moved, and may be a view into the spool mapping rather than memory
                // of their own.
                picture.m_imageBytes = std::move(photo.bytes);
                picture.m_caption = PhotoCaption(photo, options.captions);
                // The list holds items through pointers, so these addresses stay valid as more
                // items are added.
                pictures.push_back(&picture);
            }
        });
    // Shuffled or in turn; date order has already been applied to the pictures' sequence.
    show.m_order = options.order == "shuffle" ? orderShuffled : orderInTurn;
    for (CPictureItem* picture : pictures) {
        show.SetResource(*picture);
    }

    std::string error;
    std::uint64_t saverSize = 0;
    // A photo once in the saver is read no more: its pages of the spool go.
    const ReadDone letSpoolGo = [&spoolPages](std::span<const std::uint8_t> part) {
        if (spoolPages) {
            spoolPages->DropUnchangedPages(part);
        }
    };
    // The same spool mapping is still alive here through spoolPages and the picture bytes, which
    // is what lets the write read each photo back.
    if (!WriteSaver(options.output, items, 0, options.player, false, error, &saverSize,
                    letSpoolGo)) {
        std::cerr << "scenepack: " << error << "\n";
        return 1;
    }
    // What came of it, and how to look at it, for a person packing by hand.
    std::cout << "scenepack: " << usable.size() << (usable.size() == 1 ? " photo" : " photos")
              << " in " << options.output << " ("
              << static_cast<long>(std::lround(static_cast<double>(saverSize) / BYTES_PER_MB))
              << " MB); try it with: " << options.output << " /s\n";
    return InstallIfAsked(options);
}
