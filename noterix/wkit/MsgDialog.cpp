/*
 * Message dialogs are built on dialog templates and paint their own text. MsgDialog hides the
 * template's text control and keeps its rectangle as textArea_. When the dialog opens, it attaches
 * any extras, then Fit measures the wrapped text and grows the dialog by the difference, moving
 * controls through the PlaceButtons hook. AlertDialog and QuestionDialog override that hook and,
 * for questions, AttachExtras. The free functions Alert and Question::Ask run modal dialogs whose
 * check box, when a preference key is given, can suppress later showings or remember an answer.
 * Notice shows modeless topmost alerts, tracked in a static list so that duplicates are reused and
 * notices on the same topic are replaced.
 */
#include "wkit/MsgDialog.h"

#include "plat/Preferences.h"
#include "wkit/Application.h"
#include "wkit/Desktop.h"
#include "wkit/GC.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace wkit {

namespace {

// Room between the text and the sunken edge around it.
constexpr std::int32_t textMargin = 8;

// Without a parent this falls back to the application's main window, and it can still return null.
Window* DefaultParent(Window* parent) {
    if (parent != nullptr) {
        return parent;
    }
    Application* application = Application::Get();
    return application != nullptr ? application->MainWindow() : nullptr;
}

// The function-local static list holds non-owning pointers. Notice adds to it, and both the
// destructor and OnDestroy remove from it.
std::vector<NoticeDialog*>& Notices() {
    static std::vector<NoticeDialog*> notices;
    return notices;
}

// Room kept between a notice and the window it keeps clear of.
constexpr std::int32_t noticeGap = 8;

// Below the window being typed into, else above it, else beside it, where
// the work area has room: the text being typed stays in sight. Where none
// has, the notice keeps the place the window system gives it.
void PlaceClearOf(Window& notice, const Rect& typedInto) {
    const Rect work = Desktop::WorkArea();
    Rect own = notice.GetWindowRect();
    if (own.Height() == notice.GetClientRect().Height()) {
        // Not framed yet: the window manager's caption is still to come.
        own.bottom += Desktop::GetMetric(Desktop::Metric::CaptionHeight) +
                      2 * Desktop::GetMetric(Desktop::Metric::SizeFrameHeight);
    }
    const std::int32_t width = own.Width();
    const std::int32_t height = own.Height();
    // The upper bound is never below work.left, because std::clamp needs lo <= hi. A notice wider
    // than the work area is therefore pinned to its left edge.
    const auto clampX = [&](std::int32_t x) {
        return std::clamp(x, work.left, std::max(work.left, work.right - width));
    };
    const auto clampY = [&](std::int32_t y) {
        return std::clamp(y, work.top, std::max(work.top, work.bottom - height));
    };
    // For example, typedInto spanning x 100 to 500 with a notice 200 wide gives centreX 200,
    // before clamping.
    const std::int32_t centreX = clampX((typedInto.left + typedInto.right - width) / 2);
    const std::int32_t centreY = clampY((typedInto.top + typedInto.bottom - height) / 2);
    const Point places[] = {
        {centreX, typedInto.bottom + noticeGap},
        {centreX, typedInto.top - noticeGap - height},
        {typedInto.right + noticeGap, centreY},
        {typedInto.left - noticeGap - width, centreY},
    };
    // The first candidate wholly inside the work area wins: the intersection equals the candidate
    // only then. The order is below, above, right, left.
    for (const Point& place : places) {
        const Rect at = Rect::FromSize(place.x, place.y, width, height);
        Rect inside;
        if (Rect::Intersect(at, work, inside) && inside == at) {
            notice.Move(place.x, place.y);
            return;
        }
    }
}

void MoveBy(Dialog& dialog, std::int32_t id, std::int32_t dx, std::int32_t dy) {
    Rect rect = dialog.GetControlRect(id);
    rect.Offset(dx, dy);
    dialog.SetControlRect(id, rect);
}

} // namespace

MessageTemplates& MessageTemplates::Get() {
    static MessageTemplates templates;
    return templates;
}

MsgDialog::MsgDialog(std::uint16_t templateId, std::int32_t textControl, std::int32_t checkBoxId,
                     Window* parent)
    : Dialog(templateId, parent), textControl_(textControl), checkBoxId_(checkBoxId) {}

// The placeholder's rect must be captured before AttachExtras and Fit run, since both size and
// place things from textArea_.
bool MsgDialog::OnInitDialog() {
    SetText(title_);
    if (ControlImp* placeholder = Control(textControl_)) {
        textArea_ = placeholder->GetWindowRect();
        placeholder->Show(false);
    }
    AttachExtras();
    Fit();
    return true;
}

void MsgDialog::Fit() {
    std::int32_t height = 0;
    if (GC* gc = CreateGC()) {
        gc->SetFont(GetFont());
        Rect measured = textArea_;
        gc->MeasureText(text_, TextWordBreak, measured);
        height = measured.Height();
        ReleaseGC(gc);
    }
    // Growing by twice the margin makes the inset rect painted in OnPaint exactly as wide as the
    // width the text was measured at.
    const std::int32_t dx = 2 * textMargin;
    // For example, a placeholder 40 high and text measuring 60 gives dy = 60 + 16 - 40 = 36; a
    // shorter text gives a negative dy and the dialog shrinks.
    std::int32_t dy = height + 2 * textMargin - textArea_.Height();
    // A text taller than the screen would push the buttons off it: the
    // dialog stops at the work area and the text is cut there.
    std::int32_t frame = GetWindowRect().Height() - GetClientRect().Height();
    if (frame == 0) {
        // Not shown yet: the window manager's frame is still to come.
        frame = Desktop::GetMetric(Desktop::Metric::CaptionHeight) +
                2 * Desktop::GetMetric(Desktop::Metric::SizeFrameHeight);
    }
    // When room is not positive the dialog is already too tall, and dy is left unlimited.
    const std::int32_t room = Desktop::WorkArea().Height() - GetClientRect().Height() - frame;
    if (room > 0 && dy > room) {
        dy = room;
    }
    // PlaceButtons runs first because PlaceCheckBox may reduce dy, and ResizeBy must use the
    // reduced value.
    PlaceButtons(dx, dy);
    ResizeBy(dx, dy);
}

void MsgDialog::PlaceCheckBox(std::int32_t dx, std::int32_t& dy) {
    if (checkBoxId_ == -1 || Control(checkBoxId_) == nullptr) {
        return;
    }
    // A shown box moves by half of dx, keeping it centred as the dialog widens, and down by dy.
    if (checkShown_) {
        MoveBy(*this, checkBoxId_, dx / 2, dy);
        return;
    }
    // A hidden box gives its space to the text. With the text area's bottom at 60 and the box's
    // bottom at 80, d is 20, the area extends to 80 and dy drops by 20.
    ShowControl(checkBoxId_, false);
    const std::int32_t d = GetControlRect(checkBoxId_).bottom - textArea_.bottom;
    dy -= d;
    textArea_.bottom += d;
}

void MsgDialog::PlaceButtons(std::int32_t dx, std::int32_t& dy) {
    PlaceCheckBox(dx, dy);
}

// The client area and the text area grow by the same amounts, so the text keeps its distance from
// the edges.
void MsgDialog::ResizeBy(std::int32_t dx, std::int32_t dy) {
    const Rect client = GetClientRect();
    SetClientSize(client.Width() + dx, client.Height() + dy);
    GrowTextArea(dx, dy);
}

void MsgDialog::GrowTextArea(std::int32_t dx, std::int32_t dy) {
    textArea_.right += dx;
    textArea_.bottom += dy;
}

void MsgDialog::AttachExtras() {
    if (checkShown_ && checkBoxId_ != -1) {
        checkBox_.Attach(*this, checkBoxId_);
    }
}

bool MsgDialog::OnPaint() {
    RedrawGC gc(*this);
    gc.SetFont(GetFont());
    gc.DrawEdge(textArea_, EdgeSunkenOuter);
    gc.DrawText(text_, textArea_.Inset(textMargin), TextCentre | TextVCentre | TextWordBreak);
    return true;
}

// ticked_ stays false when the box was not offered or has no attached control.
bool MsgDialog::OnOK() {
    ticked_ = checkShown_ && checkBox_.Imp() != nullptr && checkBox_.GetCheck();
    return Dialog::OnOK();
}

AlertDialog::AlertDialog(Window* parent)
    : MsgDialog(MessageTemplates::Get().alert, MessageTemplates::Get().alertText,
                MessageTemplates::Get().alertCheckBox, parent) {}

// The OK button moves like the check box: half of dx across and dy down.
void AlertDialog::PlaceButtons(std::int32_t dx, std::int32_t& dy) {
    PlaceCheckBox(dx, dy);
    MoveBy(*this, MessageTemplates::Get().alertOK, dx / 2, dy);
}

NoticeDialog::NoticeDialog(const char* topic)
    : AlertDialog(nullptr), topic_(topic != nullptr ? topic : "") {}

// The pointer is removed both here and in OnDestroy, whichever comes first; removing a pointer
// that is absent does nothing.
NoticeDialog::~NoticeDialog() {
    std::erase(Notices(), this);
}

bool NoticeDialog::OnDestroy() {
    std::erase(Notices(), this);
    return AlertDialog::OnDestroy();
}

const std::vector<NoticeDialog*>& OpenNotices() {
    return Notices();
}

QuestionDialog::QuestionDialog(Window* parent, const std::vector<plat::String>& captions)
    : MsgDialog(MessageTemplates::Get().question, MessageTemplates::Get().questionText,
                MessageTemplates::Get().questionCheckBox, parent),
      captions_(captions) {}

// The first two captions reuse the template's buttons. Each further one is created on the second
// button's rect with id second + i + 99, so the third caption gets second + 101.
void QuestionDialog::AttachExtras() {
    const MessageTemplates& ids = MessageTemplates::Get();
    const Rect first = GetControlRect(ids.questionFirst);
    const Rect second = GetControlRect(ids.questionSecond);
    buttonIds_.clear();
    buttons_.clear();
    for (std::size_t i = 0; i < captions_.size(); ++i) {
        auto button = std::make_unique<Button>();
        bool attached = false;
        if (i < 2) {
            attached = button->Attach(*this, i == 0 ? ids.questionFirst : ids.questionSecond);
        } else {
            const std::int32_t id = ids.questionSecond + static_cast<std::int32_t>(i) - 1 + 100;
            attached = button->CreateIn(*this, id, captions_[i], second);
        }
        if (attached) {
            button->SetCaption(captions_[i]);
            buttonIds_.push_back(button->Id());
            buttons_.push_back(std::move(button));
        }
    }
    // Without a second caption the second template button has no use.
    if (captions_.size() < 2) {
        ShowControl(ids.questionSecond, false);
    }
    // Measure the captions in the dialog's font; the row is centred.
    std::vector<std::int32_t> widths;
    std::int32_t total = 0;
    // The gap between buttons is taken from the spacing of the two template buttons.
    const std::int32_t gap = second.left - first.right;
    if (GC* gc = CreateGC()) {
        gc->SetFont(GetFont());
        for (const plat::String& caption : captions_) {
            plat::String shown = caption;
            // The mnemonic marker takes no room.
            plat::String plain;
            for (std::size_t i = 0; i < shown.Length(); ++i) {
                // Each ampersand that is not followed by another is dropped, so "&Yes" is measured
                // as "Yes".
                if (shown[i] != '&' || shown[i + 1] == '&') {
                    plain.Append(shown[i]);
                }
            }
            // Each button gets its caption's width plus 16, and never less than the template
            // button's width.
            widths.push_back(std::max(gc->TextWidth(plain) + 16, first.Width()));
        }
        ReleaseGC(gc);
    }
    // Without a GC, every button falls back to the template button's width.
    widths.resize(buttons_.size(), first.Width());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        total += widths[i] + (i > 0 ? gap : 0);
    }
    // A row wider than the text area widens the dialog by the excess, and a shown check box moves
    // half of it to stay centred.
    if (total > textArea_.Width()) {
        const std::int32_t difference = total - textArea_.Width();
        ResizeBy(difference, 0);
        if (checkShown_ && checkBoxId_ != -1) {
            MoveBy(*this, checkBoxId_, difference / 2, 0);
        }
    }
    // The row is centred in the client area: a client 300 wide and a row 200 wide start at x = 50.
    std::int32_t x = (GetClientRect().Width() - total) / 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->SetWindowRect(Rect{x, second.top, x + widths[i], second.bottom});
        x += widths[i] + gap;
    }
    // The base class attaches the check box after the buttons are placed.
    MsgDialog::AttachExtras();
}

void QuestionDialog::PlaceButtons(std::int32_t dx, std::int32_t& dy) {
    PlaceCheckBox(dx, dy);
    for (std::int32_t id : buttonIds_) {
        MoveBy(*this, id, dx / 2, dy);
    }
}

// A button's position in buttonIds_ becomes the answer, and the press closes the dialog as OK.
bool QuestionDialog::OnCommand(std::int32_t id) {
    for (std::size_t i = 0; i < buttonIds_.size(); ++i) {
        if (buttonIds_[i] == id) {
            answer_ = static_cast<std::int32_t>(i);
            return OnOK();
        }
    }
    return MsgDialog::OnCommand(id);
}

bool QuestionDialog::OnCancel() {
    // Cancelling clears the tick, so Ask remembers nothing.
    answer_ = -1;
    ticked_ = false;
    return MsgDialog::OnCancel();
}

void Alert(std::uint16_t titleId, std::uint16_t textId, Window* parent, const char* key) {
    plat::String title, text;
    plat::ResourceID{plat::ResourceID::StringKind, titleId}.LoadString(title);
    plat::ResourceID{plat::ResourceID::StringKind, textId}.LoadString(text);
    Alert(title, text, parent, key);
}

void Alert(const plat::String& title, const plat::String& text, Window* parent, const char* key) {
    auto& preferences = plat::Preferences::Get();
    // A key stored as false suppresses the alert. A missing key reads as true, so the alert is
    // shown.
    if (key != nullptr && !preferences.GetBool(key, true)) {
        return;
    }
    // A notice that comes while a note is being typed into would take its
    // keys (a Space dismisses it unread): it waits for a pause in the typing.
    if (Application* application = Application::Get()) {
        application->WaitForTypingPause();
    }
    AlertDialog dialog(DefaultParent(parent));
    dialog.SetTitle(title);
    dialog.SetMessage(text);
    dialog.OfferCheckBox(key != nullptr);
    dialog.DoModal();
    if (key != nullptr) {
        // Whatever AskAgain reports is stored under the key and decides whether the next Alert
        // with this key is shown.
        preferences.SetBool(key, dialog.AskAgain());
    }
}

void Notice(const plat::String& title, const plat::String& text, const char* topic) {
    Application* application = Application::Get();
    if (application == nullptr) {
        Alert(title, text); // no loop to leave it to
        return;
    }
    const std::optional<Rect> typedInto = application->WindowTypedInto();
    // When nothing is being typed into, the notice may take the keyboard.
    const bool takesKeyboard = !typedInto;
    // Copied: closing a notice takes it off the list.
    const std::vector<NoticeDialog*> open = Notices();
    for (NoticeDialog* notice : open) {
        // A notice with the same title and text is reused rather than shown twice. An open notice
        // with the same topic but other content is destroyed so the new one replaces it.
        if (notice->Title() == title && notice->Message() == text) {
            if (takesKeyboard) {
                notice->Activate();
            }
            return;
        }
        if (topic != nullptr && notice->Topic() == topic) {
            notice->Destroy();
        }
    }
    auto notice = std::make_unique<NoticeDialog>(topic);
    notice->SetTitle(title);
    notice->SetMessage(text);
    if (!notice->Create(false)) {
        // Said somewhere all the same.
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return;
    }
    notice->SetTopmost(true);
    if (takesKeyboard) {
        notice->Activate();
    } else {
        PlaceClearOf(*notice, *typedInto);
        notice->ShowInactive();
    }
    // The list holds a non-owning pointer, and ownership passes to the application through Keep.
    Notices().push_back(notice.get());
    application->Keep(std::move(notice));
}

// Both caption lists end in nullptr, which Ask's loop stops at.
const char* const Question::YesNo[] = {"&Yes", "&No", nullptr};
const char* const Question::OKCancel[] = {"OK", "Cancel", nullptr};

Question::Question(std::uint16_t titleId, std::uint16_t textId, Window* parent) : parent_(parent) {
    plat::ResourceID{plat::ResourceID::StringKind, titleId}.LoadString(title_);
    plat::ResourceID{plat::ResourceID::StringKind, textId}.LoadString(text_);
}

Question::Question(const plat::String& title, const plat::String& text, Window* parent)
    : title_(title), text_(text), parent_(parent) {}

void Question::SetPreferenceKey(const char* key) {
    hasKey_ = key != nullptr;
    key_ = key != nullptr ? key : "";
}

// Only letters and digits are kept, so "&Yes" reduces to "Yes". A stored choice then still matches
// if a caption's mnemonic or punctuation changes.
plat::String Question::Reduced(const char* caption) {
    plat::String out;
    for (const char* c = caption; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) != 0) {
            out.Append(*c);
        }
    }
    return out;
}

std::int32_t Question::Ask(const char* const* captions) {
    std::vector<plat::String> texts;
    for (const char* const* caption = captions; *caption != nullptr; ++caption) {
        texts.emplace_back(*caption);
    }
    auto& preferences = plat::Preferences::Get();
    // For example, a key "Overwrite" stores its remembered choice under "Overwrite_LastChoice".
    const plat::String choiceKey = key_ + "_LastChoice";
    // When the key is false, the stored choice is matched case-insensitively against each reduced
    // caption. If nothing is stored or no caption matches, the dialog is shown after all.
    if (hasKey_ && !preferences.GetBool(key_.c_str(), true)) {
        plat::String remembered;
        if (preferences.ReadString(choiceKey.c_str(), remembered)) {
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (Reduced(texts[i].c_str()).EqualsNoCase(remembered)) {
                    return static_cast<std::int32_t>(i);
                }
            }
        }
    }
    QuestionDialog dialog(DefaultParent(parent_), texts);
    dialog.SetTitle(title_);
    dialog.SetMessage(text_);
    dialog.OfferCheckBox(hasKey_);
    dialog.DoModal();
    const std::int32_t answer = dialog.Answer();
    // The choice is remembered only for an answered dialog (not a cancelled one) with the box
    // ticked. Setting the key false makes later calls return that answer without asking.
    if (hasKey_ && answer >= 0 && dialog.CheckBoxTicked()) {
        preferences.SetBool(key_.c_str(), false);
        preferences.SetString(choiceKey.c_str(),
                              Reduced(texts[static_cast<std::size_t>(answer)].c_str()));
    }
    return answer;
}

// True only for the first caption. A cancelled dialog gives -1, which counts as No.
bool Question::AskYesNo() {
    return Ask(YesNo) == 0;
}

} // namespace wkit
