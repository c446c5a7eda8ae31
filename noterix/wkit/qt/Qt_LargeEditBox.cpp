// Our own edit box, for texts too large for the toolkit's.

#include "wkit/qt/Qt_EditBox.h"
#include "wkit/qt/Qt_TextView.h"

#include <QPlainTextEdit>

namespace wkit {

namespace {

class Qt_LargeEditBox : public Qt_EditBox {
public:
    // Copies the old box's frame, geometry, focus by Tab (only where the old one is a
    // QPlainTextEdit), enabled state, visibility and focus, then hides it.
    Qt_LargeEditBox(const Qt_EditBox& replacing, std::function<void()> edited) {
        QAbstractScrollArea* old = replacing.Widget();
        view_ = new Qt_TextView(old->parentWidget());
        view_->setFrameShape(old->frameShape());
        view_->setGeometry(old->geometry());
        if (auto* plain = qobject_cast<QPlainTextEdit*>(old)) {
            view_->SetTabChangesFocus(plain->tabChangesFocus());
        }
        // Only a palette or font set on the old box itself is copied; otherwise the view inherits
        // from the parent as the old box did.
        if (old->testAttribute(Qt::WA_SetPalette)) {
            view_->setPalette(old->palette());
        }
        if (old->testAttribute(Qt::WA_SetFont)) {
            view_->setFont(old->font());
        }
        view_->setEnabled(old->isEnabled());
        // In the old box's place among its siblings: under the size grip.
        view_->stackUnder(old);
        // isHidden and not isVisible, so the view still shows when its window has not been shown
        // yet.
        view_->setVisible(!old->isHidden());
        if (old->hasFocus()) {
            view_->setFocus(Qt::OtherFocusReason);
        }
        old->hide();
        view_->SetChangeHandler(std::move(edited));
    }

    QAbstractScrollArea* Widget() const override { return view_; }

    void SetText(const plat::String& text) override {
        const std::size_t caret = view_->Caret();
        // A caret at the end of a non-empty text stays at the end of the new one: at byte 10 of 10
        // with a new text of 25 bytes it moves to 25; elsewhere the same offset is kept.
        const bool atEnd = caret > 0 && caret == view_->Text().Size();
        view_->SetText(std::string_view(text.c_str(), text.Length()));
        const std::size_t at = atEnd ? view_->Text().Size() : caret;
        view_->Select(at, at);
    }

    plat::String GetText() const override {
        // The view's text comes in two pieces, joined in order into one string reserved at once.
        const auto [before, after] = view_->Text().Pieces();
        plat::String text;
        text.Reserve(before.size() + after.size());
        text.AppendBytes(before.data(), before.size());
        text.AppendBytes(after.data(), after.size());
        return text;
    }

    bool GetTextWithCrLf(plat::String& text) const override {
        // One copy of a large text, not one with the toolkit's line ends and
        // another with ours.
        const TextBuffer& buffer = view_->Text();
        text.Empty();
        // Room for the text plus one byte per line for the added CRs.
        text.Reserve(buffer.Size() + buffer.LineCount());
        const auto [before, after] = buffer.Pieces();
        for (std::string_view piece : {before, after}) {
            // Each newline becomes CR LF: "a\nb" gives "a\r\nb".
            for (std::size_t end = piece.find('\n'); end != std::string_view::npos;
                 end = piece.find('\n')) {
                text.AppendBytes(piece.data(), end);
                text.Append("\r\n");
                piece.remove_prefix(end + 1);
            }
            // The rest after the last newline; a line split between the two pieces joins up, as
            // nothing is added between them.
            text.AppendBytes(piece.data(), piece.size());
        }
        return true;
    }

    void AppendText(const plat::String& text) override {
        view_->AppendText(std::string_view(text.c_str(), text.Length()));
    }

    void SetScrollBars(std::int32_t flags) override {
        // Bit 0 brings a horizontal bar and turns wrapping off; without it lines wrap and there is
        // no horizontal bar.
        const bool across = (flags & 1) != 0;
        view_->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAsNeeded
                                                   : Qt::ScrollBarAlwaysOff);
        view_->SetWrap(!across);
        view_->setVerticalScrollBarPolicy((flags & 2) != 0 ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOff);
    }

    void SelectNothing() override { view_->Select(0, 0); }

    void ExpectText(std::size_t bytes) override { view_->ExpectText(bytes); }

    void SetReadOnly(bool readOnly) override { view_->SetReadOnly(readOnly); }

    void StopTelling() override {
        // Null once the view has been deleted with its parent.
        if (view_) {
            view_->SetChangeHandler(nullptr);
        }
    }

    bool IsToolkitBox() const override { return false; }

private:
    QPointer<Qt_TextView> view_;
};

} // namespace

std::unique_ptr<Qt_EditBox> MakeLargeEditBox(const Qt_EditBox& replacing,
                                             std::function<void()> edited) {
    return std::make_unique<Qt_LargeEditBox>(replacing, std::move(edited));
}

} // namespace wkit
