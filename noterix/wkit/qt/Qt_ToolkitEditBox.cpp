// The toolkit's edit box, for texts of ordinary size.

#include "wkit/qt/QtText.h"
#include "wkit/qt/Qt_EditBox.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace wkit {

namespace {

// The toolkit's plain box lays out every paragraph with the document's one
// text option, and so draws a Hebrew or Arabic paragraph at the left. Its
// text engine turns a justified alignment into a right one for a paragraph
// whose own direction is right-to-left; with the left alignment beside it,
// nothing is stretched to the width, and a left-to-right paragraph stays
// exactly as it was. So each paragraph stands at the edge its first strong
// letter reads from, as in our own box for large notes.
void AlignParagraphsByDirection(QTextDocument& document) {
    QTextOption option = document.defaultTextOption();
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setAlignment(Qt::AlignLeft | Qt::AlignJustify);
    document.setDefaultTextOption(option);
}

class Qt_ToolkitEditBox : public Qt_EditBox {
public:
    Qt_ToolkitEditBox(QWidget* parent, const QString& text, bool tabChangesFocus,
                      std::function<void()> edited)
        : edit_(new QPlainTextEdit(parent)) {
        edit_->setFrameShape(QFrame::NoFrame);
        edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit_->setTabChangesFocus(tabChangesFocus);
        AlignParagraphsByDirection(*edit_->document());
        edit_->setPlainText(text);
        connection_ = QObject::connect(edit_, &QPlainTextEdit::textChanged, edit_,
                                       [edited = std::move(edited)] { edited(); });
    }

    QAbstractScrollArea* Widget() const override { return edit_; }

    void SetText(const plat::String& text) override {
        const QSignalBlocker quiet(edit_);
        const int caret = edit_->textCursor().position();
        const bool atEnd = caret > 0 && caret == End();
        edit_->setPlainText(ToQt(text));
        const int length = End();
        QTextCursor cursor = edit_->textCursor();
        cursor.setPosition(atEnd ? length : std::min(caret, length));
        edit_->setTextCursor(cursor);
    }

    plat::String GetText() const override { return FromQt(edit_->toPlainText()); }

    bool GetTextWithCrLf(plat::String&) const override { return false; }

    void AppendText(const plat::String& text) override {
        const QSignalBlocker quiet(edit_);
        QTextDocument* document = edit_->document();
        const int end = End();
        const bool caretAtEnd = edit_->textCursor().position() == end && end > 0;
        document->setUndoRedoEnabled(false);
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(ToQt(text));
        document->setUndoRedoEnabled(true);
        if (caretAtEnd) {
            QTextCursor caret = edit_->textCursor();
            caret.movePosition(QTextCursor::End);
            edit_->setTextCursor(caret);
        }
    }

    void SetScrollBars(std::int32_t flags) override {
        const bool across = (flags & 1) != 0;
        edit_->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAsNeeded
                                                   : Qt::ScrollBarAlwaysOff);
        edit_->setLineWrapMode(across ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        edit_->setVerticalScrollBarPolicy((flags & 2) != 0 ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOff);
    }

    void SelectNothing() override {
        QTextCursor cursor = edit_->textCursor();
        cursor.movePosition(QTextCursor::Start);
        edit_->setTextCursor(cursor);
    }

    void ExpectText(std::size_t) override {}

    void SetReadOnly(bool readOnly) override { edit_->setReadOnly(readOnly); }

    void StopTelling() override { QObject::disconnect(connection_); }

    bool IsToolkitBox() const override { return true; }

private:
    // The position after the last character (the document counts a final
    // paragraph mark).
    int End() const { return edit_->document()->characterCount() - 1; }

    QPointer<QPlainTextEdit> edit_;
    QMetaObject::Connection connection_;
};

} // namespace

std::unique_ptr<Qt_EditBox> MakeToolkitEditBox(QWidget* parent, const QString& text,
                                               bool tabChangesFocus, std::function<void()> edited) {
    return std::make_unique<Qt_ToolkitEditBox>(parent, text, tabChangesFocus, std::move(edited));
}

} // namespace wkit
