// Load-time preparation: its messages, loop matching and resource checks.

#include "platform/MessageBox.h"
#include "platform/TempFolder.h"
#include "scene/FlowItems.h"
#include "scene/MediaActions.h"
#include "scene/PictureActions.h"
#include "scene/PictureItem.h"

#include "SceneTestSupport.h"

#include <filesystem>

namespace {

// One presented message, with its text and icon. The defaulted == compares both fields, so lists
// of messages can be checked with EXPECT_EQ.
struct Shown {
    std::string text;
    MessageIcon icon;
    bool operator==(const Shown&) const = default;
};

// Lets gtest print a Shown value in failure output instead of raw bytes.
void PrintTo(const Shown& shown, std::ostream* out) {
    *out << '"' << shown.text << "\" icon " << static_cast<int>(shown.icon);
}

// SetUp installs a presenter that records messages into shown instead of displaying them. TearDown
// puts back the previous presenter, so the lambda, which captures this, is never called after the
// fixture is gone.
class Prepare : public ::testing::Test {
protected:
    void SetUp() override {
        previous = SetMessagePresenter([this](const std::string& text, MessageIcon icon) {
            shown.push_back({text, icon});
        });
    }
    void TearDown() override { SetMessagePresenter(previous); }

    // Reads the block, which must be well formed, and prepares it.
    bool Load(const BlockBytes& block) {
        // EXPECT rather than ASSERT, so a read failure is reported and Prepare still runs,
        // returning its own result.
        EXPECT_TRUE(Reads(block, scene));
        return scene.Prepare();
    }

    CScene scene;
    std::vector<Shown> shown;
    MessagePresenter previous;
};

// Both missing-resource messages carry the Stop icon.
const Shown chooseImage{"You have to choose the image.", MessageIcon::Stop};
const Shown chooseMedia{"You have to choose the media.", MessageIcon::Stop};

// A picture or medium lacking its content, or an action lacking its target, fails with one
// message. Such an item passes only when it is disabled and no enabled item uses it. Users lists
// the indices of the items that use a resource, as the "used by an enabled show" case shows.
TEST_F(Prepare, ResourceChecksAndTheirMessages) {
    struct Case {
        const char* name;
        BlockBytes block;
        bool prepares;
        std::vector<Shown> messages;
    };
    const std::vector<Case> cases = {
        {"picture without image",
         BlockBytes().BlockHead(4.0F).I32(1).ImagePicture40("P", {}).Users({}),
         false,
         {chooseImage}},
        {"disabled picture without users",
         BlockBytes().BlockHead(4.0F).I32(1).ImagePicture40("P", {}, true).Users({}),
         true,
         {}},
        {"disabled picture with only disabled users",
         BlockBytes()
             .BlockHead(4.0F)
             .I32(2)
             .ImagePicture40("P", {}, true)
             .PictureAction40(1, "S", true)
             .Users({1}),
         true,
         {}},
        {"disabled picture used by an enabled show is still prepared",
         BlockBytes()
             .BlockHead(4.0F)
             .I32(2)
             .ImagePicture40("P", {}, true)
             .PictureAction40(1, "S")
             .Users({1}),
         false,
         {chooseImage}},
        {"media without bytes",
         BlockBytes().BlockHead(4.0F).I32(1).Media40("M", {}).Users({}),
         false,
         {chooseMedia}},
        {"disabled media without users",
         BlockBytes().BlockHead(4.0F).I32(1).Media40("M", {}, true).Users({}),
         true,
         {}},
        {"show without picture",
         BlockBytes().BlockHead(4.0F).I32(1).PictureAction40(1, "S"),
         false,
         {chooseImage}},
        {"disabled hide without picture",
         BlockBytes().BlockHead(4.0F).I32(1).PictureAction40(3, "H", true),
         true,
         {}},
        {"play without media",
         BlockBytes().BlockHead(4.0F).I32(1).Play40("Play"),
         false,
         {chooseMedia}},
        {"disabled play without media",
         BlockBytes().BlockHead(4.0F).I32(1).Play40("Play", true),
         true,
         {}},
        {"stop without media",
         BlockBytes().BlockHead(4.0F).I32(1).ItemHead(11, "Stop"),
         false,
         {chooseMedia}},
        {"play with its media",
         BlockBytes().BlockHead(4.0F).I32(2).Media40("M", {1}).Play40("Play").Users({1}),
         true,
         {}},
        // a picture's list naming a play item leaves the play without media
        {"play named by a picture",
         BlockBytes()
             .BlockHead(4.0F)
             .I32(2)
             .Play40("Play")
             .ImagePicture40("P", {1}, true)
             .Users({0}),
         false,
         {chooseMedia}},
        {"show named by a medium",
         BlockBytes()
             .BlockHead(4.0F)
             .I32(2)
             .Media40("M", {1}, true)
             .PictureAction40(1, "S")
             .Users({1}),
         false,
         {chooseImage}},
    };
    // shown is cleared before each case, so every case's messages are compared on their own while
    // the same scene object is reused.
    for (const Case& c : cases) {
        shown.clear();
        EXPECT_EQ(Load(c.block), c.prepares) << c.name;
        EXPECT_EQ(shown, c.messages) << c.name;
    }
}

// Both items lack their resource, but only the show's message appears: preparation stops at the
// first item that fails.
TEST_F(Prepare, FirstFailureStopsThePreparation) {
    BlockBytes b;
    b.BlockHead(4.0F).I32(2).PictureAction40(1, "S").Play40("Play");
    EXPECT_FALSE(Load(b));
    EXPECT_EQ(shown, (std::vector<Shown>{chooseImage}));
}

// LoadSceneBlock reads and prepares in one call, and messages from the preparation step still
// reach the presenter.
TEST_F(Prepare, LoadFromMemoryShowsPreparationMessages) {
    BlockBytes b;
    b.BlockHead(4.0F).I32(1).Play40("Play");
    EXPECT_FALSE(LoadSceneBlock(b.bytes, scene));
    EXPECT_EQ(shown, (std::vector<Shown>{chooseMedia}));
}

TEST_F(Prepare, BadBlockFailsSilently) {
    BlockBytes b;
    b.BlockHead(4.0F).I32(1).Play40("Play");
    // Cutting 3 bytes makes the read itself fail, and a read failure presents no message at all.
    b.bytes.resize(b.bytes.size() - 3); // cut inside the play item
    EXPECT_FALSE(LoadSceneBlock(b.bytes, scene));
    EXPECT_TRUE(shown.empty());
}

// A text renderer that always fails, used to check that a failed render rejects the load.
bool FailingRenderer(CPictureItem& /*picture*/) {
    return false;
}

bool SizingRenderer(CPictureItem& picture) {
    picture.m_bitmap.dimension = QSize(40, 12);
    return true;
}

TEST_F(Prepare, TextPictures) {
    BlockBytes b;
    b.BlockHead(4.0F).I32(1).ItemHead(0, "T").U32(1).Flag(true).U32(1).U32(0).U32(0xFFFFFF);
    const auto font = EncodeLogFont(DefaultPictureFont());
    b.Scrambled("Good night").ScrambledRaw({font.begin(), font.end()}).Users({});

    // With a renderer that succeeds, the text picture prepares without any message.
    scene.SetTextRenderer(SizingRenderer);
    EXPECT_TRUE(Load(b));
    EXPECT_EQ(ItemAt<CPictureItem>(scene, 0).GetSize(), QSize(40, 12));
    EXPECT_TRUE(shown.empty());

    // A render that fails, and no renderer at all, fail the load: a text
    // picture without its bitmap has nothing to show.
    for (const CScene::TextRenderer& renderer :
         {CScene::TextRenderer{FailingRenderer}, CScene::TextRenderer{}}) {
        // The expected message is the picture's text, a newline, and then the reason the bitmap
        // could not be made.
        shown.clear();
        scene.SetTextRenderer(renderer);
        EXPECT_FALSE(Load(b));
        EXPECT_EQ(shown, (std::vector<Shown>{
                             {"Good night\ntext bitmap cannot be made.", MessageIcon::Stop}}));
    }
}

// A 2 by 1 picture, 24 bits per pixel, bottom row first.
std::vector<std::uint8_t> TinyBmp() {
    BlockBytes b;
    // A 14-byte file header followed by a 40-byte info header and 8 pixel bytes: the file size is
    // 62 and the pixel data starts at offset 54.
    b.Raw({'B', 'M'}).U32(14 + 40 + 8).U32(0).U32(14 + 40);
    // A positive height of 1 means the rows are stored bottom-up. It has one plane, 24 bits per
    // pixel, no compression and 8 bytes of image data.
    b.U32(40).I32(2).I32(1).U16(1).U16(24).U32(0).U32(8).I32(2835).I32(2835).U32(0).U32(0);
    // Two 3-byte pixels padded to 8 bytes, because each BMP row is a multiple of four bytes long.
    b.Raw({0, 0, 255, 0, 255, 0, 0, 0});
    return b.bytes;
}

TEST_F(Prepare, ImagePicturesNeedNoTemporaryFile) {
    BlockBytes b;
    b.BlockHead(4.0F).I32(1).ImagePicture40("P", TinyBmp()).Users({});
    // no private folder can be made inside /proc, not even by root
    RemovePrivateTempFolder();
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/proc");
    const bool prepared = Load(b);
    if (savedTmp.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", savedTmp);
    }
    RemovePrivateTempFolder();
    EXPECT_TRUE(prepared);
    EXPECT_TRUE(shown.empty()) << shown.front().text;
    // Checked and measured, not yet decoded.
    const auto& picture = ItemAt<CPictureItem>(scene, 0);
    // The header gives the 2 by 1 size while the bitmap stays null: preparation measures the image
    // without decoding it.
    EXPECT_EQ(picture.GetSize(), QSize(2, 1));
    EXPECT_TRUE(picture.m_bitmap.IsNull());
}

TEST_F(Prepare, LoopEndsFindTheirStartsLikeBrackets) {
    BlockBytes b;
    b.BlockHead(4.0F).I32(6);
    // The items take indices 0 to 5 in the order they are added. The outer start is at 0, the
    // inner start at 1, the pause at 2, the inner end at 3, the outer end at 4, and the disabled
    // stray end at 5.
    b.ItemHead(6, "outer start").ItemHead(6, "inner start").ItemHead(4, "p").U32(0).Flag(false);
    b.LoopEnd40("inner end").LoopEnd40("outer end").LoopEnd40("disabled stray end", 1, true);
    ASSERT_TRUE(Load(b));
    // m_loopStartPosition holds the matched start's index plus one. The inner end matches the
    // inner start at 1 and gets 2, and the outer end matches the start at 0 and gets 1. The
    // disabled stray end is not matched and does not fail the load.
    EXPECT_EQ(ItemAt<CLoopEndItem>(scene, 3).m_loopStartPosition, 2);
    EXPECT_EQ(ItemAt<CLoopEndItem>(scene, 4).m_loopStartPosition, 1);
    EXPECT_TRUE(shown.empty());
}

TEST_F(Prepare, LoopEndWithoutStartRejectsTheLoad) {
    // These are an end with no start, one end too many, and an end before its start. Each one
    // rejects the load without presenting any message.
    const std::vector<BlockBytes> blocks = {
        BlockBytes().BlockHead(4.0F).I32(1).LoopEnd40("end"),
        BlockBytes().BlockHead(4.0F).I32(3).ItemHead(6, "s").LoopEnd40("e").LoopEnd40("extra"),
        BlockBytes().BlockHead(4.0F).I32(2).LoopEnd40("e").ItemHead(6, "start after"),
    };
    for (const BlockBytes& block : blocks) {
        EXPECT_FALSE(Load(block));
    }
    EXPECT_TRUE(shown.empty());
}

// Calls EndPass with index 9. While the block should repeat, it sets index to 3, one before
// position 4, so the caller's increment resumes there. When the block is done, it leaves index at
// 9 and resets the counter to 0. For example, repeat 3 jumps back twice and then leaves on pass 3,
// while an endless loop never leaves within 10 passes, so passes stays 0.
TEST(LoopEnd, RepeatCountRunsTheBlockThatOftenInAll) {
    struct Case {
        std::uint32_t repeat;
        bool endless;
        int passes; // how many times the block runs before the list goes on
    };
    for (const Case c :
         {Case{0, false, 1}, Case{1, false, 1}, Case{3, false, 3}, Case{5, true, -1}}) {
        CLoopEndItem end;
        end.m_repeat.m_repeatCount = c.repeat;
        end.m_repeat.m_forever = c.endless;
        end.m_loopStartPosition = 4;
        int passes = 0;
        for (int pass = 1; pass <= 10; ++pass) {
            int index = 9;
            end.EndPass(index);
            if (index == 9) {
                passes = pass;
                break;
            }
            EXPECT_EQ(index, 3); // the caller's increment lands on the loop start plus 1
        }
        EXPECT_EQ(passes, c.endless ? 0 : c.passes) << c.repeat;
        EXPECT_EQ(end.m_repeat.m_counter, 0U) << c.repeat;
    }
}

} // namespace
