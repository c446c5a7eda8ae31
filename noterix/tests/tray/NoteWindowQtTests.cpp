// Note windows on the offscreen platform: what the toolkit decides about
// their sizes.

#include "TrayQtTest.h"
#include "tray/PinnetWindow.h"
#include "tray/TrayResources.h"
#include "wkit/Desktop.h"
#include "wkit/qt/Qt_TextView.h"
#include "wkit/qt/Qt_TrayIcon.h"
#include "wkit/qt/Qt_WindowImp.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <cstdlib>

namespace {

// How far a pixel's lightness is from the paper's to count as ink.
constexpr int InkContrast = 60;
// A line set against an edge of the text box starts within this of it (the
// box's margin and the letter's own side bearing).
constexpr int EdgeInset = 16;

class NoteWindowQt : public TrayQtTest {
protected:
    void SetUp() override {
        TrayQtTest::SetUp();
        note.SetSize(180, 120);
        note.SetPosition(200, 150);
        note.SetText("a note\r\nwith\r\nlines");
    }
    void TearDown() override {
        PinnetWindow::HideAll();
        PinnetWindow::FreeClosed();
    }
    Note note;
};

TEST_F(NoteWindowQt, ReopeningANoteWithAScrollBarKeepsItsStoredSize) {
    plat::Preferences::Get().SetBool("UI.ShowScrollBars", true);
    for (int i = 0; i < 5; ++i) {
        PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->Edit().HasScrollBars(2));
        window->OnMove(0, 0); // something changed: the close copies the size back
        window->Close(false);
        PinnetWindow::FreeClosed();
        EXPECT_EQ(note.Width(), 180) << "opening " << i;
        EXPECT_EQ(note.Height(), 120) << "opening " << i;
    }
}

TEST_F(NoteWindowQt, ANotePlacedAgainByAMergeKeepsItsSizeAndIsNoChangeOfTheUsers) {
    PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    window->OnMove(0, 0);
    window->Sync();
    note.ClearDirty();
    for (int merge = 0; merge < 3; ++merge) {
        note.LoadPosition(260 + merge * 10, 170);
        window->ShowNoteAgain();
        // The toolkit reports the window it was told to place and size.
        window->OnMove(0, 0);
        window->OnSize(0, 0);
        window->Sync();
        EXPECT_EQ(note.X(), 260 + merge * 10) << "merge " << merge;
        EXPECT_EQ(note.Width(), 180) << "merge " << merge;
        EXPECT_EQ(note.Height(), 120) << "merge " << merge;
        EXPECT_FALSE(note.IsDirty()) << "merge " << merge;
    }
    // A window the user moves is news.
    window->OnPlacedByUser();
    window->Move(300, 200);
    window->Sync();
    EXPECT_EQ(note.X(), 300);
    EXPECT_TRUE(note.IsDirty());
}

// A window manager that keeps its frame at 0,0 reports the note's offset in
// the frame as its place; Wayland reports 0,0. Neither is where the person
// put the note.
TEST_F(NoteWindowQt, WhatTheWindowSystemReportsIsNoMoveOfThePersons) {
    PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    note.ClearDirty();
    window->Move(4, 22);
    window->SetClientSize(300, 300);
    window->OnMove(4, 22);
    window->OnSize(300, 300);
    window->Sync();
    EXPECT_EQ(note.X(), 200);
    EXPECT_EQ(note.Y(), 150);
    EXPECT_EQ(note.Width(), 180);
    EXPECT_EQ(note.Height(), 120);
    EXPECT_FALSE(note.IsDirty());

    // The person sizes it: the size shown is stored, the place too.
    window->OnPlacedByUser();
    window->SetClientSize(260, 200);
    window->OnSize(260, 200);
    window->Sync();
    EXPECT_EQ(note.Width(), window->Edit().GetClientRect().Width());
    EXPECT_EQ(note.Height(), window->Edit().GetClientRect().Height());
    EXPECT_NE(note.Width(), 180);
    EXPECT_TRUE(note.IsDirty());

    // Placed again by the program (a merge): the window system's word is
    // its own again.
    note.LoadPosition(200, 150);
    note.ClearDirty();
    window->ShowNoteAgain();
    window->Move(0, 0);
    window->OnMove(0, 0);
    window->Sync();
    EXPECT_EQ(note.X(), 200);
    EXPECT_FALSE(note.IsDirty());
}

// Pieces of a megabyte meet the text's CR LF pairs and its UTF-8 sequences at
// every offset around their edges.
TEST_F(NoteWindowQt, ALargeTextGoesInPiecesAndComesBackWhole) {
    plat::String large;
    const char* lines[] = {"caf\xC3\xA9\r\n", "ab\r\n", "\xE2\x82\xAC\xE2\x82\xAC\r\n", "x"};
    for (std::size_t i = 0; large.Length() < (std::size_t{2} << 20) + 7; ++i) {
        large.Append(lines[i % 4]);
    }
    note.SetText(large);
    PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Edit().GetText() == large);
    auto* control = static_cast<wkit::Qt_ControlImp*>(
        static_cast<wkit::Qt_WindowImp&>(*window->OwnImp()).Control(ControlNoteEdit));
    auto* edit = qobject_cast<QPlainTextEdit*>(control->Widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->document()->isUndoAvailable()); // showing is not an edit
    EXPECT_EQ(edit->textCursor().position(), 0);

    // Replaced while the caret is at the end (someone typing): it stays there.
    QTextCursor caret = edit->textCursor();
    caret.movePosition(QTextCursor::End);
    edit->setTextCursor(caret);
    large.Append("\r\nmore");
    note.SetText(large);
    window->ShowNoteAgain();
    EXPECT_TRUE(window->Edit().GetText() == large);
    EXPECT_EQ(edit->textCursor().position(), edit->document()->characterCount() - 1);
}

// A note too large for the toolkit's edit box is shown by our own: the same
// text comes back, typing in it is the note's change, the scroll bar and
// the note's colours follow, and a merge keeps the caret at the end.
TEST_F(NoteWindowQt, ALargeNoteIsEditedInTheLargeTextView) {
    plat::Preferences::Get().SetBool("UI.ShowScrollBars", true);
    plat::String large;
    while (large.Length() <= wkit::Qt_ControlImp::LargeTextBytes) {
        large.Append("caf\xC3\xA9 au lait, line after line of a large note\r\n");
    }
    note.SetText(large);
    note.SetColour(plat::Colour{255, 200, 200});
    PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    auto* control = static_cast<wkit::Qt_ControlImp*>(
        static_cast<wkit::Qt_WindowImp&>(*window->OwnImp()).Control(ControlNoteEdit));
    auto* view = dynamic_cast<wkit::Qt_TextView*>(control->Widget());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(window->Edit().GetText() == large);
    EXPECT_EQ(view->Caret(), 0u);
    EXPECT_FALSE(view->Text().CanUndo()); // showing is not an edit
    const plat::Colour colour = note.GetColour();
    EXPECT_EQ(view->palette().color(QPalette::Base), QColor(colour.red, colour.green, colour.blue));
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    view->setFocus();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view, "typed");
    EXPECT_TRUE(window->HasChanges());
    window->Sync();
    large.Append("typed");
    EXPECT_TRUE(note.PeekText() == large);

    // Replaced while the caret is at the end (someone typing): it stays there.
    large.Append("\r\nmore");
    note.SetText(large);
    window->ShowNoteAgain();
    EXPECT_TRUE(window->Edit().GetText() == large);
    EXPECT_EQ(view->Caret(), view->Text().Size());
}

// A Hebrew paragraph stands at the right of the note and an English one at
// the left, each in its own direction, in the toolkit's box and in ours for
// large notes alike: the ink of each line, as the box paints it, and the
// caret at each line's start.
TEST_F(NoteWindowQt, ARightToLeftParagraphStandsAtTheRightAndALeftToRightOneAtTheLeft) {
    const plat::String hebrew(
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\x9C\xD7\x9B\xD7\x9D"); // shalom
    const plat::String mixed = hebrew + "\r\nHello there\r\n";
    plat::String large = mixed;
    while (large.Length() <= wkit::Qt_ControlImp::LargeTextBytes) {
        large.Append("x\r\n");
    }
    for (const plat::String* text : {&mixed, static_cast<const plat::String*>(&large)}) {
        const bool inOurBox = text == &large;
        SCOPED_TRACE(inOurBox ? "our box for large notes" : "the toolkit's box");
        note.SetText(*text);
        PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
        ASSERT_NE(window, nullptr);
        auto* box = qobject_cast<QAbstractScrollArea*>(ControlWidget(*window, ControlNoteEdit));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(dynamic_cast<wkit::Qt_TextView*>(box) != nullptr, inOurBox);
        QWidget* paper = box->viewport();
        const int width = paper->width();
        ASSERT_GT(width, 100);

        // A line's rows, from the caret at its start, and where its ink lies.
        struct Ink {
            int left = -1, right = -1;
        };
        const auto inkOfLineAt = [&](int position) {
            if (auto* toolkit = qobject_cast<QPlainTextEdit*>(box)) {
                QTextCursor caret = toolkit->textCursor();
                caret.setPosition(position);
                toolkit->setTextCursor(caret);
            } else {
                const auto at = static_cast<std::size_t>(position);
                static_cast<wkit::Qt_TextView*>(box)->Select(at, at);
            }
            const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            const QImage shown = paper->grab().toImage();
            const int paperLightness = shown.pixelColor(width - 1, caret.center().y()).lightness();
            Ink ink;
            for (int y = std::max(0, caret.top()); y <= caret.bottom() && y < shown.height(); ++y) {
                for (int x = 0; x < width; ++x) {
                    if (std::abs(shown.pixelColor(x, y).lightness() - paperLightness) >
                        InkContrast) {
                        ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                        ink.right = std::max(ink.right, x);
                    }
                }
            }
            return std::pair{caret, ink};
        };
        const auto [hebrewCaret, hebrewInk] = inkOfLineAt(0);
        // The English line's start: after the Hebrew letters and the line
        // end, counted as each box counts (UTF-16 units, or UTF-8 bytes).
        const int englishStart =
            1 +
            static_cast<int>(inOurBox ? hebrew.Length() : QString::fromUtf8(hebrew.c_str()).size());
        const auto [englishCaret, englishInk] = inkOfLineAt(englishStart);
        EXPECT_LT(hebrewCaret.bottom(), englishCaret.top()) << "two lines";
        // Hebrew's first letter, where its caret stands, is at the right.
        EXPECT_GT(hebrewCaret.left(), width / 2);
        EXPECT_LT(englishCaret.left(), width / 4);
        ASSERT_GE(hebrewInk.left, 0) << "the Hebrew line is drawn";
        ASSERT_GE(englishInk.left, 0) << "the English line is drawn";
        EXPECT_GT(hebrewInk.left, width / 3);
        EXPECT_GT(hebrewInk.right, width - EdgeInset);
        EXPECT_LT(englishInk.left, EdgeInset);
        EXPECT_LT(englishInk.right, width * 2 / 3);
        window->Close(false);
        PinnetWindow::FreeClosed();
    }
}

// A left-to-right paragraph long enough to wrap is drawn exactly as the
// toolkit draws it with a plain left alignment: the right-to-left rule
// stretches no line to the width.
TEST_F(NoteWindowQt, AWrappedLeftToRightParagraphIsNotStretchedToTheWidth) {
    note.SetText("A paragraph of English long enough to wrap more than once in a note of "
                 "this width, with short words and long ones");
    PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    auto* box = qobject_cast<QPlainTextEdit*>(ControlWidget(*window, ControlNoteEdit));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->document()->defaultTextOption().alignment() & Qt::AlignJustify);
    box->clearFocus(); // no caret to blink between the two pictures
    const QImage ours = box->viewport()->grab().toImage();
    QTextOption left = box->document()->defaultTextOption();
    left.setAlignment(Qt::AlignLeft);
    box->document()->setDefaultTextOption(left);
    EXPECT_GT(box->document()->lineCount(), 2);
    EXPECT_TRUE(box->viewport()->grab().toImage() == ours);
}

TEST_F(NoteWindowQt, AFoldedNoteIsItsCaptionAndNeverNarrowerThanAHundredPixels) {
    PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    auto& back = static_cast<wkit::Qt_WindowImp&>(*window->OwnImp());
    const wkit::CaptionLayout& layout = back.Frame()->Layout();
    const wkit::Rect unfolded = window->GetWindowRect();
    window->ToggleFold();
    QWidget* frame = back.Widget();
    EXPECT_EQ(frame->height(), 2 * layout.Border() + layout.CaptionHeight());
    window->SetClientSize(20, 0);
    EXPECT_GE(frame->width(), PinnetWindow::NarrowestWidth);
    window->ToggleFold();
    EXPECT_EQ(window->GetWindowRect().Height(), unfolded.Height());
}

TEST_F(NoteWindowQt, An8BitNoteIsShownAsWindowsTextAndKeepsItsBytesUntilEdited) {
    // "café – 5€" in the Windows code page: not valid UTF-8.
    const plat::String stored = "caf\xE9 \x96 5\x80\r\nline two";
    note.SetText(stored);
    PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    const QString shown = QString::fromUtf8(window->Edit().GetText().c_str());
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8("caf\u00E9 \u2013 5\u20AC")))
        << shown.toStdString();

    window->OnMove(0, 0); // moved, not edited: the same bytes go back
    window->Sync();
    EXPECT_TRUE(note.GetText() == stored) << note.GetText().c_str();
    window->Close(false);
    PinnetWindow::FreeClosed();
    EXPECT_TRUE(note.GetText() == stored);

    // Once edited the note is the edit box's UTF-8.
    window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    window->Edit().SetText("caf\xC3\xA9 edited");
    window->OnEdited(ControlNoteEdit, wkit::EditChanged, 0);
    window->Close(false);
    PinnetWindow::FreeClosed();
    EXPECT_STREQ(note.GetText().c_str(), "caf\xC3\xA9 edited");
}

} // namespace

namespace {

TEST_F(NoteWindowQt, TheCaptionTextOfANarrowNoteStopsBeforeItsButtons) {
    note.SetSize(100, 80);
    PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    auto& back = static_cast<wkit::Qt_WindowImp&>(*window->OwnImp());
    const wkit::Rect minimise = window->CaptionButtonRect(1);
    ASSERT_GT(minimise.Width(), 0);
    const auto caption = [&](const char* text) {
        window->SetText(text);
        return back.Widget()->grab().toImage();
    };
    const QImage bare = caption("");
    const QImage titled = caption("10/12/2026 13:17 and much more besides");
    // From just left of the minimise button to the right edge: the buttons
    // look the same whatever the caption says.
    const QRect buttons(minimise.left - 2, minimise.top, back.Widget()->width() - minimise.left + 2,
                        minimise.Height());
    EXPECT_EQ(bare.copy(buttons), titled.copy(buttons)) << "the caption's text runs into a button";
    const QRect text(0, minimise.top, minimise.left - 2, minimise.Height());
    EXPECT_NE(bare.copy(text), titled.copy(text)) << "no caption text is shown at all";
}

// The note as a sheet of its colour: how far a pixel is from it.
int Distance(const QColor& a, plat::Colour b) {
    return std::max(
        {std::abs(a.red() - b.red), std::abs(a.green() - b.green), std::abs(a.blue() - b.blue)});
}

TEST_F(NoteWindowQt, TheWholeNoteIsItsColourWithAScrollBarOnlyForTextThatOverflows) {
    const plat::Colour yellow{255, 255, 204};
    note.SetColour(yellow);
    plat::Preferences::Get().SetBool("UI.ShowScrollBars", true);
    plat::Preferences::Get().SetBool("UI.ShowNoteColours", true);
    PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    auto& back = static_cast<wkit::Qt_WindowImp&>(*window->OwnImp());
    const wkit::CaptionLayout& layout = back.Frame()->Layout();
    QWidget* frame = back.Widget();
    QApplication::processEvents(); // the text box lays its text out
    const QImage shown = frame->grab().toImage();
    const int border = layout.Border();
    const int clientBottom = frame->height() - border;
    const int clientRight = frame->width() - border;
    // The caption band is a shade of the colour, not the theme's grey: its
    // blue stays as far below its red as the note's is.
    const QColor band = shown.pixelColor(border + 1, border + 1);
    EXPECT_NEAR(band.red() - band.blue(), (yellow.red - yellow.blue) * band.red() / 255, 8)
        << band.name().toStdString();
    EXPECT_LE(Distance(band, yellow), 40) << band.name().toStdString();
    // The frame round the body and the last rows of the body: no grey strip.
    for (const QPoint at :
         {QPoint(border / 2, frame->height() / 2), QPoint(frame->width() / 2, clientBottom - 2),
          QPoint(frame->width() / 2, clientBottom + border / 2),
          QPoint(border + 2, clientBottom - 2)}) {
        EXPECT_LE(Distance(shown.pixelColor(at), yellow), 4)
            << at.x() << "," << at.y() << " is " << shown.pixelColor(at).name().toStdString();
    }
    // The text box reaches the bottom; the grip lies over its corner.
    const wkit::Rect text = window->GetControlRect(ControlNoteEdit);
    EXPECT_EQ(text.bottom, window->GetClientRect().bottom);
    EXPECT_TRUE(wkit::Rect::Intersects(text, window->GetControlRect(wkit::SizeGripId)));

    // Where a scroll bar would be, along the right edge.
    const auto barPixels = [&](const QImage& picture) {
        int differing = 0;
        const int top = border + layout.CaptionHeight() + 4;
        for (int y = top; y < clientBottom - 24; ++y) {
            differing += Distance(picture.pixelColor(clientRight - 5, y), yellow) > 24 ? 1 : 0;
        }
        return differing;
    };
    EXPECT_EQ(barPixels(shown), 0) << "a scroll bar beside three short lines";
    QString lines;
    for (int i = 0; i < 40; ++i) {
        lines += QStringLiteral("line %1\r\n").arg(i);
    }
    window->Edit().SetText(lines.toStdString().c_str());
    QApplication::processEvents();
    const QImage scrolled = frame->grab().toImage();
    EXPECT_GT(barPixels(scrolled), 10) << "no scroll bar beside forty lines";
    // The bar is in shades of the note's yellow, not the theme's grey: blue
    // well below red in its groove, its handle and its edges.
    for (int x = clientRight - 12; x < clientRight; ++x) {
        for (int y = border + layout.CaptionHeight() + 4; y < clientBottom - 24; y += 4) {
            const QColor pixel = scrolled.pixelColor(x, y);
            EXPECT_GT(pixel.red() - pixel.blue(), 16)
                << x << "," << y << " is " << pixel.name().toStdString();
        }
    }
}

TEST_F(NoteWindowQt, ANoteOfTheDefaultWidthShowsItsCreationDateInFull) {
    note.SetSize(Note().Width(), Note().Height());
    PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    auto& back = static_cast<wkit::Qt_WindowImp&>(*window->OwnImp());
    const wkit::Rect minimise = window->CaptionButtonRect(1);
    const QRect text(0, minimise.top, minimise.left - 2, minimise.Height());
    const auto caption = [&](const char* title) {
        window->SetText(title);
        return back.Widget()->grab().toImage().copy(text);
    };
    // The widest digits in the last place: an elided caption never shows it.
    EXPECT_NE(caption("28/08/2026 00:00"), caption("28/08/2026 00:08"))
        << "the caption's last digit is cut off";
}

TEST_F(NoteWindowQt, TheIconHasADrawingOfItsOwnForEveryScale) {
    QIcon icon;
    ASSERT_TRUE(wkit::Qt_TrayIcon::IconPixmap(IconNoterix, icon));
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    }
    // A 22-pixel tray slot on a screen scaled by two: 44 real pixels from a
    // larger drawing (an icon is never enlarged, so the 16-pixel one alone
    // would give 16).
    EXPECT_EQ(icon.pixmap(QSize(22, 22), 2.0).width(), 44);
}

} // namespace

TEST_F(NoteWindowQt, TheDateIsTheTipOfTheCaptionAloneAndTheRoleSaysNote) {
    PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    auto& imp = static_cast<wkit::Qt_WindowImp&>(*window->OwnImp());
    const QString date = QString::fromLatin1(note.Created().Format("%d/%m/%Y %H:%M").c_str());
    const wkit::Rect caption = window->GetWindowRect();
    const std::int32_t strip = wkit::Desktop::GetMetric(wkit::ServicesImp::OwnCaptionHeight);
    EXPECT_EQ(imp.CaptionTipAt(QPoint(20, strip / 2)), date);
    EXPECT_TRUE(imp.CaptionTipAt(QPoint(20, strip + 30)).isEmpty()) << "not over the text";
    EXPECT_TRUE(imp.CaptionTipAt(QPoint(caption.Width() - 8, strip / 2)).isEmpty())
        << "not over the close box";
    EXPECT_EQ(window->GetText(), plat::String("a note"));
    EXPECT_EQ(imp.ClientWidget()->window()->windowRole(), QStringLiteral("note"));
}

TEST_F(NoteWindowQt, TheTextIsInTheDesktopsOwnFontAndSize) {
    // As a desktop chooses it (its platform theme sets the application's
    // font): larger than the dialogs' eight points.
    const QFont before = QApplication::font();
    QFont desktop = before;
    desktop.setPointSize(13);
    QApplication::setFont(desktop);
    PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    auto& imp = static_cast<wkit::Qt_WindowImp&>(*window->OwnImp());
    const QWidget* text = imp.ClientWidget()->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font().pointSize(), 13);
    EXPECT_EQ(text->font().family(), desktop.family());
    window->Close(false);
    QApplication::setFont(before);
}
