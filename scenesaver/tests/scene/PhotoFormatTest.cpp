// The photo format (4.1): the show's fitted picture, timed transition,
// motion, random effect set and picture order, the picture's caption; what
// is out of range is refused, and older blocks never read any of it.

#include "scene/PictureActions.h"
#include "scene/PictureItem.h"
#include "scene/SceneBlock.h"

#include "SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct PhotoFields {
    std::uint32_t fit = fitScreen;
    std::uint32_t transitionMs = 1500;
    std::uint32_t motion = motionPanZoom;
    std::uint32_t motionMs = 8000;
    // Three 32-bit words make one set of 96 effect names: bit n of word k is name 32k + n, so
    // these defaults hold names 5, 37 and 66.
    EffectSet effects{1U << 5, 1U << (37 - 32), 1U << (66 - 64)};
    std::uint32_t order = orderShuffled;
};

// Two pictures with captions and a show of both.
BlockBytes PhotoBlock(const PhotoFields& f) {
    BlockBytes b;
    // The count of items that follow: two pictures and the show, found later at indexes 0, 1 and
    // 2.
    b.BlockHead(4.1F).I32(3);
    for (const char* name : {"one", "two"}) {
        b.ImagePicture40(name, {1, 2, 3, 4}).Scrambled(std::string("caption ") + name);
    }
    b.ItemHead(1, "Show")
        .Placement40(3)
        .U32(f.fit)
        .U32(f.transitionMs)
        .U32(f.motion)
        .U32(f.motionMs);
    // The effect words follow the motion time directly, word 0 first.
    for (std::uint32_t word : f.effects) {
        b.U32(word);
    }
    b.ColorBlock().U32(f.order);
    b.Users({2}).Users({2});
    return b;
}

TEST(PhotoFormat, ReadsEveryNewField) {
    CScene scene;
    ASSERT_TRUE(Reads(PhotoBlock({}), scene));
    const auto& show = ItemAt<CShowPictureItem>(scene, 2);
    const CPlacement& p = show.m_placement;
    EXPECT_EQ(p.m_fit, fitScreen);
    EXPECT_EQ(p.m_transitionMs, 1500U);
    EXPECT_EQ(p.m_motion, motionPanZoom);
    EXPECT_EQ(p.m_motionMs, 8000U);
    // All 96 names are checked, so a bit read into the wrong word shows up as a wrong name.
    for (std::uint32_t effect = 0; effect < 96; ++effect) {
        EXPECT_EQ(HasEffect(p.m_randomEffects, effect), effect == 5 || effect == 37 || effect == 66)
            << effect;
    }
    EXPECT_EQ(show.m_order, orderShuffled);
    ASSERT_EQ(show.m_pictures.size(), 2U);
    // The show points at the picture items themselves, not at copies of them.
    EXPECT_EQ(show.m_pictures[0], &ItemAt<CPictureItem>(scene, 0));
    EXPECT_EQ(show.m_pictures[1], &ItemAt<CPictureItem>(scene, 1));
    EXPECT_EQ(ItemAt<CPictureItem>(scene, 1).m_caption, "caption two");
}

// A block made with one field out of range, and what the refusal names.
template <class Fields>
struct Refusal {
    const char* name;
    Fields fields;
    const char* reason;
};

template <class Fields, class Change>
Fields With(Change change) {
    Fields f;
    change(f);
    return f;
}

template <class Fields, class Make>
void ExpectRefused(const std::vector<Refusal<Fields>>& cases, Make make) {
    for (const Refusal<Fields>& c : cases) {
        CScene scene;
        std::string why;
        // Both the refusal and its text are checked, so a block refused for some other reason
        // fails the test.
        EXPECT_FALSE(ReadSceneBlock(make(c.fields).bytes, scene, why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}

TEST(PhotoFormat, RefusesWhatIsOutOfRange) {
    const auto with = [](auto change) { return With<PhotoFields>(change); };
    ExpectRefused<PhotoFields>(
        {
            {"fit", with([](PhotoFields& f) { f.fit = 2; }), "fit 2"},
            {"transition", with([](PhotoFields& f) { f.transitionMs = MAX_TRANSITION_MS + 1; }),
             "transition time 60001"},
            {"motion", with([](PhotoFields& f) { f.motion = 2; }), "motion 2"},
            {"motion time", with([](PhotoFields& f) { f.motionMs = MAX_MOTION_MS + 1; }),
             "motion time 3600001"},
            {"effect 3", with([](PhotoFields& f) { f.effects[0] |= 1U << 3; }),
             "random effects name 3"},
            {"effect 77", with([](PhotoFields& f) { f.effects[2] |= 1U << (77 - 64); }),
             "random effects name 77"},
            {"order", with([](PhotoFields& f) { f.order = 4; }), "picture order 4"},
        },
        PhotoBlock);
    // The largest values that are allowed still read.
    PhotoFields largest;
    // Each limit itself is allowed; one more than it is refused above.
    largest.transitionMs = MAX_TRANSITION_MS;
    largest.motionMs = MAX_MOTION_MS;
    // Word 0 leaves out names 0 to 3, so 3 stays refused. Word 2 holds bits 0 to 12, names 64 to
    // 76, and stops just short of 77.
    largest.effects = {0xFFFFFFF0U, 0xFFFFFFFFU, 0x1FFFU};
    CScene scene;
    EXPECT_TRUE(Reads(PhotoBlock(largest), scene));
}

// A show of a live folder: the order, then the folder, whether its
// sub-folders count, the captions and the largest photo size.
struct LiveFields {
    std::uint32_t kind = kindShowPicture;
    std::string folder = "/home/someone/Pictures/Holiday \xC3\xA9t\xC3\xA9";
    std::uint32_t recursive = 1;
    std::uint32_t captions = 3;
    std::uint32_t width = 1920;
    std::uint32_t height = 1080;
};

BlockBytes LiveBlock(const LiveFields& f) {
    BlockBytes b;
    b.BlockHead(4.1F).I32(1);
    // These are the same placement fields as in PhotoBlock, with only effect 5 set.
    b.ItemHead(f.kind, "Next photo").Placement40(3).U32(fitScreen).U32(1500).U32(motionPanZoom);
    b.U32(8000).U32(1U << 5).U32(0).U32(0);
    // The folder fields come after the order word only when the order is a live folder.
    b.ColorBlock().U32(orderLiveFolder).Scrambled(f.folder).U32(f.recursive).U32(f.captions);
    b.U32(f.width).U32(f.height);
    return b;
}

TEST(PhotoFormat, ReadsALiveFolderShowAndRefusesWhatIsOutOfRange) {
    {
        CScene scene;
        ASSERT_TRUE(Reads(LiveBlock({}), scene));
        const auto& show = ItemAt<CShowPictureItem>(scene, 0);
        EXPECT_EQ(show.m_order, orderLiveFolder);
        EXPECT_EQ(show.m_live.folder, LiveFields().folder);
        EXPECT_TRUE(show.m_live.recursive);
        EXPECT_EQ(show.m_live.captions, 3U);
        EXPECT_EQ(show.m_live.largestWidth, 1920U);
        EXPECT_EQ(show.m_live.largestHeight, 1080U);
        // A live-folder show names no single picture; its photos come from the folder.
        EXPECT_EQ(show.m_picture, nullptr);
    }
    const auto with = [](auto change) { return With<LiveFields>(change); };
    ExpectRefused<LiveFields>(
        {
            {"move", with([](LiveFields& f) { f.kind = kindMovePicture; }), "only a show"},
            {"no path", with([](LiveFields& f) { f.folder.clear(); }), "has no path"},
            {"captions", with([](LiveFields& f) { f.captions = 4; }), "captions 4"},
            {"narrow", with([](LiveFields& f) { f.width = 15; }), "largest photo size"},
            {"too tall", with([](LiveFields& f) { f.height = 16385; }), "largest photo size"},
        },
        LiveBlock);
    // Cut short anywhere in the folder's fields: refused, not read past.
    const BlockBytes whole = LiveBlock({});
    // The last four 32-bit fields take 16 bytes, so cuts of 1 to 16 end the block inside or
    // between recursive, captions, width and height.
    for (std::size_t cut = 1; cut <= 4 * 4; ++cut) {
        CScene scene;
        std::string why;
        // Keeps all but the last cut bytes, which is the same block ending early.
        const std::vector<std::uint8_t> bytes(whole.bytes.begin(), whole.bytes.end() - cut);
        EXPECT_FALSE(ReadSceneBlock(bytes, scene, why)) << cut;
    }
}

TEST(PhotoFormat, OnlyVersion41ReadsTheNewFields) {
    struct Case {
        float version;
        bool reads;
    };
    // A 4.0 layout: 4.1 looks for the new fields after it and finds the
    // block cut short; versions between the two are not known.
    for (const Case c : {Case{4.0F, true}, Case{4.05F, false}, Case{4.1F, false},
                         Case{4.11F, false}, Case{5.0F, false}}) {
        BlockBytes b;
        b.BlockHead(c.version).I32(2).ImagePicture40("P", {1, 2}).PictureAction40(1, "Show");
        b.Users({1});
        CScene scene;
        std::string why;
        EXPECT_EQ(ReadSceneBlock(b.bytes, scene, why), c.reads) << c.version;
        if (c.reads) {
            const auto& show = ItemAt<CShowPictureItem>(scene, 1);
            // A 4.0 show reads with no fit, no transition, one fixed picture and an empty list of
            // pictures.
            EXPECT_EQ(show.m_placement.m_fit, fitNone);
            EXPECT_EQ(show.m_placement.m_transitionMs, 0U);
            EXPECT_EQ(show.m_order, orderOne);
            EXPECT_EQ(show.m_picture, &ItemAt<CPictureItem>(scene, 0));
            EXPECT_TRUE(show.m_pictures.empty());
        }
    }
}

} // namespace
