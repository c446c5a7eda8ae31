/*
 * Reveals the picture along diagonals, one screen row at a time through Copy. Triangles grows
 * wedges from the left and right edges in opposite halves of the rows, then ends with FullCopy.
 * DiagonalBand widens a band about the line from the top left to the bottom right, or from the
 * bottom left to the top right, and waits once every fifteen widths.
 */
#include "scene/Transition.h"
#include "scene/TransitionFamilies.h"

void Triangles(CTransition& t, bool bottomLeftFirst) {
    const int w = t.w;
    const int h = t.h;
    for (int m = 0; m <= h; ++m) {
        for (int k = 0; k <= m; ++k) {
            // Row k's wedge is (m - k) * w / h wide. With w 8 and h 4, step 2 gives rows 0, 1 and
            // 2 widths of 4, 2 and 0, and at step h row 0 spans the width.
            const int n = (m - k) * w / h;
            const int lower = h - k - 1;
            const int leftRow = bottomLeftFirst ? lower : k;
            const int rightRow = bottomLeftFirst ? k : lower;
            t.Copy(0, leftRow, n, 1, CopySource::Picture, 0, leftRow);
            t.Copy(w - n, rightRow, n, 1, CopySource::Picture, w - n, rightRow);
        }
        t.StepWait();
    }
    t.FullCopy();
}

void DiagonalBand(CTransition& t, bool fromTopLeft) {
    const int w = t.w;
    const int h = t.h;
    // Single precision, as the band's slope has always been taken.
    const float q = static_cast<float>(w) / static_cast<float>(h);
    const float reach = static_cast<float>(fromTopLeft ? h : h + 1) * q;
    const auto widens = [&](int k) { return reach - static_cast<float>(k / 2) > 0.0F || k <= w; };
    for (int k = 0; widens(k); ++k) {
        // Each width covers the narrower ones in every row, so of the widths
        // between two waits only the last reaches the screen.
        const bool shown = k % 15 == 0 || !widens(k + 1);
        for (int i = 0; i < h && !t.IsCounting(); ++i) {
            const int o = fromTopLeft ? i : i + 1;
            const int row = fromTopLeft ? i : h - o;
            // The band starts k / 2 left of the diagonal point. With q 1.6, row 100 and width 40,
            // x is 140 and the band covers 140 to 179.
            const int x = static_cast<int>(static_cast<float>(o) * q) - k / 2;
            const int n = x + k > w ? w - x : k;
            if (shown) {
                t.Copy(x, row, n, 1, CopySource::Picture, x, row);
            } else {
                t.CoveredCopy(x, row, n, 1, CopySource::Picture, x, row);
            }
        }
        if (k % 15 == 0) {
            t.StepWait(static_cast<double>(static_cast<int>(t.m_setting) / 2));
        }
    }
}
