#pragma once

#include "scene/SceneValues.h"

#include <array>
#include <cstdint>
#include <string>

class CArchive;

// How one coordinate of a placement is found before each run.
enum PlacementMode : std::uint32_t {
    modeZero = 0,
    modeCentred = 1,
    modeRightAligned = 2,
    modeRandom = 3,
    modeRandomOnScreen = 4,
    modeStored = 5,
};

// Comparison of a free motion's end test.
enum EndTest : std::uint32_t {
    endGreater = 0,
    endLess = 1,
    endEqual = 2,
    endNotEqual = 3,
};

// How a picture is shown: one of three display modes, a transition drawn at
// random at each show, or one of the transitions (FIRST_EFFECT to
// LAST_EFFECT) by its number.
enum DisplayMode : std::uint32_t {
    displayNormal = 0,       // at its size and place
    displayTiled = 1,        // repeated over the whole screen from the top left
    displayStretched = 2,    // stretched over the whole screen
    displayRandomEffect = 3, // any of the transitions
};

// What the photo format (4.1) adds to a show: a picture fitted to the whole
// screen, a transition that lasts a given time, motion while the picture is
// shown, and the transitions a random effect draws from. Blocks before 4.1
// never have them and keep the values below.
enum PictureFit : std::uint32_t {
    fitNone = 0,   // at its own size, where the placement puts it
    fitScreen = 1, // the whole picture as large as the screen holds it, centred
};
inline constexpr std::uint32_t LAST_FIT = fitScreen;

enum PictureMotion : std::uint32_t {
    motionNone = 0,
    motionPanZoom = 1, // a slow pan and zoom across a fitted picture
};
inline constexpr std::uint32_t LAST_MOTION = motionPanZoom;

// Longest stored durations: a transition of a minute, a motion of an hour.
inline constexpr std::uint32_t MAX_TRANSITION_MS = 60'000;
inline constexpr std::uint32_t MAX_MOTION_MS = 3'600'000;

// One bit for each effect number, 96 bits in three words.
using EffectSet = std::array<std::uint32_t, 3>;

// Where a picture or line goes, how it moves there and which display mode or
// transition shows it.
class CPlacement {
public:
    CPlacement();

    CPoint m_start;
    CPoint m_end;
    CPoint m_endBound;
    CPoint m_step{1, 1};
    CPoint m_current; // the position during a motion; not stored
    // x1, y1, x2, y2
    std::array<std::uint32_t, 4> m_mode{modeStored, modeStored, modeStored, modeStored};
    std::uint32_t m_xEndTest = endGreater;
    std::uint32_t m_yEndTest = endGreater;
    BOOL m_bothTests = FALSE;
    BOOL m_freeMotion = FALSE;
    std::uint32_t m_motionSpeed = 100000;
    std::uint32_t m_typewriterDelay = 2000;
    BOOL m_horizontal = TRUE; // recomputed before each run
    BOOL m_typewriter = FALSE;
    BOOL m_restoreFromBackdrop = FALSE;
    BOOL m_keepBackground = FALSE;
    std::uint32_t m_effect = displayNormal; // a DisplayMode or a transition
    std::uint32_t m_effectSpeed = 100;
    std::uint32_t m_fit = fitNone;
    std::uint32_t m_transitionMs = 0; // 0: each step waits by the effect speed
    std::uint32_t m_motion = motionNone;
    std::uint32_t m_motionMs = 0; // how long the show holds the picture moving
    EffectSet m_randomEffects{};  // none: any transition
    std::uint32_t m_seed = 0;     // advanced by 100 at every run; not stored
    std::string m_ownerLabel;     // the owning item's label; not stored

    void CopyFrom(const CPlacement& other);
    // Reads every stored layout the archive's version calls for.
    bool Read(CArchive& ar);

private:
    bool ReadFlagModes(CArchive& ar, bool withCentred);
    bool ReadCommon(CArchive& ar);
    bool ReadBackdropFlags(CArchive& ar);
    bool ReadPhotoFields(CArchive& ar);
};

// Whether the effect's bit is set; only transitions can be.
bool HasEffect(const EffectSet& set, std::uint32_t effect);
void AddEffect(EffectSet& set, std::uint32_t effect);
