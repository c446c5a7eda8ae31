/*
 * Builds a scene from an archive and owns its items. A table with one prototype per item kind
 * makes each fresh item by cloning. ReadItems reads the items in order, ReadResourceUsers then
 * links every picture and medium to the items that use it, and Read numbers the items once all are
 * in. Load runs Prepare only after a full read, and AddItem appends and numbers an item built in
 * code.
 */
#include "scene/Scene.h"

#include "platform/MappedFile.h"
#include "scene/Archive.h"
#include "scene/DrawItems.h"
#include "scene/FlowItems.h"
#include "scene/MediaActions.h"
#include "scene/MediaItem.h"
#include "scene/NoteItems.h"
#include "scene/PictureActions.h"
#include "scene/PictureItem.h"
#include "scene/ResourceUsers.h"

#include <algorithm>

// The table is indexed by the stored kind number, so its order must follow SceneItemKind, from
// picture at 0 to link at 13. The default text renderer calls the picture's own Render with
// default arguments.
CScene::CScene()
    : m_kindTable{std::make_unique<CPictureItem>(),     std::make_unique<CShowPictureItem>(),
                  std::make_unique<CMovePictureItem>(), std::make_unique<CHidePictureItem>(),
                  std::make_unique<CPauseItem>(),       std::make_unique<CBackgroundItem>(),
                  std::make_unique<CLoopStartItem>(),   std::make_unique<CLoopEndItem>(),
                  std::make_unique<CLineItem>(),        std::make_unique<CMediaItem>(),
                  std::make_unique<CPlayMediaItem>(),   std::make_unique<CStopMediaItem>(),
                  std::make_unique<CRemarkItem>(),      std::make_unique<CLinkItem>()},
      m_textRenderer([](CPictureItem& picture) { return picture.Render({}); }) {}

CScene::~CScene() = default;

void CScene::KeepBlock(std::unique_ptr<CMappedFile> block) {
    m_block = std::move(block);
}

std::unique_ptr<CSceneItem> CScene::CreateItem(std::uint32_t kind) {
    if (kind >= m_kindTable.size()) {
        return nullptr;
    }
    // The clone is a new item with the kind's defaults, tied to this scene.
    std::unique_ptr<CSceneItem> item = m_kindTable[kind]->Clone();
    item->m_scene = this;
    return item;
}

bool CScene::ReadItems(CArchive& ar) {
    std::int32_t count = 0;
    if (!ar.ReadI32(count, "item count")) {
        return false;
    }
    // Every item takes at least its kind and head, so a count the remaining
    // bytes cannot hold is not reserved for.
    constexpr std::uint64_t smallestItem = 4 + 1 + 4 + 4;
    // The 13 bytes are the kind plus the head. A count of 1,000,000 with 130 bytes left reserves
    // 10 entries, and a count of 0 or below reserves nothing and reads no items.
    m_items.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(count > 0 ? count : 0, ar.Remaining() / smallestItem)));
    for (std::int32_t i = 0; i < count; ++i) {
        ar.SetContext("item " + std::to_string(i));
        std::uint32_t kind = 0;
        if (!ar.ReadU32(kind, "item kind")) {
            return false;
        }
        std::unique_ptr<CSceneItem> item = CreateItem(kind);
        if (!item) {
            return ar.Fail("unknown item kind " + std::to_string(kind));
        }
        // Naming the item and its kind in the context makes an error inside the item's own read
        // point at that item.
        ar.SetContext("item " + std::to_string(i) + " (kind " + std::to_string(kind) + ")");
        if (!item->Read(ar)) {
            return false;
        }
        m_items.push_back(std::move(item));
    }
    return true;
}

// After the items, each picture and medium lists the items that use it.
bool CScene::ReadResourceUsers(CArchive& ar) {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CSceneItem& resource = *m_items[i];
        // Only pictures and media have a user list in the stream, so the others are skipped to
        // keep the reads in step.
        if (resource.m_kind != kindPicture && resource.m_kind != kindMedia) {
            continue;
        }
        ar.SetContext("users of item " + std::to_string(i));
        std::int32_t count = 0;
        if (!ar.ReadI32(count, "user count")) {
            return false;
        }
        // Each user index takes 4 bytes, so a count that needs more than the bytes left fails
        // before the loop. A count of 0 or below reads no indices.
        if (count > 0 && static_cast<std::uint64_t>(count) * 4 > ar.Remaining()) {
            return ar.Fail(std::to_string(count) + " users do not fit in the " +
                           std::to_string(ar.Remaining()) + " bytes that remain");
        }
        for (std::int32_t n = 0; n < count; ++n) {
            std::uint32_t userIndex = 0;
            if (!ar.ReadU32(userIndex, "user index")) {
                return false;
            }
            if (userIndex >= m_items.size()) {
                return ar.Fail("user index " + std::to_string(userIndex) + " outside the " +
                               std::to_string(m_items.size()) + " items");
            }
            CSceneItem& user = *m_items[userIndex];
            // The link is set on both sides: the user points to its resource, and the resource
            // records the user.
            user.SetResource(resource);
            resource.AddUser(user);
        }
    }
    // Clearing the context keeps later errors from being attributed to the last resource.
    ar.SetContext({});
    return true;
}

bool CScene::Read(CArchive& ar) {
    // Clearing first makes a second Read replace the items rather than append to them. After a
    // failed read, the items read so far stay in the list.
    RemoveAll();
    if (!ReadItems(ar) || !ReadResourceUsers(ar)) {
        return false;
    }
    // Each item's index is set to its list position.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        m_items[i]->m_index = static_cast<std::int32_t>(i);
    }
    return true;
}

bool CScene::UsesPictureSource(std::uint32_t source) const {
    return std::any_of(m_items.begin(), m_items.end(), [source](const auto& item) {
        const auto* picture = dynamic_cast<const CPictureItem*>(item.get());
        // Text pictures never count, and neither does a picture that IsUnusedResource judges
        // unused by its user list.
        return picture != nullptr && !picture->IsText() && picture->m_source == source &&
               !IsUnusedResource(*picture, picture->m_users);
    });
}

bool CScene::RenderText(CPictureItem& picture) const {
    return m_textRenderer && m_textRenderer(picture);
}

bool CScene::Prepare() {
    // all_of stops at the first item whose Prepare fails, so later items stay unprepared.
    return std::all_of(m_items.begin(), m_items.end(),
                       [](const std::unique_ptr<CSceneItem>& item) { return item->Prepare(); });
}

bool CScene::Load(CArchive& ar) {
    // Prepare is not reached when the read fails.
    return Read(ar) && Prepare();
}

CSceneItem& CScene::AddItem(std::unique_ptr<CSceneItem> item) {
    // The index is the list size before the push, so it matches the new item's position.
    item->m_index = static_cast<std::int32_t>(m_items.size());
    item->m_scene = this;
    m_items.push_back(std::move(item));
    return *m_items.back();
}
