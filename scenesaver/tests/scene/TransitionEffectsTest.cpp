/*
 * Runs each transition effect while recording what it drew, then checks the copies it asked for
 * between waits, the frames it left on the screen and the final picture. Either EffectRun or a
 * CTransition built by hand with a TransitionRecording as its observer fills the recording: steps
 * holds the copies of each step up to a wait, current the copies after the last wait, frames the
 * screens kept when keepFrames is set, and screen the result. P and O spell expected copies from
 * the new picture and from the old content, and Describe prints the actual ones when a step
 * differs. The fades are given a FakeClock as m_clock and checked for pacing, the colour morph is
 * replayed value by value, and ProportionalSteps is checked directly.
 */
#include "TransitionRecording.h"
#include "scene/ProportionalSteps.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using Copies = std::vector<TransitionCopy>;

// A copy from the new picture: destination rectangle at (dx, dy) of cw by ch, read from (sx, sy).
// Zero widths or heights are allowed and expected, as in the first step of a growing slide such as
// P(0, 0, 17, 0, 0, 13).
TransitionCopy P(int dx, int dy, int cw, int ch, int sx, int sy) {
    return {QRect(dx, dy, cw, ch), QPoint(sx, sy), CopySource::Picture};
}
// The same rectangle and read point as P, but read from the screen's old content, as the pushes
// and uncovers do.
TransitionCopy O(int dx, int dy, int cw, int ch, int sx, int sy) {
    return {QRect(dx, dy, cw, ch), QPoint(sx, sy), CopySource::OldContent};
}

// Prints copies for failure messages, e.g. a full first row of a 17-wide picture as "P(0,0,17,1
// from 0,0) ", so a step that differs can be compared field by field with the expected P and O
// calls.
std::string Describe(const Copies& copies) {
    std::string text;
    for (const auto& c : copies) {
        // Any source other than Picture prints as O, since only the two sources occur.
        text += (c.source == CopySource::Picture ? "P(" : "O(") + std::to_string(c.dest.x()) + "," +
                std::to_string(c.dest.y()) + "," + std::to_string(c.dest.width()) + "," +
                std::to_string(c.dest.height()) + " from " + std::to_string(c.from.x()) + "," +
                std::to_string(c.from.y()) + ") ";
    }
    return text;
}

// Every effect, on odd sizes and cut by the screen's left or top edge, keeps
// to its target rectangle and ends with the picture in place.
TEST(TransitionEffects, StayInsideTheTargetAndEndWithThePicture) {
    // Where the target sits on the screen, and the offset that goes with it: each negative
    // position coordinate pairs with an offset of the same size, e.g. position (-3, 6) with offset
    // (3, 0).
    struct Placement {
        QPoint position;
        QPoint offset;
    };
    // Sizes one pixel wide, one high, or both reach the edge cases of strips and cells that shrink
    // to nothing.
    const std::vector<QSize> sizes{{17, 13}, {1, 9}, {9, 1}, {64, 48}, {1, 1}};
    const std::vector<Placement> placements{
        {{5, 4}, {0, 0}}, {{-3, 6}, {3, 0}}, {{7, -2}, {0, 2}}, {{-4, -5}, {4, 5}}};
    // Each effect runs on five sizes and four placements, 20 runs, except the two fades below.
    for (std::uint32_t id = FIRST_EFFECT; id <= LAST_EFFECT; ++id) {
        for (const QSize size : sizes) {
            for (const auto& placement : placements) {
                // The fades are never cut to the screen.
                if ((id == 4 || id == 65) && placement.offset != QPoint(0, 0)) {
                    continue;
                }
                SCOPED_TRACE("effect " + std::to_string(id) + " on " +
                             std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                             " cut by " + std::to_string(placement.offset.x()) + "," +
                             std::to_string(placement.offset.y()));
                // The picture is placed at the position with the given offset, and the run must
                // leave every pixel outside the target untouched.
                EffectRun run(id, size, placement.position, placement.offset);
                EXPECT_EQ(run.recording.framesWrittenOutside, 0);
                EXPECT_FALSE(run.recording.OutsideChanged());
                // Effect 65 ends on black instead of the picture, so its shown result is compared
                // with a black bitmap of the same size.
                if (id == 65) {
                    EXPECT_EQ(run.Shown(), MakeBitmap(size, qRgb(0, 0, 0)));
                } else {
                    EXPECT_EQ(run.Shown(), run.Expected());
                }
            }
        }
    }
}

// The first three steps of one effect of each family, and its number of steps.
TEST(TransitionEffects, FirstStepsAndStepCounts) {
    // The id, the expected number of waits, the copies of the first steps, and the picture size,
    // 17 by 13 unless given. On 17 by 13, effect 21 takes 14 steps: its first copy is 0 rows high
    // read from row 13 and each step grows by one row read one row higher, heights 0 to 13; effect
    // 23 grows across the 17 columns, widths 0 to 17, so 18 steps.
    struct Case {
        std::uint32_t id;
        std::size_t steps;
        // May hold fewer than three steps, or none: effects 62 and 64 on 64 by 48 are checked only
        // for their count of waits.
        std::vector<Copies> first;
        QSize size{17, 13};
    };
    // On a 17 by 13 picture.
    const std::vector<Case> cases{
        {11, 16, {{P(0, 0, 17, 1, 0, 0)}, {P(0, 1, 17, 1, 0, 1)}, {P(0, 2, 17, 1, 0, 2)}}},
        {12, 32, {{P(0, 0, 1, 13, 0, 0)}, {P(16, 0, 1, 13, 16, 0)}, {P(1, 0, 1, 13, 1, 0)}}},
        {21, 14, {{P(0, 0, 17, 0, 0, 13)}, {P(0, 0, 17, 1, 0, 12)}, {P(0, 0, 17, 2, 0, 11)}}},
        {22, 14, {{P(0, 13, 17, 0, 0, 0)}, {P(0, 12, 17, 1, 0, 0)}, {P(0, 11, 17, 2, 0, 0)}}},
        {23, 18, {{P(17, 0, 0, 13, 0, 0)}, {P(16, 0, 1, 13, 0, 0)}, {P(15, 0, 2, 13, 0, 0)}}},
        {24, 18, {{P(0, 0, 0, 13, 17, 0)}, {P(0, 0, 1, 13, 16, 0)}, {P(0, 0, 2, 13, 15, 0)}}},
        {29,
         13,
         {{O(0, 1, 17, 12, 0, 0), P(0, 0, 17, 1, 0, 0)},
          {O(0, 2, 17, 11, 0, 0), P(0, 1, 17, 1, 0, 1)},
          {O(0, 3, 17, 10, 0, 0), P(0, 2, 17, 1, 0, 2)}}},
        {30,
         13,
         {{O(0, 0, 17, 12, 0, 1), P(0, 12, 17, 1, 0, 12)},
          {O(0, 0, 17, 11, 0, 2), P(0, 11, 17, 1, 0, 11)},
          {O(0, 0, 17, 10, 0, 3), P(0, 10, 17, 1, 0, 10)}}},
        {31,
         17,
         {{O(0, 0, 16, 13, 1, 0), P(16, 0, 1, 13, 16, 0)},
          {O(0, 0, 15, 13, 2, 0), P(15, 0, 1, 13, 15, 0)},
          {O(0, 0, 14, 13, 3, 0), P(14, 0, 1, 13, 14, 0)}}},
        {32,
         17,
         {{O(1, 0, 16, 13, 0, 0), P(0, 0, 1, 13, 0, 0)},
          {O(2, 0, 15, 13, 0, 0), P(1, 0, 1, 13, 1, 0)},
          {O(3, 0, 14, 13, 0, 0), P(2, 0, 1, 13, 2, 0)}}},
        {37, 13, {{P(0, 0, 17, 1, 0, 0)}, {P(0, 1, 17, 1, 0, 1)}, {P(0, 2, 17, 1, 0, 2)}}},
        {38, 13, {{P(0, 12, 17, 1, 0, 12)}, {P(0, 11, 17, 1, 0, 11)}, {P(0, 10, 17, 1, 0, 10)}}},
        {39, 17, {{P(16, 0, 1, 13, 16, 0)}, {P(15, 0, 1, 13, 15, 0)}, {P(14, 0, 1, 13, 14, 0)}}},
        {40, 17, {{P(0, 0, 1, 13, 0, 0)}, {P(1, 0, 1, 13, 1, 0)}, {P(2, 0, 1, 13, 2, 0)}}},
        {41,
         14,
         {{P(0, 0, 17, 0, 0, 13), O(0, 0, 17, 13, 0, 0)},
          {P(0, 0, 17, 1, 0, 12), O(0, 1, 17, 12, 0, 0)},
          {P(0, 0, 17, 2, 0, 11), O(0, 2, 17, 11, 0, 0)}}},
        {42,
         14,
         {{P(0, 13, 17, 0, 0, 0), O(0, 0, 17, 13, 0, 0)},
          {P(0, 12, 17, 1, 0, 0), O(0, 0, 17, 12, 0, 1)},
          {P(0, 11, 17, 2, 0, 0), O(0, 0, 17, 11, 0, 2)}}},
        {43,
         18,
         {{P(17, 0, 0, 13, 0, 0), O(0, 0, 17, 13, 0, 0)},
          {P(16, 0, 1, 13, 0, 0), O(0, 0, 16, 13, 1, 0)},
          {P(15, 0, 2, 13, 0, 0), O(0, 0, 15, 13, 2, 0)}}},
        {44,
         18,
         {{P(0, 0, 0, 13, 17, 0), O(0, 0, 17, 13, 0, 0)},
          {P(0, 0, 1, 13, 16, 0), O(1, 0, 16, 13, 0, 0)},
          {P(0, 0, 2, 13, 15, 0), O(2, 0, 15, 13, 0, 0)}}},
        {49,
         7,
         {{P(0, 0, 17, 1, 0, 0)},
          {P(0, 1, 17, 1, 0, 1), P(0, 12, 17, 1, 0, 12)},
          {P(0, 2, 17, 1, 0, 2), P(0, 11, 17, 1, 0, 11)}}},
        {50,
         7,
         {{P(0, 6, 17, 1, 0, 6)},
          {P(0, 5, 17, 1, 0, 5), P(0, 7, 17, 1, 0, 7)},
          {P(0, 4, 17, 1, 0, 4), P(0, 8, 17, 1, 0, 8)}}},
        {51,
         9,
         {{P(0, 0, 1, 13, 0, 0)},
          {P(1, 0, 1, 13, 1, 0), P(16, 0, 1, 13, 16, 0)},
          {P(2, 0, 1, 13, 2, 0), P(15, 0, 1, 13, 15, 0)}}},
        {52,
         9,
         {{P(8, 0, 1, 13, 8, 0)},
          {P(7, 0, 1, 13, 7, 0), P(9, 0, 1, 13, 9, 0)},
          {P(6, 0, 1, 13, 6, 0), P(10, 0, 1, 13, 10, 0)}}},
        {7,
         7,
         {{P(0, 0, 17, 1, 0, 0), P(0, 0, 1, 13, 0, 0)},
          {P(1, 1, 15, 1, 1, 1), P(1, 1, 1, 11, 1, 1), P(1, 12, 15, 1, 1, 12),
           P(16, 1, 1, 12, 16, 1)},
          {P(2, 2, 13, 1, 2, 2), P(2, 2, 1, 9, 2, 2), P(2, 11, 13, 1, 2, 11),
           P(15, 2, 1, 10, 15, 2)}}},
        {8,
         9,
         {{P(8, 6, 1, 1, 8, 6), P(8, 7, 1, 1, 8, 7), P(8, 6, 1, 1, 8, 6), P(9, 6, 1, 1, 9, 6)},
          {P(7, 5, 3, 1, 7, 5), P(7, 8, 3, 1, 7, 8), P(7, 5, 1, 3, 7, 5), P(10, 5, 1, 3, 10, 5)},
          {P(6, 4, 5, 1, 6, 4), P(6, 9, 5, 1, 6, 9), P(6, 4, 1, 5, 6, 4), P(11, 4, 1, 5, 11, 4)}}},
        {53,
         8,
         {{P(0, 0, 17, 0, 0, 6), P(0, 13, 17, 0, 0, 6)},
          {P(0, 0, 17, 1, 0, 5), P(0, 12, 17, 1, 0, 6)},
          {P(0, 0, 17, 2, 0, 4), P(0, 11, 17, 2, 0, 6)}}},
        {54,
         8,
         {{O(0, 0, 17, 7, 0, 0), P(0, 7, 17, 1, 0, 7), O(0, 7, 17, 6, 0, 7), P(0, 6, 17, 1, 0, 6)},
          {O(0, 0, 17, 6, 0, 1), P(0, 6, 17, 1, 0, 6), O(0, 8, 17, 5, 0, 7), P(0, 7, 17, 1, 0, 7)},
          {O(0, 0, 17, 5, 0, 2), P(0, 5, 17, 1, 0, 5), O(0, 9, 17, 4, 0, 7),
           P(0, 8, 17, 1, 0, 8)}}},
        {55,
         10,
         {{P(0, 0, 0, 13, 8, 0), P(17, 0, 0, 13, 8, 0)},
          {P(0, 0, 1, 13, 7, 0), P(16, 0, 1, 13, 8, 0)},
          {P(0, 0, 2, 13, 6, 0), P(15, 0, 2, 13, 8, 0)}}},
        {56,
         10,
         {{O(0, 0, 9, 13, 0, 0), P(9, 0, 1, 13, 9, 0), O(9, 0, 8, 13, 9, 0), P(8, 0, 1, 13, 8, 0)},
          {O(0, 0, 8, 13, 1, 0), P(8, 0, 1, 13, 8, 0), O(10, 0, 7, 13, 9, 0),
           P(9, 0, 1, 13, 9, 0)}}},
        {57, 34, {{}, {P(16, 0, 1, 8, 16, 0)}, {P(15, 0, 2, 8, 15, 0)}}},
        {58, 34, {{}, {P(16, 8, 1, 8, 16, 8)}, {P(15, 8, 2, 8, 15, 8)}}},
        {59, 34, {{}, {P(0, 0, 1, 8, 0, 0)}, {P(0, 0, 2, 8, 0, 0)}}},
        {60, 34, {{}, {P(0, 8, 1, 8, 0, 8)}, {P(0, 8, 2, 8, 0, 8)}}},
        {75,
         32,
         {{P(0, 0, 1, 8, 0, 0)},
          {P(1, 0, 1, 8, 1, 0), P(2, 0, 1, 8, 2, 0)},
          {P(3, 0, 1, 8, 3, 0), P(4, 0, 1, 8, 4, 0)}}},
        {76,
         32,
         {{P(0, 0, 8, 1, 0, 0)},
          {P(0, 1, 8, 1, 0, 1), P(0, 2, 8, 1, 0, 2)},
          {P(0, 3, 8, 1, 0, 3), P(0, 4, 8, 1, 0, 4)}}},
        {15,
         17,
         {{P(0, 0, 1, 8, 16, 0), P(16, 8, 1, 8, 0, 8)},
          {P(0, 0, 2, 8, 15, 0), P(15, 8, 2, 8, 0, 8)},
          {P(0, 0, 3, 8, 14, 0), P(14, 8, 3, 8, 0, 8)}}},
        {16,
         13,
         {{P(0, 0, 8, 1, 0, 12), P(8, 12, 8, 1, 8, 0), P(16, 0, 8, 1, 16, 12)},
          {P(0, 0, 8, 2, 0, 11), P(8, 11, 8, 2, 8, 0), P(16, 0, 8, 2, 16, 11)}}},
        // 64 by 48 makes 4 by 3 cells, widened to a grid of 5 by 4.
        {17,
         192,
         {{P(0, 0, 1, 16, 0, 0)}, {P(32, 0, 1, 16, 32, 0)}, {P(16, 16, 1, 16, 16, 16)}},
         {64, 48}},
        {18,
         192,
         {{P(0, 0, 16, 1, 0, 0)}, {P(32, 0, 16, 1, 32, 0)}, {P(16, 16, 16, 1, 16, 16)}},
         {64, 48}},
        {19,
         192,
         {{P(0, 0, 1, 16, 0, 0)}, {P(16, 0, 1, 16, 16, 0)}, {P(32, 0, 1, 16, 32, 0)}},
         {64, 48}},
        {20,
         192,
         {{P(0, 0, 16, 1, 0, 0)}, {P(16, 1, 16, 1, 16, 1)}, {P(32, 0, 16, 1, 32, 0)}},
         {64, 48}},
        {61,
         14,
         {{P(0, 12, 0, 1, 0, 12), P(17, 0, 0, 1, 17, 0)},
          {P(0, 12, 1, 1, 0, 12), P(16, 0, 1, 1, 16, 0), P(0, 11, 0, 1, 0, 11),
           P(17, 1, 0, 1, 17, 1)}}},
        {63,
         14,
         {{P(0, 0, 0, 1, 0, 0), P(17, 12, 0, 1, 17, 12)},
          {P(0, 0, 1, 1, 0, 0), P(16, 12, 1, 1, 16, 12), P(0, 1, 0, 1, 0, 1),
           P(17, 11, 0, 1, 17, 11)}}},
        // The bands wait every 15 widths.
        {62, 1, {{P(0, 0, 0, 1, 0, 0), P(2, 1, 0, 1, 2, 1)}}, {4, 2}},
        {62, 9, {}, {64, 48}},
        {64, 1, {{P(2, 1, 0, 1, 2, 1), P(4, 0, 0, 1, 4, 0)}}, {4, 2}},
        {64, 9, {}, {64, 48}},
        {9,
         7,
         {{P(0, 0, 0, 0, 8, 6), P(16, 0, 0, 0, 8, 6), P(0, 13, 0, 0, 8, 6), P(17, 13, 0, 0, 8, 6)},
          {P(0, 0, 1, 1, 7, 5), P(15, 0, 1, 1, 8, 5), P(0, 12, 1, 1, 7, 6),
           P(16, 12, 1, 1, 8, 6)}}},
        {10,
         7,
         {{O(8, 0, 8, 6, 8, 0), P(8, 6, 8, 0, 9, 6), P(8, 0, 0, 6, 8, 0), O(0, 0, 8, 6, 0, 0),
           P(8, 0, 0, 6, 8, 0), P(0, 6, 8, 0, 0, 6), O(0, 6, 8, 6, 0, 7), P(0, 6, 8, 0, 0, 7),
           P(8, 6, 0, 6, 8, 7), O(8, 6, 8, 6, 9, 6), P(8, 6, 8, 0, 9, 7), P(8, 6, 0, 6, 9, 7)},
          {O(9, 0, 7, 5, 8, 1), P(8, 5, 8, 1, 9, 5), P(8, 0, 1, 5, 8, 0), O(0, 0, 7, 5, 1, 1),
           P(7, 0, 1, 6, 7, 0), P(0, 5, 7, 1, 0, 5), O(0, 7, 7, 5, 1, 7), P(0, 6, 8, 1, 0, 7),
           P(7, 7, 1, 5, 7, 8), O(9, 7, 7, 5, 9, 6), P(8, 6, 8, 1, 9, 7), P(8, 7, 1, 5, 9, 8)}}},
        // Proportional steps on 17 by 13: x = 0, 1, 2, 3, 5, ... and y = 0, 1, 2, ...
        {25, 14, {{P(17, 0, 0, 0, 0, 13)}, {P(16, 0, 1, 1, 0, 12)}, {P(15, 0, 2, 2, 0, 11)}}},
        {26, 14, {{P(17, 13, 0, 0, 0, 0)}, {P(16, 12, 1, 1, 0, 0)}, {P(15, 11, 2, 2, 0, 0)}}},
        {27, 14, {{P(0, 0, 0, 0, 17, 13)}, {P(0, 0, 1, 1, 16, 12)}, {P(0, 0, 2, 2, 15, 11)}}},
        {28, 14, {{P(0, 13, 0, 0, 17, 0)}, {P(0, 12, 1, 1, 16, 0)}, {P(0, 11, 2, 2, 15, 0)}}},
        {33,
         14,
         {{O(0, 0, 17, 13, 0, 0), P(0, 0, 17, 0, 0, 0), P(17, 0, 0, 13, 17, 0)},
          {O(0, 1, 16, 12, 1, 0), P(0, 0, 17, 1, 0, 0), P(16, 1, 1, 12, 16, 1)}}},
        {45,
         14,
         {{P(17, 0, 0, 0, 0, 13), O(0, 0, 17, 0, 0, 0), O(17, 0, 0, 13, 17, 0),
           O(0, 0, 17, 13, 0, 0)},
          {P(16, 0, 1, 1, 0, 12), O(0, 0, 16, 1, 1, 0), O(16, 1, 1, 12, 16, 0),
           O(0, 1, 16, 12, 1, 0)}}},
        // Strips wait every tenth line; on 3 lines that is once a strip.
        {67,
         3,
         {{P(0, 0, 8, 1, 0, 0)},
          {P(0, 1, 8, 1, 0, 1), P(0, 2, 8, 1, 0, 2), P(8, 2, 8, 1, 8, 2)},
          {P(8, 1, 8, 1, 8, 1), P(8, 0, 8, 1, 8, 0), P(16, 0, 8, 1, 16, 0)}},
         {17, 3}},
        {69,
         4,
         {{P(17, 0, 8, 1, 17, 0)},
          {P(17, 1, 8, 1, 17, 1), P(17, 2, 8, 1, 17, 2), P(9, 2, 8, 1, 9, 2)},
          {P(9, 1, 8, 1, 9, 1), P(9, 0, 8, 1, 9, 0), P(1, 0, 8, 1, 1, 0)}},
         {17, 3}},
        {71,
         3,
         {{P(0, 0, 8, 0, 0, 3), O(0, 0, 8, 3, 0, 0)},
          {P(0, 0, 8, 1, 0, 2), O(0, 1, 8, 2, 0, 0), P(0, 0, 8, 2, 0, 1), O(0, 2, 8, 1, 0, 0),
           P(0, 0, 8, 3, 0, 0), O(0, 3, 8, 0, 0, 0), P(8, 3, 8, 0, 8, 0), O(8, 0, 8, 3, 8, 0)},
          {P(8, 2, 8, 1, 8, 0), O(8, 0, 8, 2, 8, 1), P(8, 1, 8, 2, 8, 0), O(8, 0, 8, 1, 8, 2),
           P(8, 0, 8, 3, 8, 0), O(8, 0, 8, 0, 8, 3), P(16, 0, 8, 0, 16, 3), O(16, 0, 8, 3, 16, 0)}},
         {17, 3}},
        {74,
         4,
         {{P(0, 17, 0, 8, 3, 17), O(0, 17, 3, 8, 0, 17)},
          {P(0, 17, 1, 8, 2, 17), O(1, 17, 2, 8, 0, 17), P(0, 17, 2, 8, 1, 17),
           O(2, 17, 1, 8, 0, 17), P(0, 17, 3, 8, 0, 17), O(3, 17, 0, 8, 0, 17), P(3, 9, 0, 8, 0, 9),
           O(0, 9, 3, 8, 0, 9)},
          {P(2, 9, 1, 8, 0, 9), O(0, 9, 2, 8, 1, 9), P(1, 9, 2, 8, 0, 9), O(0, 9, 1, 8, 2, 9),
           P(0, 9, 3, 8, 0, 9), O(0, 9, 0, 8, 3, 9), P(0, 1, 0, 8, 3, 1), O(0, 1, 3, 8, 0, 1)}},
         {3, 17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.id));
        // Every case is placed at (5, 4) with no offset, so no copy is cut by the screen and the
        // copies are in picture coordinates.
        EffectRun run(c.id, c.size, QPoint(5, 4), QPoint(0, 0));
        const auto& steps = run.recording.steps;
        // The count is checked without stopping, so a wrong count still shows the first steps; the
        // assertion after it keeps the indexing below in range.
        EXPECT_EQ(steps.size(), c.steps);
        ASSERT_GE(steps.size(), c.first.size());
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            // Prints the actual step on a mismatch, to compare with the expected P and O calls.
            EXPECT_EQ(steps[i], c.first[i]) << "step " << i << ": " << Describe(steps[i]);
        }
    }
}

// The band starts its copies left of the picture once it is wider than the
// distance to the diagonal.
TEST(TransitionEffects, DiagonalBandWidensAroundTheDiagonal) {
    // On 4 by 2, effect 62 waits once, after its width-0 copies, so everything after that wait is
    // in current.
    EffectRun run(62, QSize(4, 2), QPoint(5, 4), QPoint(0, 0));
    const Copies& afterFirstWait = run.recording.current;
    ASSERT_GE(afterFirstWait.size(), 4U);
    // Width 1 starts at x 0 on row 0 and at x 2 on row 1, the two rows two columns apart; width 2
    // starts one column further left on each row, which on row 0 is x -1, left of the picture.
    const Copies widths12{P(0, 0, 1, 1, 0, 0), P(2, 1, 1, 1, 2, 1), P(-1, 0, 2, 1, -1, 0),
                          P(1, 1, 2, 1, 1, 1)};
    // Only the first four copies are compared, the widths 1 and 2 on both rows.
    EXPECT_EQ(Copies(afterFirstWait.begin(), afterFirstWait.begin() + 4), widths12);
    // Widths 1 to 7 after the wait at width 0, two rows each.
    EXPECT_EQ(afterFirstWait.size(), 14U);
}

// The band and the alternating pushes leave out copies that a later copy of
// the same step covers, and the uncovers, pushes and staircases mark copies
// final; at every wait the screen must still be what drawing every copy
// asked for gives.
TEST(TransitionEffects, EveryCopyAskedForIsOnTheScreenAtEachWait) {
    // The effects the heading names: those that leave out covered copies and those that mark
    // copies final.
    for (const std::uint32_t id :
         {29U, 30U, 31U, 32U, 57U, 58U, 59U, 60U, 62U, 64U, 71U, 72U, 73U, 74U}) {
        // A 13 by 40 size makes the picture taller than wide, so any effect working along columns
        // or rows meets the longer side in the other direction.
        for (const QSize size : {QSize(17, 13), QSize(64, 48), QSize(13, 40)}) {
            SCOPED_TRACE("effect " + std::to_string(id) + " on " + std::to_string(size.width()) +
                         "x" + std::to_string(size.height()));
            // An 80 by 64 screen with frames kept, so that each wait's whole screen can be
            // compared.
            EffectRun run(id, size, QPoint(5, 4), QPoint(0, 0), QSize(80, 64), true);
            // One kept frame per step, so that frames[step] is the screen at the wait that ended
            // that step.
            ASSERT_EQ(run.recording.frames.size(), run.recording.steps.size());
            ASSERT_GT(run.recording.steps.size(), 1U);
            const QRect target = run.recording.target;
            // The pushes move out what the screen showed when they began.
            const QImage old = run.recording.before.copy(target);
            // The replay starts from the whole screen before the run, so pixels outside the target
            // stay as they were and each frame can be compared whole.
            QImage replayed = run.recording.before.copy();
            for (std::size_t step = 0; step < run.recording.steps.size(); ++step) {
                for (const TransitionCopy& copy : run.recording.steps[step]) {
                    // Old-content copies read from the snapshot taken before the run, not from the
                    // replayed screen: a push that moves rows down keeps reading the rows as they
                    // were when it began, even after earlier steps painted over them.
                    const QImage& from = copy.source == CopySource::Picture ? run.work : old;
                    // Only the part of a copy inside the picture is replayed, so the band's copies
                    // that start left of the picture draw just their inside columns, and
                    // zero-sized copies draw nothing.
                    const QRect inside = copy.dest.intersected(QRect(QPoint(0, 0), size));
                    for (int y = inside.top(); y <= inside.bottom(); ++y) {
                        for (int x = inside.left(); x <= inside.right(); ++x) {
                            // Each destination pixel reads from the copy's read point plus its
                            // offset within the destination; for O(0, 1, 17, 12, 0, 0) the pixel
                            // at (3, 5) takes the old (3, 4), one row lower than before.
                            replayed.setPixel(
                                target.topLeft() + QPoint(x, y),
                                from.pixel(copy.from + QPoint(x, y) - copy.dest.topLeft()));
                        }
                    }
                }
                // Stops at the first wait whose screen differs, naming it.
                ASSERT_EQ(run.recording.frames[step], replayed) << "at wait " << step;
            }
        }
    }
}

// Both amounts reach their ends in the same step, also when one end is 0.
TEST(TransitionEffects, ProportionalStepsEndTogether) {
    // The two end amounts, the expected last step, and the expected amounts at step 2.
    struct Case {
        int endX;
        int endY;
        int last;
        int x2;
        int y2;
    };
    // Last is the smaller end when both are nonzero, the nonzero one when the other is 0, and 0
    // when both are: 17 by 13 ends at 13, 0 by 6 at 6. At step 2, 1920 by 1080 is at x 3 and y 2,
    // the larger amount moving faster.
    const std::vector<Case> cases{{17, 13, 13, 2, 2}, {13, 17, 13, 2, 2},      {5, 5, 5, 2, 2},
                                  {0, 6, 6, 0, 2},    {8, 0, 8, 2, 0},         {1, 1, 1, 1, 1},
                                  {0, 0, 0, 0, 0},    {1920, 1080, 1080, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.endX) + "x" + std::to_string(c.endY));
        const ProportionalSteps steps(c.endX, c.endY);
        EXPECT_EQ(steps.Last(), c.last);
        EXPECT_EQ(steps.X(0), 0);
        EXPECT_EQ(steps.Y(0), 0);
        EXPECT_EQ(steps.X(2), c.x2);
        EXPECT_EQ(steps.Y(2), c.y2);
        // Both amounts are exactly at their ends at the last step, 0 included.
        EXPECT_EQ(steps.X(steps.Last()), c.endX);
        EXPECT_EQ(steps.Y(steps.Last()), c.endY);
        // Neither amount ever goes back; with both ends 0 there is no step to check.
        for (int i = 1; i <= steps.Last(); ++i) {
            EXPECT_LE(steps.X(i - 1), steps.X(i));
            EXPECT_LE(steps.Y(i - 1), steps.Y(i));
        }
    }
}

// The fades take 256 levels of the step time: about 256 ms at speed 100 and
// 2.8 s at speed 1100; a late fade skips levels and still ends in place.
TEST(TransitionEffects, FadesArePacedByTheClock) {
    // The effect, the speed, the value the FakeClock is built with, the expected elapsed time, and
    // the number of frames drawn.
    struct Case {
        std::uint32_t id;
        int speed;
        std::int64_t perRead;
        std::int64_t elapsed;
        std::size_t frames;
    };
    // Speed 100 passes 1000 to Run and takes 256 ms for 256 levels; speed 1100 passes 0 and takes
    // 2816 ms, 11 ms a level. Effect 65 takes 256 ms more at both speeds. The clock built with 4
    // makes the fade late on every read, so only 64 levels are drawn in the same 256 ms and it
    // still ends on the picture.
    const std::vector<Case> cases{{4, 100, 0, 256, 256},
                                  {4, 1100, 0, 2816, 256},
                                  {65, 100, 0, 512, 256},
                                  {65, 1100, 0, 3072, 256},
                                  {4, 100, 4, 256 + 4, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.id) + " speed " + std::to_string(c.speed));
        Stage stage;
        TransitionRecording recording(QSize(40, 30));
        recording.target = QRect(5, 4, 17, 13);
        recording.keepFrames = true;
        const QImage source = PatternPicture(QSize(17, 13));
        QImage work = MakeBitmap(source.size(), qRgb(0, 0, 0));
        CTransition transition(c.id, recording.target, qRgb(0, 0, 0), nullptr, source, work);
        transition.m_sourceBitmap = source;
        transition.m_observer = &recording;
        FakeClock clock(c.perRead);
        transition.m_clock = &clock;
        CDC dc(recording.screen, recording.screen.size());
        CPoint point{5, 4};
        const std::int64_t start = clock.now;
        // The speed becomes 1100 minus speed as Run's fourth argument, so speed 100 gives the 1000
        // that the full-speed runs elsewhere pass.
        transition.Run(dc, stage.thread, point, 1100.0 - c.speed, QPoint(0, 0));
        // Allowed off by three clock reads plus 1 ms, that is 1 ms when the clock is built with 0.
        EXPECT_NEAR(static_cast<double>(clock.now - start), static_cast<double>(c.elapsed),
                    static_cast<double>(c.perRead) * 3 + 1);
        EXPECT_EQ(recording.frames.size(), c.frames);
        ASSERT_FALSE(recording.frames.empty());
        const QImage first = recording.frames.front().copy(recording.target);
        const QRgb p = source.pixel(16, 12);
        // The first frame of effect 4 is black there, as it fades from black; effect 65 starts one
        // 256th below the picture, using integer division, so a value of 200 gives 200 * 255 / 256
        // = 199.
        const QRgb dimmest =
            c.id == 4 ? qRgb(0, 0, 0)
                      : qRgb(qRed(p) * 255 / 256, qGreen(p) * 255 / 256, qBlue(p) * 255 / 256);
        // The frame was cut to the target, so (16, 12) is the picture's bottom-right pixel.
        EXPECT_EQ(first.pixel(16, 12), dimmest);
    }
}

// Runs the colour morph at full speed onto the recording's target.
void RunMorph(Stage& stage, TransitionRecording& recording, const QImage& source) {
    // The work bitmap starts black and matches the picture's size.
    QImage work = MakeBitmap(source.size(), qRgb(0, 0, 0));
    CTransition transition(66, recording.target, qRgb(0, 0, 0), nullptr, source, work);
    transition.m_observer = &recording;
    CDC dc(recording.screen, recording.screen.size());
    // The drawing point is the target's top left, so copies land on the target within the whole
    // screen.
    CPoint point{recording.target.x(), recording.target.y()};
    // No clock is set, and 1000.0 is the value the file's other full-speed runs pass.
    transition.Run(dc, stage.thread, point, 1000.0, QPoint(0, 0));
}

// The morph moves every colour value by one a frame: black to white takes
// 255 frames, the middle one grey.
TEST(TransitionEffects, ColourMorphStepsEveryValueByOne) {
    Stage stage;
    TransitionRecording recording(QSize(20, 10));
    recording.screen.fill(qRgb(0, 0, 0));
    // The screen was just filled black, so before is taken again to make the black screen the
    // starting point the frames and the outside check go by.
    recording.before = recording.screen.copy();
    recording.target = QRect(2, 3, 7, 5);
    recording.keepFrames = true;
    const QImage source = MakeBitmap(QSize(7, 5), qRgb(255, 255, 255));
    RunMorph(stage, recording, source);
    // Black to white moves each value 255 times, one frame each.
    ASSERT_EQ(recording.frames.size(), 255U);
    // After the first frame the target's top-left pixel has moved from 0 to 1.
    EXPECT_EQ(recording.frames[0].pixel(2, 3), qRgb(1, 1, 1));
    // After 128 frames the target's bottom-right pixel, at (2 + 6, 3 + 4), is at 128.
    EXPECT_EQ(recording.frames[127].pixel(8, 7), qRgb(128, 128, 128));
    EXPECT_EQ(recording.screen.copy(recording.target), source);
    EXPECT_FALSE(recording.OutsideChanged());
}

// A picture partly off the screen: its hidden part counts as black moving
// toward the picture, so the morph lasts as long as that takes, while what is
// on the screen arrives and stays.
TEST(TransitionEffects, ColourMorphLastsForThePartOffTheScreen) {
    Stage stage;
    TransitionRecording recording(QSize(20, 10));
    recording.screen.fill(qRgb(0, 0, 0));
    recording.before = recording.screen.copy();
    // The target spans x 15 to 24 on a 20-wide screen, so columns 5 to 9 of the picture are
    // hidden.
    recording.target = QRect(15, 3, 10, 5); // five columns off the right edge
    recording.keepFrames = true;
    // On the screen the picture is black but for column 2 at red 40; the hidden columns 5 to 9 are
    // grey 200.
    QImage source = MakeBitmap(QSize(10, 5), qRgb(0, 0, 0));
    for (int y = 0; y < 5; ++y) {
        source.setPixel(2, y, qRgb(40, 0, 0));
        for (int x = 5; x < 10; ++x) {
            source.setPixel(x, y, qRgb(200, 200, 200));
        }
    }
    RunMorph(stage, recording, source);
    // 200 frames, the distance of the hidden grey from black, not the 40 that the shown part
    // needs.
    ASSERT_EQ(recording.frames.size(), 200U);
    // Screen (17, 4) is picture column 2: red 1 after one frame, 40 after 40 frames, and still 40
    // at the last frame.
    EXPECT_EQ(recording.frames[0].pixel(17, 4), qRgb(1, 0, 0));
    EXPECT_EQ(recording.frames[39].pixel(17, 4), qRgb(40, 0, 0));
    EXPECT_EQ(recording.frames[199].pixel(17, 4), qRgb(40, 0, 0));
    // The five shown columns end equal to the picture's first five.
    EXPECT_EQ(recording.screen.copy(15, 3, 5, 5), source.copy(0, 0, 5, 5));
    EXPECT_FALSE(recording.OutsideChanged());
}

// One frame of the morph worked out value by value: the screen's pixels
// under the goal (placed at `at`) each moved one step toward it. False when
// nothing moved.
bool MorphOneFrame(QImage& screen, QPoint at, const QImage& goal) {
    // Moves a value one toward its target using the bools as 0 or 1: 10 toward 3 gives 9, 3 toward
    // 10 gives 4, and an equal value stays.
    const auto step = [](int value, int target) {
        return value + (value < target) - (value > target);
    };
    bool moved = false;
    for (int y = 0; y < goal.height(); ++y) {
        for (int x = 0; x < goal.width(); ++x) {
            // Each pixel is read before it is written and none is read twice, so working in place
            // gives the same result as from a copy.
            const QRgb now = screen.pixel(at + QPoint(x, y));
            const QRgb to = goal.pixel(x, y);
            const QRgb next = qRgb(step(qRed(now), qRed(to)), step(qGreen(now), qGreen(to)),
                                   step(qBlue(now), qBlue(to)));
            // True as soon as any channel of any pixel moved, which ends the caller's loop on the
            // first frame where nothing changes.
            moved = moved || next != now;
            screen.setPixel(at + QPoint(x, y), next);
        }
    }
    return moved;
}

// Every frame is the screen moved one step toward the picture, and the
// morph ends when all arrived: on a picture taller than the rows the morph
// works on at once, with rows that already match the screen and others far
// from it; and on one large enough to be stepped in bands of rows at once,
// where every row of every band, the last rows and columns included, must
// take each step.
TEST(TransitionEffects, ColourMorphFramesMatchStepByStep) {
    struct Case {
        const char* what;
        QSize screen;
        QRect target;
        // Computes a pixel of the picture from the screen's pixel under it and its position in the
        // picture.
        QRgb (*goal)(QRgb screen, int x, int y);
    };
    const Case cases[] = {
        {"rows near and far", QSize(30, 50), QRect(3, 2, 23, 41),
         [](QRgb screen, int x, int y) {
             // Rows above 20 equal the screen and never move; the others get colours made from
             // their position, mostly far from the screen's.
             return y < 20 ? screen : qRgb((x * 37 + y) % 256, (y * 53) % 256, (x + y) % 40);
         }},
        {"a large area", QSize(1100, 620), QRect(5, 4, 1091, 613),
         [](QRgb screen, int x, int y) {
             // Near the screen's own colours, so that it takes a few frames.
             const int shift = (x + 3 * y) % 7;
             // Red and green move by at most 6 and blue differs by the XOR with y % 5, at most 4,
             // so the morph ends within six frames.
             return qRgb(std::min(255, qRed(screen) + shift), std::max(0, qGreen(screen) - shift),
                         qBlue(screen) ^ (y % 5));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        TransitionRecording recording(c.screen);
        recording.target = c.target;
        recording.keepFrames = true;
        // The picture starts as the screen under the target and then each pixel is changed by the
        // case's goal.
        QImage source = recording.screen.copy(recording.target);
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                source.setPixel(x, y, c.goal(source.pixel(x, y), x, y));
            }
        }
        RunMorph(stage, recording, source);

        // The expected frames are worked out from the screen before the run, one MorphOneFrame at
        // a time, until a frame moves nothing.
        QImage expected = recording.before.copy();
        std::size_t frame = 0;
        while (MorphOneFrame(expected, recording.target.topLeft(), source)) {
            // Stops if the expected frames outnumber the recorded ones, before indexing past the
            // end.
            ASSERT_LT(frame, recording.frames.size());
            ASSERT_EQ(recording.frames[frame], expected) << "frame " << frame;
            ++frame;
        }
        // The morph must not draw frames after everything arrived.
        EXPECT_EQ(frame, recording.frames.size());
        EXPECT_EQ(recording.screen.copy(recording.target), source);
    }
}

// Once the saver is stopping no effect draws anything more, and each runs out
// at once; the dissolves do not even ask for their remaining cells.
TEST(TransitionEffects, NothingIsDrawnOnceTheSaverIsStopping) {
    for (std::uint32_t id = FIRST_EFFECT; id <= LAST_EFFECT; ++id) {
        SCOPED_TRACE("effect " + std::to_string(id));
        Stage stage;
        // The stop is set before Run, so every effect must notice it before its first drawing.
        stage.thread.StopEvent().set();
        TransitionRecording recording(QSize(40, 30));
        recording.target = QRect(5, 4, 17, 13);
        const QImage source = PatternPicture(QSize(17, 13));
        QImage work = MakeBitmap(source.size(), qRgb(0, 0, 0));
        CTransition transition(id, recording.target, qRgb(0, 0, 0), nullptr, source, work);
        transition.m_sourceBitmap = source;
        transition.m_observer = &recording;
        // A clock that runs ahead, so that a fade that ignored the stop would
        // fail quickly rather than take seconds.
        FakeClock clock(1000);
        transition.m_clock = &clock;
        CDC dc(recording.screen, recording.screen.size());
        CPoint point{5, 4};
        // A fourth argument of 0 is the slowest pace, speed 1100 in the fade cases above.
        transition.Run(dc, stage.thread, point, 0.0, QPoint(0, 0));
        // The whole screen, target included, must be what it was before the run.
        EXPECT_EQ(recording.screen, recording.before);
        // Effects 5 and 6 record no copies at all, neither in a step nor after the last wait.
        if (id == 5 || id == 6) {
            EXPECT_TRUE(recording.current.empty());
            EXPECT_TRUE(recording.steps.empty());
        }
    }
}

// Frames leave gaps beside the middle of some sizes, so they end with the
// whole picture.
TEST(TransitionEffects, FramesEndWithAFullCopy) {
    for (const std::uint32_t id : {7U, 8U}) {
        EffectRun run(id, QSize(64, 48), QPoint(5, 4), QPoint(0, 0));
        // After the last wait, current holds the whole picture copy and nothing else.
        EXPECT_EQ(run.recording.current, Copies{P(0, 0, 64, 48, 0, 0)}) << "effect " << id;
    }
}

// Opening columns from the middle ends with the whole picture; the rows do not.
TEST(TransitionEffects, OpeningColumnsEndWithAFullCopy) {
    // The columns opening from the middle finish with one copy of the whole picture.
    EffectRun columns(52, QSize(17, 13), QPoint(5, 4), QPoint(0, 0));
    EXPECT_EQ(columns.recording.current, Copies{P(0, 0, 17, 13, 0, 0)});
    EffectRun rows(50, QSize(17, 13), QPoint(5, 4), QPoint(0, 0));
    // The rows opening from the middle have no copies after their last wait.
    EXPECT_TRUE(rows.recording.current.empty());
}

// The random effects draw every row, column or cell exactly once, one per
// step where they wait.
TEST(TransitionEffects, RandomEffectsDrawEachPartOnce) {
    // The effect, the size of each row, column or cell, and the expected waits, 0 for an effect
    // that never waits.
    struct Case {
        std::uint32_t id;
        QSize cell;
        std::size_t steps;
    };
    // On 17 by 13: 13 rows, 17 columns, 4 by 4 cells at x 0 to 16 and y 0 to 12, which are 20
    // cells, and 8 by 8 cells, which are 6, one per wait. Cells on the last row and column keep
    // the full size and reach past the picture.
    const std::vector<Case> cases{
        {13, {17, 1}, 13}, {14, {1, 13}, 17}, {5, {4, 4}, 0}, {6, {8, 8}, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.id));
        EffectRun run(c.id, QSize(17, 13), QPoint(5, 4), QPoint(0, 0));
        // Every copy drawn: those after the last wait plus each step's; their order does not
        // matter as the origins are sorted.
        Copies all = run.recording.current;
        for (const auto& step : run.recording.steps) {
            all.insert(all.begin(), step.begin(), step.end());
            // With no waits there is no step whose size to check.
            if (c.steps != 0) {
                EXPECT_EQ(step.size(), 1U);
            }
        }
        EXPECT_EQ(run.recording.steps.size(), c.steps);
        std::vector<QPoint> origins;
        for (const auto& copy : all) {
            EXPECT_EQ(copy.dest.size(), c.cell);
            // Each part is copied in place, read from where it is drawn.
            EXPECT_EQ(copy.from, copy.dest.topLeft());
            origins.push_back(copy.dest.topLeft());
        }
        std::vector<QPoint> expected;
        // The expected origins in the same x then y order that byPosition sorts by, so equal lists
        // mean each part was drawn exactly once.
        for (int x = 0; x < 17; x += c.cell.width()) {
            for (int y = 0; y < 13; y += c.cell.height()) {
                expected.push_back(QPoint(x, y));
            }
        }
        const auto byPosition = [](QPoint a, QPoint b) {
            return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
        };
        std::sort(origins.begin(), origins.end(), byPosition);
        EXPECT_EQ(origins, expected);
    }
}

// The pushes and uncovers move the old content: halfway through a push down
// the old top rows sit lower by the pushed amount.
TEST(TransitionEffects, PushMovesTheOldContent) {
    // Effect 41 pushes down over 14 steps, heights 0 to 13, with frames kept to look at one of
    // them.
    EffectRun run(41, QSize(17, 13), QPoint(5, 4), QPoint(0, 0), QSize(80, 64), true);
    const auto& frames = run.recording.frames;
    ASSERT_EQ(frames.size(), 14U);
    // At step k the top k rows show the picture's last k rows and the old content sits k rows
    // lower, so at k 3 the picture row 10 is on top.
    const QImage& third = frames[3]; // k = 3
    for (int x = 0; x < 17; ++x) {
        // The old top row of the target is now three rows down.
        EXPECT_EQ(third.pixel(5 + x, 4 + 3), run.recording.before.pixel(5 + x, 4));
        // The target's top row shows picture row 13 - 3.
        EXPECT_EQ(third.pixel(5 + x, 4), run.source.pixel(x, 10));
    }
}

} // namespace
