#include "scene/Transition.h"
#include "scene/TransitionFamilies.h"

namespace {

constexpr int STRIP = 8;
constexpr int WAIT_EVERY = 10;

// Strip F starts at 8F, or for strips counted from the far edge at the
// extent minus 8F, so that strip 0 lies just beyond that edge.
struct Strips {
    int across; // the extent the strips are laid along
    bool fromFarEdge;
    int Count() const { return across / STRIP + (fromFarEdge ? 2 : 1); }
    int Edge(int f) const { return fromFarEdge ? across - STRIP * f : STRIP * f; }
};

} // namespace

void AlternatingStrips(CTransition& t, bool columns, bool fromFarEdge) {
    const Strips strips{columns ? t.w : t.h, fromFarEdge};
    const int along = columns ? t.h : t.w;
    for (int f = 0; f < strips.Count(); ++f) {
        const int edge = strips.Edge(f);
        for (int o = 0; o < along; ++o) {
            const int at = f % 2 == 0 ? o : along - 1 - o;
            if (columns) {
                t.Copy(edge, at, STRIP, 1, CopySource::Picture, edge, at);
            } else {
                t.Copy(at, edge, 1, STRIP, CopySource::Picture, at, edge);
            }
            if (o % WAIT_EVERY == 0) {
                t.StepWait();
            }
        }
    }
}

void AlternatingPushes(CTransition& t, bool columns, bool fromFarEdge) {
    t.TakeOldContent();
    const Strips strips{columns ? t.w : t.h, fromFarEdge};
    const int along = columns ? t.h : t.w;
    for (int f = 0; f < strips.Count(); ++f) {
        const int e = strips.Edge(f);
        const bool forward = f % 2 == 0;
        for (int o = 0; o <= along; ++o) {
            const int rest = along - o;
            // Each offset redraws the whole strip: of the offsets between two
            // waits only the strip's last reaches the screen.
            const bool waits = o % WAIT_EVERY == 0;
            const auto copy = waits || o == along ? &CTransition::Copy : &CTransition::CoveredCopy;
            if (columns && forward) {
                (t.*copy)(e, 0, STRIP, o, CopySource::Picture, e, rest);
                (t.*copy)(e, o, STRIP, rest, CopySource::OldContent, e, 0);
            } else if (columns) {
                (t.*copy)(e, rest, STRIP, o, CopySource::Picture, e, 0);
                (t.*copy)(e, 0, STRIP, rest, CopySource::OldContent, e, o);
            } else if (forward) {
                (t.*copy)(0, e, o, STRIP, CopySource::Picture, rest, e);
                (t.*copy)(o, e, rest, STRIP, CopySource::OldContent, 0, e);
            } else {
                (t.*copy)(rest, e, o, STRIP, CopySource::Picture, 0, e);
                (t.*copy)(0, e, rest, STRIP, CopySource::OldContent, o, e);
            }
            if (waits) {
                // The strip's next step is redrawn by the one after it,
                // unless the next reaches the strip's end.
                t.NextStepCovered(o + WAIT_EVERY < along);
                t.StepWait();
            }
        }
    }
}
