// The large edit box on the offscreen platform, driven as a person does:
// keys, composed input, the mouse, the clipboard.

#include "../QtTestApplication.h"
#include "wkit/qt/Qt_TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using wkit::Qt_TextView;

class TextView : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        view = std::make_unique<Qt_TextView>();
        view->resize(240, 120);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        view->SetChangeHandler([this] { ++changes; });
        view->show();
        view->activateWindow();
        view->setFocus();
        QApplication::processEvents();
    }

    std::string Text() const { return view->Text().Text(); }

    // A letter no test key names, as a keyboard layout sends it.
    void TypeLetter(const QString& letter) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        QApplication::sendEvent(view.get(), &press);
    }

    // Where a position of the text is on the screen, as the view draws it.
    QPoint PointOf(std::size_t position) {
        view->Select(position, position);
        const QRect caret = view->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return caret.center();
    }

    std::unique_ptr<Qt_TextView> view;
    int changes = 0;
};

TEST_F(TextView, TypingEditsAndTellsEachChange) {
    view->SetText("first\nsecond");
    EXPECT_EQ(changes, 0); // the program's own text is no change
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view.get(), " line");
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTest::keyClicks(view.get(), "caf");
    TypeLetter(QStringLiteral("\u00E9"));
    EXPECT_EQ(Text(), "first\nsecond line\ncaf\xC3\xA9");
    EXPECT_EQ(changes, 10); // each key

    // Backspace takes one character, multi-byte or not; Delete at a line's
    // end joins the next line.
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(Text(), "first\nsecond line\ncaf");
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_End);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(Text(), "firstsecond line\ncaf");
    QTest::keyClick(view.get(), Qt::Key_Down);
    QTest::keyClick(view.get(), Qt::Key_Home);
    QTest::keyClicks(view.get(), ">");
    EXPECT_EQ(Text(), "firstsecond line\n>caf");

    // Undo takes back the typing, then the joined lines, in that order.
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "firstsecond line\ncaf");
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "first\nsecond line\ncaf");
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Text(), "firstsecond line\ncaf");
}

TEST_F(TextView, ShiftSelectsAndTheClipboardCopiesCutsAndPastes) {
    view->SetText("one two\nthree");
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ControlModifier); // before "two"
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view->SelectedText(), "two\n");
    QTest::keyClick(view.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Text(), "one three");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("two\n"));

    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "one three\ntwo\n");
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier); // the paste is one step
    EXPECT_EQ(Text(), "one three\n");

    // Pasted text from elsewhere comes with our line ends; typing replaces
    // a selection.
    QApplication::clipboard()->setText(QStringLiteral("a\r\nb\rc"));
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->SelectedText(), Text());
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "a\nb\nc");
    QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClicks(view.get(), "Z");
    EXPECT_EQ(Text(), "a\nb\nZ");
}

TEST_F(TextView, ComposedInputShowsWhileComposingAndCommitsOnce) {
    view->SetText("ab");
    view->Select(1, 1);
    QInputMethodEvent composing(QStringLiteral("e"), {});
    QApplication::sendEvent(view.get(), &composing);
    EXPECT_EQ(Text(), "ab"); // not text until committed
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u00E9"));
    QApplication::sendEvent(view.get(), &committed);
    EXPECT_EQ(Text(), "a\xC3\xA9"
                      "b");
    EXPECT_EQ(view->Caret(), 3u);
    EXPECT_EQ(view->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("a\u00E9b"));
    EXPECT_EQ(view->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2); // in UTF-16

    // An input method may take back what it wrote before the caret.
    QInputMethodEvent replacing;
    replacing.setCommitString(QStringLiteral("E"), -1, 1);
    QApplication::sendEvent(view.get(), &replacing);
    EXPECT_EQ(Text(), "aEb");
}

TEST_F(TextView, TheMousePlacesTheCaretDragsASelectionAndPicksAWord) {
    view->SetText("alpha beta\ngamma delta");
    const QPoint gamma = PointOf(11);
    const QPoint beta = PointOf(8); // inside "beta"
    const QPoint delta = PointOf(16);
    view->Select(0, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, gamma);
    EXPECT_EQ(view->Caret(), 11u);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, beta);
    EXPECT_EQ(view->SelectedText(), "ta\n");

    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, gamma);
    QMouseEvent move(QEvent::MouseMove, delta, view->viewport()->mapToGlobal(delta), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, delta);
    EXPECT_EQ(view->Anchor(), 11u);
    EXPECT_EQ(view->Caret(), 16u);

    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, beta);
    EXPECT_EQ(view->SelectedText(), "beta");
}

// A text far taller than the view: the bar shows, the ends are reached by
// the keys, and a page goes a view's height at a time.
TEST_F(TextView, ALongTextScrollsToItsEndAndBack) {
    std::string text;
    for (int line = 0; line < 20000; ++line) {
        text += "line " + std::to_string(line) + " of a long note that wraps in a narrow view\n";
    }
    view->SetText(text);
    QApplication::processEvents();
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_GT(view->verticalScrollBar()->maximum(), 19000);

    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->Caret(), text.size());
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    const QRect caret = view->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(view->viewport()->rect().contains(caret)) << "the caret is on the screen";

    QTest::keyClick(view.get(), Qt::Key_PageUp);
    const std::size_t pageUp = view->Caret();
    EXPECT_LT(pageUp, text.size());
    EXPECT_GT(pageUp, text.size() - 1000);
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view->Caret(), 0u);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);

    // The wheel scrolls by rows; a touchpad's small turns add up to the same.
    const auto turn = [&](int delta) {
        const QPointF at(10, 10);
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
    };
    turn(-QWheelEvent::DefaultDeltasPerStep);
    const int oneStep = view->verticalScrollBar()->value();
    EXPECT_GT(oneStep, 0);
    turn(QWheelEvent::DefaultDeltasPerStep);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    for (int i = 0; i < 4; ++i) {
        turn(-QWheelEvent::DefaultDeltasPerStep / 4);
    }
    EXPECT_EQ(view->verticalScrollBar()->value(), oneStep);

    // A short text needs no bar.
    view->SetText("short");
    QApplication::processEvents();
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
}

} // namespace

// A Hebrew line stands at the right, where its first letter is: the caret at
// its start is there, and the mouse finds its letters where they are drawn.
// Unwrapped and wider than the view, it starts at the left edge, where the
// horizontal scroll bar starts.
TEST_F(TextView, ARightToLeftLineStandsAtTheRightAndTheMouseFindsItsLetters) {
    const std::string shalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"; // four letters
    view->SetText(shalom + "\nabc");
    const int width = view->viewport()->width();
    const QPoint start = PointOf(0);
    const QPoint end = PointOf(shalom.size());
    EXPECT_GT(start.x(), width / 2);
    EXPECT_LT(end.x(), start.x());
    EXPECT_LT(PointOf(shalom.size() + 1).x(), width / 4) << "the English line at the left";
    view->Select(0, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(end.x() - 2, end.y()));
    EXPECT_EQ(view->Caret(), shalom.size());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(width - 1, start.y()));
    EXPECT_EQ(view->Caret(), 0u);

    std::string wide;
    for (int word = 0; word < 30; ++word) {
        wide += shalom + " ";
    }
    view->SetWrap(false);
    view->SetText(wide);
    EXPECT_GE(PointOf(wide.size()).x(), 0);
    EXPECT_LT(PointOf(wide.size()).x(), width / 4);
}
