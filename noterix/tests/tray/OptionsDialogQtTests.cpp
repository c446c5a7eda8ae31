// The options dialog on the offscreen platform, worked through its own check
// boxes, buttons and keys as a person would, and judged by what the open
// notes then show.

#include "TestFolder.h"
#include "TrayQtTest.h"
#include "tray/OptionsDialog.h"
#include "tray/PinnetWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

namespace {

class OptionsDialogQt : public TrayQtTest {
protected:
    void SetUp() override {
        TrayQtTest::SetUp();
        plat::Preferences::Get().SetBool("UI.ShowScrollBars", true);
        plat::String lines;
        for (int i = 0; i < 40; ++i) {
            lines.Append("a line that needs the scroll bar\r\n");
        }
        note.SetSize(180, 120);
        note.SetPosition(200, 150);
        note.SetText(lines);
    }
    void TearDown() override {
        PinnetWindow::HideAll();
        PinnetWindow::FreeClosed();
    }
    // A key goes where the keyboard is: the dialog's focused control, which
    // passes on what it does not use.
    static void PressKey(QWidget* face, Qt::Key key) {
        QWidget* focused = face->focusWidget();
        QTest::keyClick(focused != nullptr ? focused : face, key);
    }
    // Whether the note shows a scroll bar beside its text.
    static bool ShowsScrollBar(PinnetWindow& window) {
        auto* edit = qobject_cast<QPlainTextEdit*>(ControlWidget(window, ControlNoteEdit));
        QApplication::processEvents(); // the text box lays its text out
        return edit != nullptr && edit->verticalScrollBar()->isVisible();
    }

    TestFolder home;
    ScopedHome scopedHome{home.Path()}; // the login start looks there
    Note note;
};

TEST_F(OptionsDialogQt, OptionsApplyToOpenNotesAtOKAndEscapePutsThemAwayUnchanged) {
    PinnetWindow* window = PinnetWindow::Open(note, nullptr, false);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ShowsScrollBar(*window));

    OptionsDialog options;
    ASSERT_TRUE(options.Create(true));
    QWidget* face = Face(options);
    auto* scrollBars = qobject_cast<QCheckBox*>(ControlWidget(options, ControlScrollBars));
    auto* ok = qobject_cast<QAbstractButton*>(ControlWidget(options, wkit::IdOK));
    ASSERT_NE(scrollBars, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(face->isVisible());
    EXPECT_TRUE(scrollBars->isChecked());

    QTest::mouseClick(scrollBars, Qt::LeftButton);
    EXPECT_FALSE(scrollBars->isChecked());
    PressKey(face, Qt::Key_Escape);
    EXPECT_FALSE(face->isVisible()) << "Escape left the options open";
    EXPECT_TRUE(ShowsScrollBar(*window)) << "Escape applied the options";
    EXPECT_TRUE(plat::Preferences::Get().GetBool("UI.ShowScrollBars", true));

    // Shown again, they are as they were; OK applies what is ticked.
    options.ShowCurrentState();
    options.Activate();
    EXPECT_TRUE(face->isVisible());
    EXPECT_TRUE(scrollBars->isChecked()) << "the change Escape dropped is still ticked";
    QTest::mouseClick(scrollBars, Qt::LeftButton);
    EXPECT_TRUE(ShowsScrollBar(*window)) << "the note changed before OK";
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(face->isVisible());
    EXPECT_FALSE(ShowsScrollBar(*window));
    EXPECT_FALSE(plat::Preferences::Get().GetBool("UI.ShowScrollBars", true));
}

} // namespace
