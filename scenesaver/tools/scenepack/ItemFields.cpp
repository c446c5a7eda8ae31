/*
 * Describes, once, which stored fields each kind of scene item has and the manifest name of each,
 * so that a single FieldVisitor walk serves both the JSON reader and the JSON writer.
 * VisitItemFields finds the item's concrete type with dynamic_cast and hands each field to the
 * visitor in a fixed order. Placement, colour and font fields are grouped under nested objects.
 * Some fields are visited only when Reading() is true or their value is not the default, which
 * keeps the written manifest of a scene that uses none of them unchanged. UsesPhotoFormat applies
 * the same tests to decide whether an item needs the photo format.
 */
#include "ItemFields.h"

#include "scene/DrawItems.h"
#include "scene/FlowItems.h"
#include "scene/MediaActions.h"
#include "scene/MediaItem.h"
#include "scene/NoteItems.h"
#include "scene/PictureActions.h"
#include "scene/PictureItem.h"

// The position of each name is its kind number. The reader passes the matched position to
// CreateItem and the writer indexes this array by m_kind, so the entries must stay in kind-number
// order.
const std::array<const char*, SCENE_ITEM_KIND_COUNT> KIND_NAMES = {
    "picture",  "show", "move",  "hide", "pause", "background", "loop-start",
    "loop-end", "line", "media", "play", "stop",  "remark",     "link"};

namespace {

// Each table pairs a stored number with its manifest spelling. The reader accepts either the
// spelling or a plain number. The writer emits the spelling when the value is listed and the bare
// number otherwise, so a stored value outside a table still round-trips.
const EnumNames CONTENT_NAMES = {{contentImage, "image"}, {contentText, "text"}};
const EnumNames SOURCE_NAMES = {
    {sourceEmbedded, "embedded"}, {sourceDesktop, "desktop"}, {sourceWallpaper, "wallpaper"}};
const EnumNames MEDIA_NAMES = {{mediaWave, "wave"},
                               {mediaVideo, "video"},
                               {mediaMp3, "mp3"},
                               {mediaMp3AsRecorded, "mp3-as-recorded"}};
const EnumNames FIT_NAMES = {{fitNone, "none"}, {fitScreen, "screen"}};
const EnumNames MOTION_NAMES = {{motionNone, "none"}, {motionPanZoom, "pan-zoom"}};
const EnumNames ORDER_NAMES = {{orderOne, "one"},
                               {orderInTurn, "in-turn"},
                               {orderShuffled, "shuffled"},
                               {orderLiveFolder, "live-folder"}};

// True as soon as any photo-format placement field differs from its zero, none or empty value. For
// example, fit none, no transition, no motion and an empty effect set gives false.
bool UsesPhotoPlacement(const CPlacement& p) {
    return p.m_fit != fitNone || p.m_transitionMs != 0 || p.m_motion != motionNone ||
           p.m_motionMs != 0 || p.m_randomEffects != EffectSet{};
}

void VisitPlacement(CPlacement& p, FieldVisitor& v) {
    v.Nested("placement", [&p](FieldVisitor& f) {
        f.Point("start", p.m_start);
        f.Point("end", p.m_end);
        f.Point("step", p.m_step);
        f.Point("endBound", p.m_endBound);
        f.Modes("modes", p.m_mode);
        f.U32("xEndTest", p.m_xEndTest);
        f.U32("yEndTest", p.m_yEndTest);
        f.Flag("bothTests", p.m_bothTests);
        f.Flag("freeMotion", p.m_freeMotion);
        f.U32("motionSpeed", p.m_motionSpeed);
        f.U32("typewriterDelay", p.m_typewriterDelay);
        f.Flag("horizontal", p.m_horizontal);
        f.Flag("typewriter", p.m_typewriter);
        f.Flag("restoreFromBackdrop", p.m_restoreFromBackdrop);
        f.Flag("keepBackground", p.m_keepBackground);
        f.U32("effect", p.m_effect);
        f.U32("effectSpeed", p.m_effectSpeed);
        // A reader always claims these keys. A writer emits them only when UsesPhotoPlacement is
        // true, so a placement that uses none of them is written without them.
        if (f.Reading() || UsesPhotoPlacement(p)) {
            f.Enum("fit", p.m_fit, FIT_NAMES);
            f.U32("transitionMs", p.m_transitionMs);
            f.Enum("motion", p.m_motion, MOTION_NAMES);
            f.U32("motionMs", p.m_motionMs);
            f.Effects("randomEffects", p.m_randomEffects);
        }
    });
}

void VisitColor(CColorSpec& c, FieldVisitor& v) {
    v.Nested("color", [&c](FieldVisitor& f) {
        f.Color("color", c.m_color);
        f.U32("rasterOperation", c.m_rasterOperation);
        f.Flag("random", c.m_random);
        f.Flag("useScreenColor", c.m_useScreenColor);
    });
}

// Covers the numeric LOGFONTA members one by one; the fixed-size face-name buffer goes through
// Face, which each visitor handles itself.
void VisitFont(LOGFONTA& font, FieldVisitor& v) {
    v.Nested("font", [&font](FieldVisitor& f) {
        f.I32("height", font.lfHeight);
        f.I32("width", font.lfWidth);
        f.I32("escapement", font.lfEscapement);
        f.I32("orientation", font.lfOrientation);
        f.I32("weight", font.lfWeight);
        f.Byte("italic", font.lfItalic);
        f.Byte("underline", font.lfUnderline);
        f.Byte("strikeOut", font.lfStrikeOut);
        f.Byte("charSet", font.lfCharSet);
        f.Byte("outPrecision", font.lfOutPrecision);
        f.Byte("clipPrecision", font.lfClipPrecision);
        f.Byte("quality", font.lfQuality);
        f.Byte("pitchAndFamily", font.lfPitchAndFamily);
        f.Face("face", font);
    });
}

// "content" is visited first because IsText depends on it. While reading, the manifest's content
// therefore decides whether the text, colour and font keys or the "name" key get claimed, and a
// key from the other branch is left unclaimed.
void VisitPicture(CPictureItem& picture, FieldVisitor& v) {
    v.Enum("content", picture.m_contentKind, CONTENT_NAMES);
    v.Flag("opaque", picture.m_opaque);
    v.Enum("source", picture.m_source, SOURCE_NAMES);
    if (picture.IsText()) {
        v.Color("textColor", picture.m_textColor);
        v.Color("backgroundColor", picture.m_backgroundColor);
        v.Text("text", picture.m_text);
        VisitFont(picture.m_font, v);
    } else {
        v.Text("name", picture.m_fileName);
    }
    // Written only when non-empty, because a caption alone makes the item need the photo format.
    if (v.Reading() || !picture.m_caption.empty()) {
        v.Utf8("caption", picture.m_caption);
    }
}

} // namespace

// The first dynamic_cast that matches decides which fields follow the three common ones. An item
// matching no branch gets only those three.
void VisitItemFields(CSceneItem& item, FieldVisitor& v) {
    v.Text("label", item.m_label.m_text);
    v.U32("reserved", item.m_reserved);
    v.Flag("disabled", item.m_disabled);
    if (auto* picture = dynamic_cast<CPictureItem*>(&item)) {
        VisitPicture(*picture, v);
    } else if (auto* action = dynamic_cast<CPictureActionItem*>(&item)) {
        VisitPlacement(action->m_placement, v);
        VisitColor(action->m_color, v);
        // On reading, this Enum sets m_order before the test below, so the manifest's own "order"
        // decides whether "liveFolder" is claimed.
        if (v.Reading() || action->m_order != orderOne) {
            v.Enum("order", action->m_order, ORDER_NAMES);
        }
        if (action->m_order == orderLiveFolder) {
            v.Nested("liveFolder", [&live = action->m_live](FieldVisitor& folder) {
                folder.Utf8("path", live.folder);
                folder.Flag("recursive", live.recursive);
                folder.U32("captions", live.captions);
                folder.U32("largestWidth", live.largestWidth);
                folder.U32("largestHeight", live.largestHeight);
            });
        }
    } else if (auto* pause = dynamic_cast<CPauseItem*>(&item)) {
        v.U32("milliseconds", pause->m_duration.m_milliseconds);
        v.Flag("random", pause->m_duration.m_random);
    } else if (auto* background = dynamic_cast<CBackgroundItem*>(&item)) {
        VisitColor(background->m_color, v);
    } else if (auto* loopEnd = dynamic_cast<CLoopEndItem*>(&item)) {
        v.U32("repeat", loopEnd->m_repeat.m_repeatCount);
        v.Flag("forever", loopEnd->m_repeat.m_forever);
    } else if (auto* line = dynamic_cast<CLineItem*>(&item)) {
        VisitPlacement(line->m_placement, v);
        VisitColor(line->m_color, v);
        v.U32("penStyle", line->m_penStyle);
        v.U32("penWidth", line->m_penWidth);
    } else if (auto* media = dynamic_cast<CMediaItem*>(&item)) {
        v.Enum("type", media->m_mediaType, MEDIA_NAMES);
        v.Text("name", media->m_fileName);
    } else if (auto* play = dynamic_cast<CPlayMediaItem*>(&item)) {
        v.U32("repeat", play->m_play.m_repeatCount);
        v.Flag("forever", play->m_play.m_forever);
        v.Flag("wait", play->m_play.m_wait);
        v.Flag("loop", play->m_play.m_loop);
        v.Point("videoPosition", play->m_play.m_videoPosition);
    } else if (auto* remark = dynamic_cast<CRemarkItem*>(&item)) {
        v.Text("text", remark->m_text);
    } else if (auto* link = dynamic_cast<CLinkItem*>(&item)) {
        v.Flag("clear", link->m_clear);
        v.I32("triggerKey", link->m_triggerKey);
        v.Text("link", link->m_link);
    }
}

// Applies the same conditions under which the writer emits the optional fields: a caption, a
// non-single order or photo placement fields. It also returns true for the mp3-as-recorded media
// type. Every other item gives false.
bool UsesPhotoFormat(const CSceneItem& item) {
    if (const auto* picture = dynamic_cast<const CPictureItem*>(&item)) {
        return !picture->m_caption.empty();
    }
    if (const auto* action = dynamic_cast<const CPictureActionItem*>(&item)) {
        return action->m_order != orderOne || UsesPhotoPlacement(action->m_placement);
    }
    if (const auto* line = dynamic_cast<const CLineItem*>(&item)) {
        return UsesPhotoPlacement(line->m_placement);
    }
    if (const auto* media = dynamic_cast<const CMediaItem*>(&item)) {
        return media->m_mediaType == mediaMp3AsRecorded;
    }
    return false;
}
