#pragma once

#include "E2ESupport.h"

#include <QRect>

#include <string>

class QWidget;

// Where a window's own area lies on the screen, from xwininfo's report of
// it (its absolute corner, not its frame's); empty when none is given.
QRect WindowArea(const std::string& xwininfoReport);

// How a dialog looks on the screen: the share of its area in a light face
// colour, and how many pixels are dark as text is.
struct DialogFace {
    double lightShare = 0;
    int darkPixels = 0;
};
DialogFace LookAt(const XClient::Screen& screen, const QRect& area);

// The OK button of a dialog shown at the size, in the dialog's own
// coordinates, as the widget places it (at the same distance from the
// bottom right corner); empty when it has none. The dialog is made here by
// the same code the saver runs, on the offscreen platform.
QRect OkButtonAt(QWidget& dialog, QSize size);

// Whether the checks below would all pass: for waiting until a dialog is
// drawn whole, buttons included, before judging it.
bool LooksDrawn(const XClient::Screen& screen, const QRect& area, const QRect& okButton);

// Checks what a person sees of a dialog: its light face, its dark text, and
// its OK button drawn where the widget says (a button's face and its dark
// label inside that rectangle).
void ExpectDrawnDialog(const XClient::Screen& screen, const QRect& area, const QRect& okButton,
                       const std::string& what);

// A QApplication on the offscreen platform, for laying out the saver's own
// dialogs in the test; made once.
void EnsureOffscreenApplication();
