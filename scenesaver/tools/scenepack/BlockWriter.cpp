/*
 * Serialises a scene's item list into one block: a reserved word, the signature, a format version,
 * the item count, each item's common head and kind-specific body, then the users of each picture
 * and media item. WriteBody dispatches on m_kind to the small writers for placements, colours,
 * pictures and media. The photo flag is computed once per block and decides whether the photo-only
 * fields are written at all. While the items are written, ResourcesOf collects the resource
 * pointers each action holds; they key the users map that the closing loop reads. In memory, room
 * for the whole block is reserved up front from the embedded sizes.
 */
#include "BlockWriter.h"

#include "ByteWriter.h"
#include "ItemFields.h"
#include "scene/DrawItems.h"
#include "scene/FlowItems.h"
#include "scene/MediaActions.h"
#include "scene/MediaItem.h"
#include "scene/NoteItems.h"
#include "scene/PictureActions.h"
#include "scene/PictureItem.h"
#include "scene/SceneBlock.h"

#include <algorithm>
#include <map>

namespace {

// Version written when no item needs the photo format; otherwise SCENE_FORMAT_PHOTOS is written in
// its place.
constexpr float FORMAT_VERSION = 4.0F;

// The order of the writes is the stored layout. Each m_mode entry becomes one word. With photo
// false, the trailing fit, transition, motion and random-effect words are left out entirely, so
// the classic layout is unchanged.
void WritePlacement(ByteWriter& out, const CPlacement& p, bool photo) {
    for (std::uint32_t mode : p.m_mode) {
        out.U32(mode);
    }
    out.Point(p.m_start);
    out.Point(p.m_end);
    out.Point(p.m_step);
    out.Flag(p.m_horizontal);
    out.U32(p.m_xEndTest);
    out.Point(p.m_endBound);
    out.Flag(p.m_bothTests);
    out.U32(p.m_yEndTest);
    out.Flag(p.m_freeMotion);
    out.U32(p.m_motionSpeed);
    out.U32(p.m_typewriterDelay);
    out.Flag(p.m_typewriter);
    out.Flag(p.m_restoreFromBackdrop);
    out.Flag(p.m_keepBackground);
    out.U32(p.m_effect);
    out.U32(p.m_effectSpeed);
    if (photo) {
        out.U32(p.m_fit);
        out.U32(p.m_transitionMs);
        out.U32(p.m_motion);
        out.U32(p.m_motionMs);
        for (std::uint32_t word : p.m_randomEffects) {
            out.U32(word);
        }
    }
}

void WriteColor(ByteWriter& out, const CColorSpec& c) {
    out.U32(c.m_color);
    out.U32(c.m_rasterOperation);
    out.Flag(c.m_random);
    out.Flag(c.m_useScreenColor);
}

// Text pictures store their colours, text and font, and stop there. Image pictures store the byte
// count, and only when it is nonzero the file name and the bytes. An empty image therefore writes
// just a zero count, with no file name.
void WritePictureBody(ByteWriter& out, const CPictureItem& picture) {
    out.U32(picture.m_contentKind);
    out.Flag(picture.m_opaque);
    out.U32(picture.m_source);
    if (picture.IsText()) {
        out.U32(picture.m_textColor);
        out.U32(picture.m_backgroundColor);
        out.ScrambledString(picture.m_text);
        out.ScrambledFont(picture.m_font);
        return;
    }
    out.U32(static_cast<std::uint32_t>(picture.m_imageBytes.size()));
    if (!picture.m_imageBytes.empty()) {
        out.ScrambledString(picture.m_fileName);
        out.ScrambledBytes(picture.m_imageBytes);
    }
}

void WritePicture(ByteWriter& out, const CPictureItem& picture, bool photo) {
    WritePictureBody(out, picture);
    if (photo) {
        out.ScrambledString(picture.m_caption);
    }
}

// Same shape as an image picture: the byte count always, then the name, the media type and the
// bytes only when there are bytes.
void WriteMedia(ByteWriter& out, const CMediaItem& media) {
    out.U32(static_cast<std::uint32_t>(media.m_mediaBytes.size()));
    if (!media.m_mediaBytes.empty()) {
        out.ScrambledString(media.m_fileName);
        out.U32(media.m_mediaType);
        out.ScrambledBytes(media.m_mediaBytes);
    }
}

// Writes only what follows the common head that WriteSceneBlock has written. Each static_cast
// relies on m_kind matching the item's dynamic type. Kinds not listed add nothing beyond the head.
void WriteBody(ByteWriter& out, const CSceneItem& item, bool photo) {
    switch (item.m_kind) {
    case kindPicture:
        WritePicture(out, static_cast<const CPictureItem&>(item), photo);
        break;
    case kindShowPicture:
    case kindMovePicture:
    case kindHidePicture: {
        const auto& action = static_cast<const CPictureActionItem&>(item);
        WritePlacement(out, action.m_placement, photo);
        WriteColor(out, action.m_color);
        if (photo) {
            out.U32(action.m_order);
        }
        // The live-folder fields depend on m_order, which is itself written only in the photo
        // format, so both tests are needed.
        if (photo && action.m_order == orderLiveFolder) {
            out.ScrambledString(action.m_live.folder);
            out.Flag(action.m_live.recursive);
            out.U32(action.m_live.captions);
            out.U32(action.m_live.largestWidth);
            out.U32(action.m_live.largestHeight);
        }
        break;
    }
    case kindPause: {
        const auto& pause = static_cast<const CPauseItem&>(item);
        out.U32(pause.m_duration.m_milliseconds);
        out.Flag(pause.m_duration.m_random);
        break;
    }
    case kindBackground:
        WriteColor(out, static_cast<const CBackgroundItem&>(item).m_color);
        break;
    case kindLoopEnd: {
        const auto& loopEnd = static_cast<const CLoopEndItem&>(item);
        out.U32(loopEnd.m_repeat.m_repeatCount);
        out.Flag(loopEnd.m_repeat.m_forever);
        break;
    }
    case kindLine: {
        const auto& line = static_cast<const CLineItem&>(item);
        WriteColor(out, line.m_color);
        WritePlacement(out, line.m_placement, photo);
        out.U32(line.m_penStyle);
        out.U32(line.m_penWidth);
        break;
    }
    case kindMedia:
        WriteMedia(out, static_cast<const CMediaItem&>(item));
        break;
    case kindPlayMedia: {
        const auto& play = static_cast<const CPlayMediaItem&>(item).m_play;
        out.U32(play.m_repeatCount);
        out.Flag(play.m_forever);
        out.Flag(play.m_wait);
        out.Flag(play.m_loop);
        out.Point(play.m_videoPosition);
        break;
    }
    case kindRemark:
        out.ScrambledString(static_cast<const CRemarkItem&>(item).m_text);
        break;
    case kindLink: {
        const auto& link = static_cast<const CLinkItem&>(item);
        out.Flag(link.m_clear);
        out.I32(link.m_triggerKey);
        out.ScrambledString(link.m_link);
        break;
    }
    default: // loop start, stop media: the head is all
        break;
    }
}

// The resources an action uses: one, none, or a show's set of pictures.
std::vector<const CSceneItem*> ResourcesOf(const CSceneItem& item) {
    // A picture action with a nonempty m_pictures reports that list and ignores m_picture; the
    // single pointer counts only when the list is empty. Null pointers give an empty result, so an
    // action without a resource adds no user.
    if (const auto* action = dynamic_cast<const CPictureActionItem*>(&item)) {
        if (!action->m_pictures.empty()) {
            return {action->m_pictures.begin(), action->m_pictures.end()};
        }
        if (action->m_picture != nullptr) {
            return {action->m_picture};
        }
    }
    if (const auto* action = dynamic_cast<const CMediaActionItem*>(&item)) {
        if (action->m_media != nullptr) {
            return {action->m_media};
        }
    }
    return {};
}

} // namespace

namespace {
// What the embedded files of the items take: nearly all of a block.
std::uint64_t EmbeddedSize(const CScene::ItemList& items) {
    // Sums only picture and media payloads; other kinds add nothing. Example: two photos of
    // 3,000,000 bytes and a sound of 1,000,000 bytes give 7,000,000.
    std::uint64_t size = 0;
    for (const auto& item : items) {
        if (item->m_kind == kindPicture) {
            size += static_cast<const CPictureItem&>(*item).m_imageBytes.size();
        } else if (item->m_kind == kindMedia) {
            size += static_cast<const CMediaItem&>(*item).m_mediaBytes.size();
        }
    }
    return size;
}

// Room for an item's fields besides its embedded file, for most items.
constexpr std::uint64_t ITEM_FIELDS_ROOM = 512;
} // namespace

// Builds into a fresh in-memory writer, which has no sink so the reserve below applies, then hands
// back its buffer.
std::vector<std::uint8_t> WriteSceneBlock(const CScene::ItemList& items, std::uint32_t reserved) {
    ByteWriter out;
    WriteSceneBlock(out, items, reserved);
    return std::move(out.bytes);
}

void WriteSceneBlock(ByteWriter& out, const CScene::ItemList& items, std::uint32_t reserved) {
    // In memory, room for the whole block at once: a buffer grown step by
    // step would copy every photo again at each step.
    if (!out.Streams()) {
        // The estimate is the embedded bytes plus 512 per item. For 10 items carrying 7,000,000
        // embedded bytes, that is 7,005,120 bytes beyond what the buffer already held. Items whose
        // fields exceed 512 bytes only make the vector grow later. A streaming writer skips this
        // step because its buffer is flushed in chunks.
        out.bytes.reserve(
            out.bytes.size() +
            static_cast<std::size_t>(EmbeddedSize(items) + ITEM_FIELDS_ROOM * items.size()));
    }
    out.U32(reserved);
    out.String(std::string(SCENE_SIGNATURE));
    // Scenes that use nothing of the photo format keep the classic one, so
    // that every older manifest gives the same bytes as before.
    const bool photo = std::any_of(items.begin(), items.end(),
                                   [](const auto& item) { return UsesPhotoFormat(*item); });
    // The version tells a reader which layout follows. Because photo is decided once, every item
    // in the block uses the same layout.
    out.F32(photo ? SCENE_FORMAT_PHOTOS : FORMAT_VERSION);
    out.I32(static_cast<std::int32_t>(items.size()));
    // Keyed by resource pointer. Each list gets item indices in ascending order because items are
    // visited in order. An action naming the same resource twice in m_pictures adds its index
    // twice.
    std::map<const CSceneItem*, std::vector<std::uint32_t>> users;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CSceneItem& item = *items[i];
        // Common head of every item: kind, label, reserved word and disabled flag. WriteBody then
        // adds the kind's own fields.
        out.U32(item.m_kind);
        out.ScrambledString(item.m_label.m_text);
        out.U32(item.m_reserved);
        out.Flag(item.m_disabled);
        WriteBody(out, item, photo);
        for (const CSceneItem* resource : ResourcesOf(item)) {
            users[resource].push_back(static_cast<std::uint32_t>(i));
        }
    }
    // This second pass runs after all items are written, so the lists are complete. It writes one
    // entry per picture or media item, in item order: a count, then the indices. operator[]
    // creates an empty list for a resource nobody uses, which writes a count of zero. Users of
    // resources that are not in items stay in the map but are never written.
    for (const auto& item : items) {
        if (item->m_kind != kindPicture && item->m_kind != kindMedia) {
            continue;
        }
        const std::vector<std::uint32_t>& list = users[item.get()];
        out.I32(static_cast<std::int32_t>(list.size()));
        for (std::uint32_t index : list) {
            out.U32(index);
        }
    }
}
