// Embedded pictures are checked at load and decoded when shown; the scene
// keeps the pixels of the last two drawn and gives the others back.

#include "platform/MessageBox.h"
#include "scene/PictureActions.h"
#include "scene/PictureAhead.h"

#include "../imglib/JpegTestSupport.h"
#include "PlaybackSupport.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// A w by h 24-bit bitmap of one colour.
std::vector<std::uint8_t> SolidBmp(int w, int h, QRgb colour) {
    return BuildBmp24(w, h, [colour](int, int) { return colour; });
}

int HeldCount(const CScene& scene) {
    int held = 0;
    for (const auto& item : scene.Items()) {
        if (const auto* picture = dynamic_cast<const CPictureItem*>(item.get())) {
            held += picture->m_bitmap.IsNull() ? 0 : 1;
        }
    }
    return held;
}

class PicturePixels : public ::testing::Test {
protected:
    void SetUp() override {
        previous = SetMessagePresenter(
            [this](const std::string& text, MessageIcon) { shown.push_back(text); });
    }
    void TearDown() override { SetMessagePresenter(previous); }

    MessagePresenter previous;
    std::vector<std::string> shown;
};

TEST_F(PicturePixels, ALongSceneHoldsAtMostTwoPictures) {
    // Six pictures, each wider than the one before, shown in turn at the
    // same place (11, 12), then the first again.
    const QRgb colours[] = {qRgb(200, 0, 0),   qRgb(0, 200, 0),   qRgb(0, 0, 200),
                            qRgb(200, 200, 0), qRgb(0, 200, 200), qRgb(200, 0, 200)};
    constexpr int kPictures = 6;
    BlockBytes b;
    b.BlockHead(4.0F).I32(2 * kPictures + 1);
    for (int i = 0; i < kPictures; ++i) {
        b.ImagePicture40("P" + std::to_string(i), SolidBmp(8 + i, 6, colours[i]));
    }
    for (int i = 0; i <= kPictures; ++i) {
        b.PictureAction40(kindShowPicture, "S" + std::to_string(i));
    }
    b.Users({kPictures, 2 * kPictures});
    for (int i = 1; i < kPictures; ++i) {
        b.Users({static_cast<std::uint32_t>(kPictures + i)});
    }
    Stage stage;
    ASSERT_TRUE(LoadSceneBlock(b.bytes, stage.scene));
    EXPECT_TRUE(shown.empty());

    // Loading measured every picture and decoded none.
    const auto& items = stage.scene.Items();
    for (int i = 0; i < kPictures; ++i) {
        const auto& picture = dynamic_cast<const CPictureItem&>(*items[i]);
        EXPECT_EQ(picture.GetSize(), QSize(8 + i, 6)) << i;
    }
    EXPECT_EQ(HeldCount(stage.scene), 0);

    for (int step = 0; step <= kPictures; ++step) {
        int index = kPictures + step;
        items[static_cast<std::size_t>(index)]->Run(stage.dc, index, stage.thread);
        const int shownPicture = step % kPictures;
        const auto& picture = dynamic_cast<const CPictureItem&>(*items[shownPicture]);
        EXPECT_FALSE(picture.m_bitmap.IsNull()) << step;
        EXPECT_LE(HeldCount(stage.scene), 2) << step;
        EXPECT_EQ(stage.window.Pixel(11, 12), colours[shownPicture]) << step;
        EXPECT_EQ(stage.window.Pixel(11 + 7 + shownPicture, 12 + 5), colours[shownPicture]) << step;
    }
    // The first picture was given back long ago and decoded again for its
    // second show; the one before it is still held, older ones are not.
    const auto& last = dynamic_cast<const CPictureItem&>(*items[kPictures - 1]);
    const auto& older = dynamic_cast<const CPictureItem&>(*items[kPictures - 2]);
    EXPECT_FALSE(last.m_bitmap.IsNull());
    EXPECT_TRUE(older.m_bitmap.IsNull());
    EXPECT_EQ(older.GetSize(), QSize(8 + kPictures - 2, 6));
    EXPECT_TRUE(shown.empty());
}

// A 24-bit bitmap of four coloured quadrants: top left, top right, bottom
// left, bottom right.
std::vector<std::uint8_t> QuadrantBmp(int w, int h, const QRgb (&colours)[4]) {
    return BuildBmp24(w, h, [&colours, w, h](int x, int y) {
        return colours[(y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1)];
    });
}

// Two moving photos of four coloured quadrants shown in turn by one show,
// fitted to a 320 by 240 screen.
struct TwoMovingPhotos {
    static constexpr QRgb ONE[4] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200),
                                    qRgb(200, 200, 0)};
    static constexpr QRgb TWO[4] = {qRgb(0, 200, 200), qRgb(200, 0, 200), qRgb(90, 90, 90),
                                    qRgb(250, 250, 250)};
    static constexpr std::uint32_t MOTION_MS = 300;

    TwoMovingPhotos() {
        BlockBytes b;
        b.BlockHead(4.1F).I32(3);
        b.ImagePicture40("one", QuadrantBmp(160, 100, ONE)).Scrambled("");
        b.ImagePicture40("two", QuadrantBmp(160, 100, TWO)).Scrambled("");
        b.ItemHead(kindShowPicture, "Show")
            .Placement40(displayNormal)
            .U32(fitScreen)
            .U32(0)
            .U32(motionPanZoom)
            .U32(MOTION_MS)
            .U32(0)
            .U32(0)
            .U32(0)
            .ColorBlock()
            .U32(orderInTurn);
        b.Users({2}).Users({2});
        loaded = LoadSceneBlock(b.bytes, stage.scene);
    }

    CPictureItem& Picture(int index) {
        return dynamic_cast<CPictureItem&>(*stage.scene.Items()[static_cast<std::size_t>(index)]);
    }
    void ShowNext() {
        int index = 2;
        stage.scene.Items()[2]->Run(stage.dc, index, stage.thread);
    }
    // Fitted at 320 by 200 between bars, the view within it moved: the
    // middle of each quadrant stays in its quadrant.
    void ExpectShown(const QRgb (&colours)[4], int step) {
        EXPECT_EQ(stage.window.Pixel(80, 70), colours[0]) << step;
        EXPECT_EQ(stage.window.Pixel(240, 70), colours[1]) << step;
        EXPECT_EQ(stage.window.Pixel(80, 170), colours[2]) << step;
        EXPECT_EQ(stage.window.Pixel(240, 170), colours[3]) << step;
    }
    // Waits for what the worker makes of the picture while the other
    // stands, as the next show would.
    CPictureAhead::Outcome MadeAhead(int index) {
        return stage.thread.Ahead().Take(&Picture(index), stage.thread.StopEvent());
    }

    Stage stage{QSize(320, 240)};
    bool loaded = false;
};

// A moving photo draws every frame from its working copy: its decoded
// pixels are given back as soon as that copy is made (ahead of its show,
// on the worker, while the photo before stands), and each show of it
// still fills the screen with the right picture.
TEST_F(PicturePixels, AMovingPhotoHoldsOnlyItsWorkingCopy) {
    TwoMovingPhotos photos;
    ASSERT_TRUE(photos.loaded);
    for (int step = 0; step < 3; ++step) {
        photos.ShowNext();
        photos.ExpectShown(step % 2 == 0 ? TwoMovingPhotos::ONE : TwoMovingPhotos::TWO, step);
        EXPECT_EQ(photos.MadeAhead(step % 2 == 0 ? 1 : 0), CPictureAhead::Outcome::ready) << step;
        EXPECT_EQ(HeldCount(photos.stage.scene), 0) << step;
    }
    EXPECT_TRUE(shown.empty());
}

// The next photo is decoded, fitted and its motion made while the one
// before stands, so its show starts from what was made then and decodes
// nothing; a photo that cannot be made ahead is made at its show, where it
// says why, once.
TEST_F(PicturePixels, TheNextPhotoIsMadeWhileOneStandsAndAFailureIsSaidOnceAtItsShow) {
    std::vector<std::thread::id> saidOn;
    SetMessagePresenter([&](const std::string& text, MessageIcon) {
        shown.push_back(text);
        saidOn.push_back(std::this_thread::get_id());
    });
    TwoMovingPhotos photos;
    ASSERT_TRUE(photos.loaded);
    photos.ShowNext();
    photos.ExpectShown(TwoMovingPhotos::ONE, 0);
    ASSERT_EQ(photos.MadeAhead(1), CPictureAhead::Outcome::ready);

    // Neither can be decoded from now on: the second is shown all the same
    // from what was made of it, and the first, made ready during that
    // show, fails there quietly.
    const std::vector<std::uint8_t> broken = SolidBmp(0, 4, 0);
    photos.Picture(0).m_imageBytes = broken;
    photos.Picture(1).m_imageBytes = broken;
    photos.ShowNext();
    photos.ExpectShown(TwoMovingPhotos::TWO, 1);
    EXPECT_TRUE(shown.empty());

    photos.ShowNext();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_NE(shown[0].find("Error code:6"), std::string::npos) << shown[0];
    EXPECT_EQ(saidOn[0], std::this_thread::get_id());
    // Nothing came of it: the screen keeps the photo before.
    photos.ExpectShown(TwoMovingPhotos::TWO, 2);
}

// A set's first photo in a run comes over the black screen the saver
// starts with: it comes in at once, the photos after it with their own
// transition; a show of one picture keeps its transition as made.
TEST_F(PicturePixels, ASetsFirstPhotoComesInAtOnceTheOthersWithTheirTransition) {
    constexpr std::uint32_t TRANSITION_MS = 1000;
    constexpr std::uint32_t FADE = 4;
    for (const std::uint32_t order : {orderInTurn, orderOne}) {
        SCOPED_TRACE(order == orderOne ? "one picture" : "a set");
        BlockBytes b;
        b.BlockHead(4.1F).I32(3);
        b.ImagePicture40("one", SolidBmp(40, 30, qRgb(200, 0, 0))).Scrambled("");
        b.ImagePicture40("two", SolidBmp(40, 30, qRgb(0, 0, 200))).Scrambled("");
        b.ItemHead(kindShowPicture, "Show")
            .Placement40(FADE)
            .U32(fitScreen)
            .U32(TRANSITION_MS)
            .U32(0)
            .U32(0)
            .U32(0)
            .U32(0)
            .U32(0)
            .ColorBlock()
            .U32(order);
        b.Users({2}).Users({2});
        Stage stage(QSize(160, 120));
        ASSERT_TRUE(LoadSceneBlock(b.bytes, stage.scene));
        auto& show = dynamic_cast<CShowPictureItem&>(*stage.scene.Items()[2]);
        std::vector<std::uint32_t> transitions;
        for (int step = 0; step < 3; ++step) {
            int index = 2;
            show.Run(stage.dc, index, stage.thread);
            ASSERT_NE(show.m_picture, nullptr);
            transitions.push_back(show.m_picture->LastPlacement().m_transitionMs);
        }
        if (order == orderOne) {
            EXPECT_EQ(transitions[0], TRANSITION_MS);
        } else {
            EXPECT_LT(transitions[0], TRANSITION_MS / 2);
            EXPECT_GT(transitions[0], 0U) << "still a transition, not a cut";
        }
        EXPECT_EQ(transitions[1], TRANSITION_MS);
        EXPECT_EQ(transitions[2], TRANSITION_MS);
        // The show's own placement stays as it was made.
        EXPECT_EQ(show.m_placement.m_transitionMs, TRANSITION_MS);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(PicturePixels, ABrokenPictureStillFailsTheLoad) {
    const Bytes good = EncodeJpeg(32, 24, Gradient(32, 24, 3));
    struct Case {
        const char* name;
        Bytes picture;
        bool loads;
        std::string message;
    };
    const Case cases[] = {
        {"whole JPEG", good, true, ""},
        // The header is there, the rows end early: the decoder fills them in.
        {"JPEG cut in its rows", Bytes(good.begin(), good.end() - 200), true, ""},
        {"JPEG cut in its header", Bytes(good.begin(), good.begin() + 100), false,
         "Error reckognizing picture (picture.bmp) format!\n\rError code:9"},
        {"bitmap of no width", SolidBmp(0, 4, 0), false,
         "Error reckognizing picture (picture.bmp) format!\n\rError code:6"},
    };
    for (const Case& c : cases) {
        shown.clear();
        BlockBytes b;
        b.BlockHead(4.0F).I32(2).ImagePicture40("P", c.picture);
        b.PictureAction40(kindShowPicture, "S").Users({1});
        Stage stage;
        EXPECT_EQ(LoadSceneBlock(b.bytes, stage.scene), c.loads) << c.name;
        EXPECT_EQ(shown, c.message.empty() ? std::vector<std::string>{}
                                           : std::vector<std::string>{c.message})
            << c.name;
        if (!c.loads) {
            continue;
        }
        // What loads also shows, at (11, 12): the top rows are the picture's.
        int index = 1;
        stage.scene.Items()[1]->Run(stage.dc, index, stage.thread);
        const Decoded whole = DecodeJpegBytes(good);
        const std::uint8_t* rgb = whole.pixels.data();
        const QRgb first = stage.window.Pixel(11, 12);
        EXPECT_NEAR(qRed(first), rgb[0], 1) << c.name;
        EXPECT_NEAR(qGreen(first), rgb[1], 1) << c.name;
        EXPECT_NEAR(qBlue(first), rgb[2], 1) << c.name;
        EXPECT_TRUE(shown.empty()) << c.name;
    }
}

} // namespace
