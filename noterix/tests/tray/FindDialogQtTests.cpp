// The notes list with its search field on the offscreen platform, with as
// many notes as a person may keep: typed into and chosen from by keys.

#include "../notes/ScriptedUser.h"
#include "TestFolder.h"
#include "TrayQtTest.h"
#include "notes/NotesKeeper.h"
#include "tray/FindDialog.h"
#include "tray/PinnetWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

namespace {

constexpr int manyNotes = 10000;

class FindDialogQt : public TrayQtTest {
protected:
    void SetUp() override {
        TrayQtTest::SetUp();
        for (int i = 0; i < manyNotes; ++i) {
            plat::String text;
            text.Format("Note %d\r\nabout %s", i, i % 2 == 0 ? "tea" : "caf\xC3\xA9");
            keeper.CreateNote().SetText(text);
        }
    }
    void TearDown() override {
        FindDialog::Close();
        PinnetWindow::HideAll();
        PinnetWindow::FreeClosed();
    }

    TestFolder home;
    ScopedHome scopedHome{home.Path()};
    ScriptedUser user;
    NotesKeeper keeper{user};
};

TEST_F(FindDialogQt, TenThousandNotesScrollAndTypingThenEnterShowsTheOneFound) {
    FindDialog::Open(keeper);
    FindDialog* dialog = FindDialog::Current();
    ASSERT_NE(dialog, nullptr);
    auto* list = qobject_cast<QListWidget*>(ControlWidget(*dialog, ControlFindList));
    auto* field = qobject_cast<QPlainTextEdit*>(ControlWidget(*dialog, ControlFindText));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(Face(*dialog)->isVisible());
    QApplication::processEvents();

    // Every note is in the list, one a line, and the last can be reached.
    ASSERT_EQ(list->count(), manyNotes);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Note 0"));
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    list->scrollToBottom();
    QApplication::processEvents();
    const QRect last = list->visualItemRect(list->item(manyNotes - 1));
    EXPECT_TRUE(list->viewport()->rect().contains(last)) << "the last note cannot be reached";

    // Typed as a person types: the list follows each key, accents aside.
    field->setFocus();
    QTest::keyClicks(field, "CAFE");
    EXPECT_EQ(list->count(), manyNotes / 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Note 1"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, "note 9999");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Note 9999"));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("note 9999")); // no line break from the keys

    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(FindDialog::Current(), nullptr);
    ASSERT_EQ(PinnetWindow::Count(), 1u);
    EXPECT_STREQ(PinnetWindow::NoteAt(0)->MenuTitle().c_str(), "Note 9999");
}

TEST_F(FindDialogQt, EscapeClosesTheListAndShowsNothing) {
    FindDialog::Open(keeper);
    FindDialog* dialog = FindDialog::Current();
    ASSERT_NE(dialog, nullptr);
    auto* field = ControlWidget(*dialog, ControlFindText);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(FindDialog::Current(), nullptr);
    EXPECT_EQ(PinnetWindow::Count(), 0u);
}

} // namespace
