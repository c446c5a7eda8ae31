#include "platform/DeviceContext.h"
#include "scene/Transition.h"
#include "scene/TransitionFamilies.h"

#include <array>

namespace {

template <void (*Family)(CTransition&, Heading), Heading heading>
void With(CTransition& t) {
    Family(t, heading);
}

template <void (*Family)(CTransition&, bool), bool rows>
void Along(CTransition& t) {
    Family(t, rows);
}

template <void (*Family)(CTransition&, bool, bool), bool columns, bool fromFarEdge>
void InStrips(CTransition& t) {
    Family(t, columns, fromFarEdge);
}

template <void (*Family)(CTransition&, bool, bool), bool fromRight, bool topFirst>
void Stairs(CTransition& t) {
    Family(t, fromRight, topFirst);
}

template <void (*Family)(CTransition&, Corner), Corner corner>
void AtCorner(CTransition& t) {
    Family(t, corner);
}

template <int cell>
void DissolveIn(CTransition& t) {
    Dissolve(t, cell);
}

struct EffectEntry {
    TransitionEffect draw = nullptr;
    StepDrawing steps = StepDrawing::Cumulative;
};

using EffectTable = std::array<EffectEntry, LAST_EFFECT + 1>;

constexpr auto ADDS = StepDrawing::Cumulative;
constexpr auto WHOLE = StepDrawing::Absolute;

// WHOLE only where a step's copies cover every pixel an earlier step drew:
// slides, pushes and the diagonal uncovers grow from fixed edges and redraw
// all they moved; triangles and the diagonal band redraw each row from its
// edge. Some movers are ADDS all the same: the straight uncovers and the
// splits draw only the picture's line just uncovered, and the staircase and
// the alternating pushes never redraw a finished strip, so their earlier
// steps hold pixels no later step draws again.
// The fades draw one level a frame on their own clock and never reach the
// step pacing; the morph steps the screen's own values, which is cumulative.

EffectTable MakeTable() {
    EffectTable table{};
    table[EFFECT_FADE_IN] = {Along<Fade, true>, ADDS};
    table[5] = {DissolveIn<4>, ADDS};
    table[6] = {DissolveIn<8>, ADDS};
    table[7] = {FramesInward, ADDS};
    table[8] = {FramesOutward, ADDS};
    table[9] = {CornersInward, WHOLE};
    table[10] = {CornersOutward, WHOLE};
    table[11] = {Along<Blinds, true>, ADDS};
    table[12] = {Along<Blinds, false>, ADDS};
    table[13] = {Along<RandomLines, true>, ADDS};
    table[14] = {Along<RandomLines, false>, ADDS};
    table[15] = {Along<InterlacedSlide, true>, WHOLE};
    table[16] = {Along<InterlacedSlide, false>, WHOLE};
    table[17] = {InStrips<Checkerboard, true, false>, ADDS};
    table[18] = {InStrips<Checkerboard, false, false>, ADDS};
    table[19] = {InStrips<Checkerboard, true, true>, ADDS};
    table[20] = {InStrips<Checkerboard, false, true>, ADDS};
    table[21] = {With<SlideIn, Heading::Down>, WHOLE};
    table[22] = {With<SlideIn, Heading::Up>, WHOLE};
    table[23] = {With<SlideIn, Heading::Left>, WHOLE};
    table[24] = {With<SlideIn, Heading::Right>, WHOLE};
    table[25] = {AtCorner<DiagonalSlide, Corner::TopRight>, WHOLE};
    table[26] = {AtCorner<DiagonalSlide, Corner::BottomRight>, WHOLE};
    table[27] = {AtCorner<DiagonalSlide, Corner::TopLeft>, WHOLE};
    table[28] = {AtCorner<DiagonalSlide, Corner::BottomLeft>, WHOLE};
    table[29] = {With<Uncover, Heading::Down>, ADDS};
    table[30] = {With<Uncover, Heading::Up>, ADDS};
    table[31] = {With<Uncover, Heading::Left>, ADDS};
    table[32] = {With<Uncover, Heading::Right>, ADDS};
    table[33] = {AtCorner<DiagonalUncover, Corner::BottomLeft>, WHOLE};
    table[34] = {AtCorner<DiagonalUncover, Corner::TopLeft>, WHOLE};
    table[35] = {AtCorner<DiagonalUncover, Corner::BottomRight>, WHOLE};
    table[36] = {AtCorner<DiagonalUncover, Corner::TopRight>, WHOLE};
    table[37] = {With<Wipe, Heading::Down>, ADDS};
    table[38] = {With<Wipe, Heading::Up>, ADDS};
    table[39] = {With<Wipe, Heading::Left>, ADDS};
    table[40] = {With<Wipe, Heading::Right>, ADDS};
    table[41] = {With<PushIn, Heading::Down>, WHOLE};
    table[42] = {With<PushIn, Heading::Up>, WHOLE};
    table[43] = {With<PushIn, Heading::Left>, WHOLE};
    table[44] = {With<PushIn, Heading::Right>, WHOLE};
    table[45] = {AtCorner<DiagonalPush, Corner::TopRight>, WHOLE};
    table[46] = {AtCorner<DiagonalPush, Corner::BottomRight>, WHOLE};
    table[47] = {AtCorner<DiagonalPush, Corner::TopLeft>, WHOLE};
    table[48] = {AtCorner<DiagonalPush, Corner::BottomLeft>, WHOLE};
    table[49] = {Along<CloseIn, true>, ADDS};
    table[50] = {Along<OpenOut, true>, ADDS};
    table[51] = {Along<CloseIn, false>, ADDS};
    table[52] = {Along<OpenOut, false>, ADDS};
    table[53] = {Along<HalvesMeet, true>, WHOLE};
    table[54] = {Along<Split, true>, ADDS};
    table[55] = {Along<HalvesMeet, false>, WHOLE};
    table[56] = {Along<Split, false>, ADDS};
    table[57] = {Stairs<Staircase, true, true>, ADDS};
    table[58] = {Stairs<Staircase, true, false>, ADDS};
    table[59] = {Stairs<Staircase, false, true>, ADDS};
    table[60] = {Stairs<Staircase, false, false>, ADDS};
    table[61] = {Along<Triangles, true>, WHOLE};
    table[62] = {Along<DiagonalBand, true>, WHOLE};
    table[63] = {Along<Triangles, false>, WHOLE};
    table[64] = {Along<DiagonalBand, false>, WHOLE};
    table[EFFECT_FADE_OUT] = {Along<Fade, false>, ADDS};
    table[66] = {ColourMorph, ADDS};
    table[67] = {InStrips<AlternatingStrips, true, false>, ADDS};
    table[68] = {InStrips<AlternatingStrips, false, false>, ADDS};
    table[69] = {InStrips<AlternatingStrips, true, true>, ADDS};
    table[70] = {InStrips<AlternatingStrips, false, true>, ADDS};
    table[71] = {InStrips<AlternatingPushes, true, false>, ADDS};
    table[72] = {InStrips<AlternatingPushes, false, false>, ADDS};
    table[73] = {InStrips<AlternatingPushes, true, true>, ADDS};
    table[74] = {InStrips<AlternatingPushes, false, true>, ADDS};
    table[75] = {Along<Spiral, true>, ADDS};
    table[76] = {Along<Spiral, false>, ADDS};
    return table;
}

const EffectTable effects = MakeTable();

} // namespace

TransitionEffect EffectFor(std::uint32_t id) {
    return id < effects.size() ? effects[id].draw : nullptr;
}

StepDrawing StepDrawingOf(std::uint32_t id) {
    return id < effects.size() ? effects[id].steps : StepDrawing::Cumulative;
}
