/*
 * Reads a placement from a scene archive in whichever stored layouts the archive's version calls
 * for, then checks the photo fields. Read first resets the fields that newer layouts add. It then
 * runs each layout whose version range holds the version, built from ReadFlagModes, ReadCommon and
 * ReadBackdropFlags in stored order, and ReadPhotoFields follows for 4.1 and later. A failed read
 * returns false at once and leaves the fields read so far. HasEffect and AddEffect handle the bit
 * set of transitions a random effect draws from.
 */
#include "scene/Placement.h"

#include "platform/CrtRandom.h"
#include "scene/Archive.h"
#include "scene/Transition.h"

#include <string>

// Each new placement takes its seed from the next draw of the C library generator.
CPlacement::CPlacement() : m_seed(static_cast<std::uint32_t>(crt_rand())) {}

// Copies every field except the seed and the owner label, which are not stored and belong to this
// placement: they are saved before the assignment overwrites them and put back after it.
void CPlacement::CopyFrom(const CPlacement& other) {
    const std::uint32_t seed = m_seed;
    const std::string label = m_ownerLabel;
    *this = other;
    m_seed = seed;
    m_ownerLabel = label;
}

// Older layouts keep a random and a centred flag for each coordinate; the
// coordinate's mode follows from its own two flags.
bool CPlacement::ReadFlagModes(CArchive& ar, bool withCentred) {
    std::array<BOOL, 4> random{};
    std::array<BOOL, 4> centred{};
    for (auto& flag : random) {
        if (!ar.ReadFlag(flag, "random position flag")) {
            return false;
        }
    }
    if (withCentred) {
        for (auto& flag : centred) {
            if (!ar.ReadFlag(flag, "centred position flag")) {
                return false;
            }
        }
    }
    // A centred flag wins over the random flag. Without the centred flags all of them stay FALSE,
    // so a 1.0 layout gives only random or stored modes.
    for (std::size_t i = 0; i < m_mode.size(); ++i) {
        m_mode[i] = centred[i] ? modeCentred : random[i] ? modeRandom : modeStored;
    }
    return true;
}

bool CPlacement::ReadCommon(CArchive& ar) {
    return ar.ReadPoint(m_start, "start point") && ar.ReadPoint(m_end, "end point") &&
           ar.ReadPoint(m_step, "step") && ar.ReadFlag(m_horizontal, "horizontal flag") &&
           ar.ReadU32(m_xEndTest, "x end test") && ar.ReadPoint(m_endBound, "end bound") &&
           ar.ReadFlag(m_bothTests, "both tests flag") && ar.ReadU32(m_yEndTest, "y end test") &&
           ar.ReadFlag(m_freeMotion, "free motion flag") &&
           ar.ReadU32(m_motionSpeed, "motion speed") &&
           ar.ReadU32(m_typewriterDelay, "typewriter delay") &&
           ar.ReadFlag(m_typewriter, "typewriter flag");
}

bool CPlacement::ReadBackdropFlags(CArchive& ar) {
    return ar.ReadFlag(m_restoreFromBackdrop, "restore from backdrop flag") &&
           ar.ReadFlag(m_keepBackground, "keep background flag");
}

// The layouts grew with the format. Each condition is tested on its own, so a
// version inside two ranges reads both layouts one after the other. The
// version is compared in single precision, which is why a block of version
// 3.2 meets none of the conditions and keeps the defaults.
bool CPlacement::Read(CArchive& ar) {
    const float v = ar.m_version;
    // The fields that older layouts lack are reset here, so a block read earlier leaves nothing
    // behind in them.
    m_effect = 0;
    m_effectSpeed = 100;
    m_restoreFromBackdrop = FALSE;
    m_keepBackground = FALSE;
    m_fit = fitNone;
    m_transitionMs = 0;
    m_motion = motionNone;
    m_motionMs = 0;
    m_randomEffects = {};
    if (v == 1.0F) {
        if (!ReadFlagModes(ar, false) || !ReadCommon(ar)) {
            return false;
        }
    }
    if (1.1F < v && v < 2.1F) {
        if (!ReadFlagModes(ar, true) || !ReadCommon(ar) || !ReadBackdropFlags(ar)) {
            return false;
        }
    }
    // A version such as 2.05 lies in this range and in the previous one, so it reads two full
    // layouts in a row, the second ending with the effect.
    if (2.0F < v && v < 3.0F) {
        if (!ReadFlagModes(ar, true) || !ReadCommon(ar) || !ReadBackdropFlags(ar) ||
            !ar.ReadU32(m_effect, "effect")) {
            return false;
        }
    }
    if (2.9F < v && v < 3.2F) {
        if (!ReadFlagModes(ar, true) || !ReadCommon(ar) || !ReadBackdropFlags(ar) ||
            !ar.ReadU32(m_effect, "effect") || !ar.ReadU32(m_effectSpeed, "effect speed")) {
            return false;
        }
    }
    // From here the four modes are stored directly as numbers rather than derived from flags.
    // Version 4.1 reads this layout and then the photo fields.
    if (v > 3.2F) {
        for (auto& mode : m_mode) {
            if (!ar.ReadU32(mode, "position mode")) {
                return false;
            }
        }
        if (!ReadCommon(ar) || !ReadBackdropFlags(ar) || !ar.ReadU32(m_effect, "effect") ||
            !ar.ReadU32(m_effectSpeed, "effect speed")) {
            return false;
        }
    }
    return !(v >= 4.1F) || ReadPhotoFields(ar);
}

// Every field is read before any is checked, so when a range check fails the archive position is
// already past the whole photo section.
bool CPlacement::ReadPhotoFields(CArchive& ar) {
    if (!ar.ReadU32(m_fit, "fit") || !ar.ReadU32(m_transitionMs, "transition time") ||
        !ar.ReadU32(m_motion, "motion") || !ar.ReadU32(m_motionMs, "motion time")) {
        return false;
    }
    for (auto& word : m_randomEffects) {
        if (!ar.ReadU32(word, "random effects")) {
            return false;
        }
    }
    // LAST_FIT and LAST_MOTION are the last named values, so any larger number is refused.
    if (m_fit > LAST_FIT) {
        return ar.Fail("fit " + std::to_string(m_fit) + " is not 0 or 1");
    }
    if (m_transitionMs > MAX_TRANSITION_MS) {
        return ar.Fail("transition time " + std::to_string(m_transitionMs) + " ms is longer than " +
                       std::to_string(MAX_TRANSITION_MS));
    }
    if (m_motion > LAST_MOTION) {
        return ar.Fail("motion " + std::to_string(m_motion) + " is not 0 or 1");
    }
    if (m_motionMs > MAX_MOTION_MS) {
        return ar.Fail("motion time " + std::to_string(m_motionMs) + " ms is longer than " +
                       std::to_string(MAX_MOTION_MS));
    }
    // Each of the 96 bits is checked, so any set bit whose number IsTransition refuses fails the
    // read.
    for (std::uint32_t bit = 0; bit < 32 * m_randomEffects.size(); ++bit) {
        if (HasEffect(m_randomEffects, bit) && !IsTransition(bit)) {
            return ar.Fail("random effects name " + std::to_string(bit) +
                           ", which is no transition");
        }
    }
    return true;
}

// Effects 96 and up are never in the set; effect 40, for example, tests bit 8 of word 1.
bool HasEffect(const EffectSet& set, std::uint32_t effect) {
    return effect < 32 * set.size() && ((set[effect / 32] >> (effect % 32)) & 1U) != 0;
}

// Numbers past the set's 96 bits are ignored rather than written.
void AddEffect(EffectSet& set, std::uint32_t effect) {
    if (effect < 32 * set.size()) {
        set[effect / 32] |= 1U << (effect % 32);
    }
}
