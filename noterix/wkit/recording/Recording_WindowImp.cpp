/*
 * Carries out the recording windows and controls without a display: windows and dialogs are plain
 * rectangles and flags, sized from dialog templates with a fixed-width text measure. A modal run
 * builds the dialog, lets the owning Dialog initialise it, records what a user would see with the
 * back-end and runs the test's whileModal hook. It then takes the next scripted answer and presses
 * the matching control through Click, so the Dialog code handles it as a real press. A dialog
 * still not ended gets an IdCancel click, and the window is destroyed before its end code is
 * returned. Geometry changes pass through SetWindowRect, which clamps to the minimum size and
 * reports moves and resizes to the owning Window.
 */
#include "wkit/recording/Recording_WindowImp.h"

#include "wkit/Dialog.h"
#include "wkit/GC.h"
#include "wkit/recording/Recording_ApplicationImp.h"

#include <algorithm>

namespace wkit {

namespace {

// Dialog units of the fixed recording font.
constexpr std::int32_t baseX = Recording_GCImp::CharWidth;
// Template units: x in quarters of a character width, y in eighths of a line height, so a template
// width of 200 is 200*6/4 = 300 pixels and a height of 100 is 100*13/8 = 162.
constexpr std::int32_t baseY = Recording_GCImp::LineHeight;

// Drops every '&', so a caption "&Yes" and a scripted "Yes" compare equal.
std::string WithoutMnemonics(const plat::String& text) {
    std::string out;
    for (std::size_t i = 0; i < text.Length(); ++i) {
        if (text[i] != '&') {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace

// With TextWordBreak a line holds rect width / 6 characters, at least 1; without it only newlines
// end a line. Example: "hello world again" in a 60-pixel rect allows 10 per line: the first scan
// stops at 10 and backs off to the blank at 5, then "world" ends likewise, then "again", so three
// lines, 30 wide and 39 high.
Rect Recording_GCImp::Measure(const plat::String& text, const Rect& rect, std::uint32_t flags,
                              const DrawState&) {
    // Greedy wrapping by characters of a fixed width, breaking at blanks
    // where it can.
    const std::int32_t perLine =
        (flags & TextWordBreak) != 0 ? std::max(1, rect.Width() / CharWidth) : 1 << 30;
    std::int32_t lines = 0;
    std::int32_t widest = 0;
    std::size_t start = 0;
    const std::size_t length = text.Length();
    // The lines == 0 test makes empty text measure as one line, 0 wide and 13 high.
    while (start < length || lines == 0) {
        std::size_t end = start;
        std::size_t lastBlank = std::string::npos;
        while (end < length && text[end] != '\n' &&
               static_cast<std::int32_t>(end - start) < perLine) {
            if (text[end] == ' ') {
                lastBlank = end;
            }
            ++end;
        }
        // Backs off to the last blank only when the width cut the line, not at a newline or the
        // end; a word with no blank after start is cut at the width.
        if (end < length && text[end] != '\n' && lastBlank != std::string::npos &&
            lastBlank > start) {
            end = lastBlank;
        }
        widest = std::max(widest, static_cast<std::int32_t>(end - start) * CharWidth);
        ++lines;
        // A newline or the blank broken at is skipped, counted in neither line.
        start = end < length && (text[end] == '\n' || text[end] == ' ') ? end + 1 : end;
        if (start >= length) {
            break;
        }
    }
    return Rect{rect.left, rect.top, rect.left + widest, rect.top + lines * LineHeight};
}

Recording_ControlImp::Recording_ControlImp(Recording_WindowImp&, ControlKind kind, std::int32_t id,
                                           const plat::String& text, const Rect& rect, bool visible)
    : kind_(kind), id_(id) {
    exists_ = true;
    visible_ = visible;
    text_ = text;
    rect_ = rect;
}

Recording_WindowImp::Recording_WindowImp(Recording_ApplicationImp& backend, Window* owner)
    : backend_(backend) {
    owner_ = owner;
}

Dialog* Recording_WindowImp::OwnerDialog() const {
    return dynamic_cast<Dialog*>(owner_);
}

// A second create fails. A child window is visible at once; a top-level one stays hidden until
// Show or Activate. The rect is set directly, so the owner gets no OnMove or OnSize here.
bool Recording_WindowImp::CreatePlain(Window* parent) {
    if (exists_) {
        return false;
    }
    exists_ = true;
    rect_ = Rect::FromSize(100, 100, 300, 300);
    if (parent != nullptr) {
        visible_ = true;
    }
    return true;
}

// A window that exists already is not rebuilt. The client size is set before the controls are
// made, so an OnSize that SetWindowRect sends to the owner comes while controls_ is still empty.
bool Recording_WindowImp::Build(const DialogTemplate& source) {
    if (exists_) {
        return false;
    }
    exists_ = true;
    ended_ = false;
    visible_ = false;
    templateId_ = source.id;
    text_ = source.caption != nullptr ? source.caption : "";
    // Only an own-caption template gets the portable frame, which takes sizing from the style and
    // caption height and drag distance from the back-end's metrics.
    if ((source.style & OwnCaption) != 0) {
        frame_ = std::make_unique<CaptionFrame>(*this, (source.style & SizingBorder) != 0,
                                                backend_.GetMetric(ServicesImp::OwnCaptionHeight),
                                                (source.style & MinimiseBox) != 0 ? 2 : 1,
                                                backend_.GetMetric(ServicesImp::DragDistance));
    }
    rect_ = Rect::FromSize(200, 150, 0, 0);
    SetClientSize(source.width * baseX / 4, source.height * baseY / 8);
    for (std::size_t i = 0; i < source.controlCount; ++i) {
        const ControlTemplate& control = source.controls[i];
        const Rect rect = Rect::FromSize(control.x * baseX / 4, control.y * baseY / 8,
                                         control.width * baseX / 4, control.height * baseY / 8);
        // Controls are keyed by id, so a template repeating an id keeps only the last; a control
        // is visible unless its style has Hidden.
        controls_[control.id] = std::make_unique<Recording_ControlImp>(
            *this, control.kind, control.id, control.text != nullptr ? control.text : "", rect,
            (control.style & Hidden) == 0);
    }
    return true;
}

bool Recording_WindowImp::CreateDialog(const DialogTemplate& source, Window*) {
    if (!Build(source)) {
        return false;
    }
    // InitDialog runs once the controls exist; returning exists_ makes a dialog destroyed during
    // InitDialog report failure.
    if (Dialog* dialog = OwnerDialog()) {
        dialog->InitDialog();
    }
    return exists_;
}

std::int32_t Recording_WindowImp::RunModal(const DialogTemplate& source, Window*) {
    if (!Build(source)) {
        return -1;
    }
    Dialog* dialog = OwnerDialog();
    if (dialog != nullptr) {
        dialog->InitDialog();
    }
    visible_ = true;
    // Records the title, the owner's DescribeText as the text and the visible push buttons in
    // ascending id order, before the hook or the answer can change them.
    ShownDialog shown{templateId_,
                      text_.c_str(),
                      owner_ != nullptr ? owner_->DescribeText().c_str() : "",
                      {},
                      false};
    for (const auto& [id, control] : controls_) {
        if (!control->visible_) {
            continue;
        }
        if (control->kind_ == ControlKind::Button || control->kind_ == ControlKind::DefaultButton) {
            shown.buttons.push_back(control->text_.c_str());
        } else if (control->kind_ == ControlKind::CheckBox) {
            shown.checkBoxShown = true;
        }
    }
    backend_.RecordModal(shown);
    ScriptedAnswer answer;
    if (backend_.whileModal) {
        backend_.whileModal();
    }
    if (backend_.NextAnswer(answer)) {
        // Ticking sets every visible check box directly, with no click, so the dialog only sees
        // the checked state when it reads it.
        if (answer.tickCheckBox) {
            for (const auto& [id, control] : controls_) {
                if (control->kind_ == ControlKind::CheckBox && control->visible_) {
                    control->checked_ = true;
                }
            }
        }
        // A caption overrides the id: of the visible controls whose caption matches, of any kind,
        // the one with the highest id wins. With neither set, target stays 0 and nothing is
        // pressed.
        std::int32_t target = answer.id;
        for (const auto& [id, control] : controls_) {
            if (!answer.button.empty() && control->visible_ &&
                WithoutMnemonics(control->text_) == WithoutMnemonics(answer.button.c_str())) {
                target = id;
            }
        }
        if (target != 0) {
            // A button the dialog lacks is no press: it goes as by Escape, and
            // the recorded dialog lists the buttons it had.
            static_cast<void>(Click(target));
        }
    }
    // Reached when no answer was scripted, the target was missing or disabled, or the press did
    // not call EndDialog.
    if (!ended_ && dialog != nullptr && exists_) {
        // Nothing pressed: the user closed it with Escape.
        dialog->ControlClicked(IdCancel);
    }
    // If even the IdCancel handling did not end the dialog, IdCancel is returned anyway.
    const std::int32_t code = ended_ ? endCode_ : IdCancel;
    Destroy();
    return code;
}

// The check box flips before ControlClicked, so the dialog's handler reads the new state.
bool Recording_WindowImp::Click(std::int32_t id) {
    const auto found = controls_.find(id);
    if (found == controls_.end() || !found->second->enabled_) {
        return false;
    }
    Recording_ControlImp& control = *found->second;
    if (control.kind_ == ControlKind::CheckBox) {
        control.checked_ = !control.checked_;
    }
    if (Dialog* dialog = OwnerDialog()) {
        dialog->ControlClicked(id);
    }
    return true;
}

void Recording_WindowImp::FrameMouse(NonClientEvent event, Point point, std::uint32_t flags) {
    if (frame_) {
        frame_->Mouse(event, flags, point, Point{rect_.left + point.x, rect_.top + point.y},
                      owner_);
    }
}

// Only marks the end; RunModal reads ended_ and endCode_ after the answer and destroys the window
// then.
void Recording_WindowImp::EndDialog(std::int32_t code) {
    ended_ = true;
    endCode_ = code;
    visible_ = false;
}

// Repeated calls do nothing once exists_ is false. Every control's attached Window is detached and
// the owner told before controls_ is cleared, so the controls are freed last.
void Recording_WindowImp::Destroy() {
    if (!exists_) {
        return;
    }
    exists_ = false;
    visible_ = false;
    for (auto& [id, control] : controls_) {
        if (Window* attached = control->Owner()) {
            attached->DetachImp();
        }
    }
    if (owner_ != nullptr) {
        owner_->WindowDestroyed();
    }
    controls_.clear();
}

Rect Recording_WindowImp::GetClientRect() const {
    if (frame_) {
        const Rect client = frame_->ClientRect();
        return Rect{0, 0, client.Width(), client.Height()};
    }
    return Rect{0, 0, rect_.Width(), rect_.Height()};
}

// Top-left of the client area in screen terms: the window's place plus the frame's client offset,
// or the window's place alone without a frame.
Point Recording_WindowImp::ClientOrigin() const {
    const Rect client = frame_ ? frame_->ClientRect() : Rect{};
    return Point{rect_.left + client.left, rect_.top + client.top};
}

// Without a frame minWidth_ and minHeight_ bound the window itself, since client and window are
// one: a minimum of 200 turns a requested width of 150 into 200. The frame is resized before
// OnSize, so the client size reported is the new one; OnMove and OnSize come only on an actual
// change.
void Recording_WindowImp::SetWindowRect(const Rect& requested) {
    // A top-level window keeps to its minimum size as the toolkit would.
    Rect rect = requested;
    const std::int32_t leastWidth = frame_ ? frame_->MinimumWindowWidth() : minWidth_;
    const std::int32_t leastHeight = frame_ ? frame_->MinimumWindowHeight() : minHeight_;
    rect.right = rect.left + std::max(rect.Width(), leastWidth);
    rect.bottom = rect.top + std::max(rect.Height(), leastHeight);
    const bool resized = rect.Width() != rect_.Width() || rect.Height() != rect_.Height();
    const bool moved = rect.left != rect_.left || rect.top != rect_.top;
    rect_ = rect;
    if (frame_) {
        frame_->SetWindowSize(rect_.Width(), rect_.Height());
    }
    if (owner_ != nullptr) {
        if (moved) {
            owner_->OnMove(rect_.left, rect_.top);
        }
        if (resized) {
            const Rect client = GetClientRect();
            owner_->OnSize(client.Width(), client.Height());
        }
    }
}

// Keeps the top-left corner; with a frame the layout adds the caption and borders to get the
// window size.
void Recording_WindowImp::SetClientSize(std::int32_t width, std::int32_t height) {
    if (frame_) {
        const CaptionLayout& layout = frame_->Layout();
        width = layout.WindowWidth(width);
        height = layout.WindowHeight(height);
    }
    SetWindowRect(Rect::FromSize(rect_.left, rect_.top, width, height));
}

// Stores the minimum without resizing; it takes effect at the next SetWindowRect.
void Recording_WindowImp::SetMinimumClientSize(std::int32_t width, std::int32_t height) {
    minWidth_ = width;
    minHeight_ = height;
    if (frame_) {
        frame_->SetMinimumClientSize(width, height);
    }
}

ControlImp* Recording_WindowImp::Control(std::int32_t id) {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second.get();
}

// An id already present is refused with nullptr and the first control stays.
ControlImp* Recording_WindowImp::CreateControl(ControlKind kind, std::int32_t id,
                                               const plat::String& text, const Rect& rect) {
    if (controls_.count(id) != 0) {
        return nullptr;
    }
    controls_[id] = std::make_unique<Recording_ControlImp>(*this, kind, id, text, rect, true);
    return controls_[id].get();
}

} // namespace wkit
