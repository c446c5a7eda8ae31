/*
 * Wraps the toolkit back-end's controls for dialogs. Attach or CreateIn links each control object
 * to its dialog, its id and the back-end's ControlImp, and every other method goes through Imp(),
 * doing nothing or giving a neutral answer once that back-end is gone. Edit boxes convert line
 * ends at the boundary and hand a large text over in pieces. Auto-preference check boxes register
 * with their dialog so that its OK commits them. Link buttons open only web and mail addresses.
 */
#include "wkit/Controls.h"

#include "plat/Preferences.h"
#include "wkit/Desktop.h"

#include <algorithm>

namespace wkit {

// Fails without changing anything when the dialog's back-end has no control with this id.
bool Control::Attach(Dialog& dialog, std::int32_t id) {
    ControlImp* imp = dialog.Control(id);
    if (imp == nullptr) {
        return false;
    }
    AttachControl(dialog, id, imp);
    return true;
}

void Control::AttachControl(Dialog& dialog, std::int32_t id, ControlImp* imp) {
    AttachImp(imp);
    control_ = imp;
    dialog_ = &dialog;
    id_ = id;
}

// A CR LF pair becomes one LF, and a lone CR also becomes LF, so "a\r\nb\rc" turns into "a\nb\nc".
plat::String EditBox::ToToolkit(const plat::String& text) {
    plat::String out;
    out.Reserve(text.Length());
    for (std::size_t i = 0; i < text.Length(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out.Append('\n');
            if (text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out.Append(c);
        }
    }
    return out;
}

// Each LF becomes CR LF and any CR is dropped, so text that already held CR LF does not end up
// doubled. The extra sixteenth reserved leaves room for the added CRs.
plat::String EditBox::FromToolkit(const plat::String& text) {
    plat::String out;
    out.Reserve(text.Length() + text.Length() / 16);
    for (std::size_t i = 0; i < text.Length(); ++i) {
        if (text[i] == '\n') {
            out.Append("\r\n");
        } else if (text[i] != '\r') {
            out.Append(text[i]);
        }
    }
    return out;
}

namespace {

// A large text reaches the toolkit in pieces of about this size, so that it
// is never held whole in another two forms on the way (toolkit line ends,
// the toolkit's own encoding) beside the note's own and the edit box's.
constexpr std::size_t TextPiece = std::size_t{1} << 20;

// Where a piece may end at or after `from`: never inside a CR LF pair nor
// inside a UTF-8 sequence.
std::size_t PieceEnd(const plat::String& text, std::size_t from) {
    // The clamp lets the last piece end exactly at the text's end.
    std::size_t end = std::min(from, text.Length());
    // Moves past any byte that follows a CR, and past each UTF-8 continuation byte (10xxxxxx), so
    // a piece never splits a CR LF pair or a multi-byte character.
    while (end < text.Length() &&
           (text[end - 1] == '\r' || (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)) {
        ++end;
    }
    return end;
}

} // namespace

void EditBox::SetText(const plat::String& text) {
    ControlImp* control = Imp();
    if (control != nullptr) {
        // Gives the back-end the full length up front, before any piece arrives.
        control->ExpectText(text.Length());
    }
    // Without a back-end, or for a text of 1 MiB or less, the whole text goes over in one call.
    if (control == nullptr || text.Length() <= TextPiece) {
        Window::SetText(ToToolkit(text));
        return;
    }
    std::size_t start = 0;
    while (start < text.Length()) {
        const std::size_t end = PieceEnd(text, start + TextPiece);
        const plat::String piece = ToToolkit(text.Mid(start, end - start));
        // The first piece replaces the old text and each later piece is appended to it.
        if (start == 0) {
            control->SetText(piece);
        } else {
            control->AppendText(piece);
        }
        start = end;
    }
}

plat::String EditBox::GetText() const {
    plat::String text;
    // The back-end may hand the text over with CR LF already. Only when it cannot is the toolkit
    // text converted here.
    if (Imp() != nullptr && Imp()->GetTextWithCrLf(text)) {
        return text;
    }
    return FromToolkit(Window::GetText());
}

void EditBox::SelectNothing() {
    if (Imp() != nullptr) {
        Imp()->SelectNothing();
    }
}

void EditBox::RemoveTextLimit() {
    if (Imp() != nullptr) {
        Imp()->RemoveTextLimit();
    }
}

void EditBox::SetReadOnly(bool readOnly) {
    if (Imp() != nullptr) {
        Imp()->SetReadOnly(readOnly);
    }
}

void EditBox::SetBackColour(plat::Colour colour) {
    // Colours live in the dialog's colour records by id, so they work without a back-end and
    // persist there.
    if (dialog_ != nullptr) {
        dialog_->SetControlBackColour(id_, colour);
    }
}

void EditBox::ResetColours() {
    if (dialog_ != nullptr) {
        dialog_->ResetControlBackColour(id_);
        dialog_->ResetControlTextColour(id_);
    }
}

void EditBox::ShowScrollBars(std::int32_t flags, bool show) {
    if (Imp() != nullptr) {
        const std::int32_t now = Imp()->ScrollBars();
        // Only the given bits change: with 1 already shown, showing flags 2 gives 3, and hiding 2
        // from 3 gives 1.
        Imp()->SetScrollBars(show ? (now | flags) : (now & ~flags));
    }
}

bool EditBox::HasScrollBars(std::int32_t flags) const {
    // True only when every asked bit is set, so asking 3 with only 2 shown gives false.
    return Imp() != nullptr && (Imp()->ScrollBars() & flags) == flags;
}

void ListBox::SetLines(const std::vector<plat::String>& lines) {
    if (Imp() != nullptr) {
        Imp()->SetLines(lines);
    }
}

std::int32_t ListBox::SelectedLine() const {
    return Imp() != nullptr ? Imp()->SelectedLine() : -1;
}

void ListBox::SelectLine(std::int32_t line) {
    if (Imp() != nullptr) {
        Imp()->SelectLine(line);
    }
}

void CheckBox::SetCheck(bool checked) {
    if (Imp() != nullptr) {
        Imp()->SetCheck(checked);
    }
}

bool CheckBox::GetCheck() const {
    return Imp() != nullptr && Imp()->GetCheck();
}

bool AutoPrefCheckBox::Bind(Dialog& dialog, std::int32_t id, const char* key, bool defaultValue) {
    // Only an attached control is registered, so a failed bind leaves OK with nothing to commit.
    if (!Attach(dialog, id)) {
        return false;
    }
    key_ = key;
    defaultValue_ = defaultValue;
    dialog.RegisterAutoPref(this);
    // Shows the stored value, or the default when none is stored.
    SetCheck(plat::Preferences::Get().GetBool(key, defaultValue));
    return true;
}

void AutoPrefCheckBox::Revert() {
    SetCheck(plat::Preferences::Get().GetBool(key_.c_str(), defaultValue_));
}

void AutoPrefCheckBox::Commit() {
    plat::Preferences::Get().SetBool(key_.c_str(), GetCheck());
}

bool Button::CreateIn(Dialog& dialog, std::int32_t id, const plat::String& caption,
                      const Rect& rect) {
    if (dialog.OwnImp() == nullptr) {
        return false;
    }
    ControlImp* imp = dialog.OwnImp()->CreateControl(ControlKind::Button, id, caption, rect);
    if (imp == nullptr) {
        return false;
    }
    AttachControl(dialog, id, imp);
    return true;
}

// Refuses any control that is not a static text, before attaching.
bool URLButton::Attach(Dialog& dialog, std::int32_t id) {
    ControlImp* imp = dialog.Control(id);
    if (imp == nullptr ||
        (imp->Kind() != ControlKind::Static && imp->Kind() != ControlKind::CentredStatic)) {
        return false;
    }
    if (!Control::Attach(dialog, id)) {
        return false;
    }
    imp->SetUnderlined(true);
    imp->SetCursorShape(CursorShape::Hand);
    // Set through the dialog's colour record, so the blue stays until that record is reset.
    dialog.SetControlTextColour(id, plat::Colour{0, 0, 255});
    return true;
}

bool URLButton::LinkFor(const plat::String& text, plat::String& link) {
    plat::String trimmed = text;
    trimmed.Trim();
    std::size_t at = 0;
    if (trimmed.StartsWithNoCase("mailto:")) {
        link = trimmed;
        // "mailto:" is 7 characters, so a bare "mailto:" with no address gives false.
        return trimmed.Length() > 7;
    }
    if (!trimmed.Find("://", at)) {
        link = plat::String("http://") + trimmed;
        return !trimmed.IsEmpty();
    }
    link = trimmed;
    // A link never starts a program or opens a local file.
    return trimmed.StartsWithNoCase("http://") || trimmed.StartsWithNoCase("https://");
}

bool URLButton::OnMouseDown(std::uint32_t flags, Point) {
    if ((flags & MouseLeft) == 0) {
        return false;
    }
    plat::String link;
    if (LinkFor(Window::GetText(), link)) {
        Desktop::OpenUrl(link);
    }
    // A left click is always taken as handled, even when the text makes no link.
    return true;
}

} // namespace wkit
