#pragma once

#include "plat/String.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace wkit {

// The box behind an edit control. The toolkit's keeps ordinary texts; ours
// keeps large ones (see Qt_ControlImp::LargeTextBytes). Both keep the caret
// where it was when their whole text is replaced, as someone may be typing
// when a merge brings a new text.
class Qt_EditBox {
public:
    virtual ~Qt_EditBox() = default;

    virtual QAbstractScrollArea* Widget() const = 0;
    virtual void SetText(const plat::String& text) = 0;
    virtual plat::String GetText() const = 0;
    // The text with CR LF line ends, made in one copy; false where the box
    // has no faster way than GetText.
    virtual bool GetTextWithCrLf(plat::String& text) const = 0;
    // A piece of the text being set, not an edit: nothing for undo.
    virtual void AppendText(const plat::String& text) = 0;
    // Bit 0 a horizontal bar (no wrapping), bit 1 a vertical one; either
    // shows only when there is something to scroll.
    virtual void SetScrollBars(std::int32_t flags) = 0;
    // The caret at the start, nothing selected.
    virtual void SelectNothing() = 0;
    virtual void ExpectText(std::size_t bytes) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    // No more edits are told: the control is going.
    virtual void StopTelling() = 0;
    // True for the toolkit's box, which a large text replaces with ours.
    virtual bool IsToolkitBox() const = 0;
};

// The toolkit's box: a new one in the parent, edits told to edited.
std::unique_ptr<Qt_EditBox> MakeToolkitEditBox(QWidget* parent, const QString& text,
                                               bool tabChangesFocus, std::function<void()> edited);
// Our own box, taking the place, look and focus of the one given (which is
// left hidden for the caller to delete), edits told to edited.
std::unique_ptr<Qt_EditBox> MakeLargeEditBox(const Qt_EditBox& replacing,
                                             std::function<void()> edited);

} // namespace wkit
