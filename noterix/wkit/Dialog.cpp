/*
 * Runs template dialogs, modal or modeless, and lays out their controls as the dialog is resized.
 * InitDialog, called by the back-end, records the client size as the minimum. It then lets
 * OnInitDialog attach controls and set anchors, and adds a size grip to sizable templates. Each
 * anchor stores its control's rectangle at that minimum size, and Layout adds the current growth
 * per mode. Colour records keep per-control text and back colours, and auto-preference controls
 * are committed on OK.
 */
#include "wkit/Dialog.h"

#include "wkit/Application.h"
#include "wkit/Desktop.h"

#include <algorithm>
#include <vector>

namespace wkit {

namespace {

// Moves one side pair of a rectangle by the growth the mode takes.
void ApplyGrowth(AnchorMode mode, std::int32_t growth, std::int32_t& low, std::int32_t& high) {
    // Growth is the client size minus the minimum. With growth 40, Stretch moves only the right or
    // bottom edge by 40, Move shifts both edges by 40, and Centre shifts both by 40/2 = 20.
    // Integer division makes 7 into 3.
    switch (mode) {
    case AnchorStretch:
        high += growth;
        break;
    case AnchorMove:
        low += growth;
        high += growth;
        break;
    case AnchorCentre:
        low += growth / 2;
        high += growth / 2;
        break;
    case AnchorFixed:
        break;
    }
}

} // namespace

Dialog::Dialog(std::uint16_t templateId, Window* parent)
    : Window(parent), templateId_(templateId) {}

Dialog::~Dialog() {
    // Removes the dialog from the application's top-level list, where Create put it when it had no
    // parent.
    if (Application* application = Application::Get()) {
        application->RemoveTopLevel(this);
    }
}

const DialogTemplate* Dialog::Template() const {
    return TemplateRegistry::Dialog(templateId_);
}

bool Dialog::OnOK() {
    // Every registered auto-preference writes its state before the dialog ends. Cancel commits
    // nothing, so changes made there are lost.
    for (IAutoPref* control : autoPrefs_) {
        control->Commit();
    }
    End(IdOK);
    return true;
}

bool Dialog::OnCancel() {
    End(IdCancel);
    return true;
}

bool Dialog::OnInitDialog() {
    return true;
}

std::int32_t Dialog::DoModal() {
    const DialogTemplate* source = Template();
    // The back-end is made before the check, so a missing template or a back-end that cannot be
    // made both give -1.
    EnsureImp();
    if (source == nullptr || OwnImp() == nullptr) {
        return -1;
    }
    // Marks the dialog modal while RunModal is in progress, so End stops the modal loop rather
    // than destroying the window.
    modal_ = true;
    const std::int32_t code = OwnImp()->RunModal(*source, Parent());
    modal_ = false;
    return code;
}

bool Dialog::Create(bool show) {
    const DialogTemplate* source = Template();
    EnsureImp();
    if (source == nullptr || OwnImp() == nullptr) {
        return false;
    }
    modal_ = false;
    if (!OwnImp()->CreateDialog(*source, Parent())) {
        return false;
    }
    // Only parentless dialogs join the application's top-level list.
    if (Parent() == nullptr) {
        if (Application* application = Application::Get()) {
            application->AddTopLevel(this);
        }
    }
    if (show) {
        Show(true);
    }
    return true;
}

void Dialog::End(std::int32_t code) {
    if (OwnImp() == nullptr) {
        return;
    }
    // A modal dialog's code goes back to DoModal through EndDialog. A modeless one has no caller
    // waiting, so it is simply destroyed.
    if (modal_) {
        OwnImp()->EndDialog(code);
    } else {
        Destroy();
    }
}

void Dialog::InitDialog() {
    // Clears the records of any earlier run, so a dialog shown again does not keep stale anchors,
    // preferences or colours.
    anchors_.clear();
    autoPrefs_.clear();
    colours_.clear();
    const Rect client = GetClientRect();
    // The size as made from the template becomes the minimum, before OnInitDialog can anchor
    // anything against it.
    minWidth_ = client.Width();
    minHeight_ = client.Height();
    OnInitDialog();
    const DialogTemplate* source = Template();
    if (source != nullptr && (source->style & SizingBorder) != 0) {
        AddSizeGrip();
    }
}

void Dialog::AddSizeGrip() {
    // A hidden window hears of its size only when shown: bring the anchored
    // controls to the size OnInitDialog gave it before looking at them.
    Layout();
    const std::int32_t width = Desktop::GetMetric(Desktop::Metric::ScrollBarWidth);
    const std::int32_t height = Desktop::GetMetric(Desktop::Metric::ScrollBarHeight);
    Rect client = GetClientRect();
    Rect grip{client.right - width, client.bottom - height, client.right, client.bottom};
    const DialogTemplate* source = Template();
    // Only reached from InitDialog after the template was found, so source is not null here.
    const bool overCorner = (source->style & GripOverCorner) != 0;
    std::vector<ControlImp*> covered;
    std::int32_t lowest = client.top;
    for (std::size_t i = 0; i < source->controlCount; ++i) {
        const std::int32_t id = source->controls[i].id;
        const Rect rect = GetControlRect(id);
        if (Rect::Intersects(rect, grip)) {
            if (ControlImp* control = OwnImp()->Control(id)) {
                covered.push_back(control);
            }
        }
        // Tracks the lowest control bottom over all controls, whether or not they touch the grip.
        lowest = std::max(lowest, rect.bottom);
    }
    // The grip is placed in the corner either way. Controls it would cover are either told to keep
    // that corner clear, or make room because the dialog grows.
    if (overCorner) {
        for (ControlImp* control : covered) {
            control->KeepCornerClear(height);
        }
    } else if (!covered.empty() && lowest + height + 1 > client.bottom) {
        // A strip below the controls holds the grip, so anchored controls
        // keep their size.
        const std::int32_t grow = lowest + height + 1 - client.bottom;
        // The strip becomes part of the minimum, so Layout sees no growth from it and anchored
        // controls keep their sizes.
        minHeight_ += grow;
        SetClientSize(client.Width(), client.Height() + grow);
        client = GetClientRect();
        grip = Rect{client.right - width, client.bottom - height, client.right, client.bottom};
    }
    if (ControlImp* created =
            OwnImp()->CreateControl(ControlKind::SizeGrip, SizeGripId, "", grip)) {
        // Made last, the grip is above the controls; in a strip it goes below.
        if (!overCorner) {
            created->Lower();
        }
        // The grip follows the bottom-right corner as the dialog grows.
        SetAnchor(SizeGripId, AnchorMove, AnchorMove);
    }
    // Sets the minimum even when no grip could be made.
    SetMinimumClientSize(minWidth_, minHeight_);
}

void Dialog::ControlClicked(std::int32_t id) {
    if (id == IdOK) {
        OnOK();
    } else if (id == IdCancel) {
        OnCancel();
    } else {
        OnCommand(id);
    }
}

void Dialog::CloseByUser() {
    if (!OnClose()) {
        // When OnClose does not handle the close, it runs the same path as a Cancel button click.
        ControlClicked(IdCancel);
    }
}

bool Dialog::GetMinimumSize(std::int32_t& width, std::int32_t& height) {
    // A dialog with no anchors does not impose a minimum size.
    if (anchors_.empty()) {
        return false;
    }
    // Only raises the size offered, never lowers it.
    width = std::max(width, minWidth_);
    height = std::max(height, minHeight_);
    return true;
}

bool Dialog::OnSize(std::int32_t, std::int32_t) {
    Layout();
    return true;
}

WidgetImp* Dialog::AnchorTarget(const Anchor& anchor) const {
    return anchor.child != nullptr ? anchor.child->Imp() : Control(anchor.id);
}

void Dialog::Layout() {
    const Rect client = GetClientRect();
    const std::int32_t dx = client.Width() - minWidth_;
    // Growth is measured from the minimum, matching the rectangles stored by AddAnchor.
    const std::int32_t dy = client.Height() - minHeight_;
    for (const Anchor& anchor : anchors_) {
        WidgetImp* target = AnchorTarget(anchor);
        if (target == nullptr) {
            continue;
        }
        Rect rect = anchor.rect;
        ApplyGrowth(anchor.horizontal, dx, rect.left, rect.right);
        ApplyGrowth(anchor.vertical, dy, rect.top, rect.bottom);
        // Skips controls already in place, so each resize moves only those that change.
        if (!(target->GetWindowRect() == rect)) {
            target->SetWindowRect(rect);
        }
    }
}

ControlImp* Dialog::Control(std::int32_t id) const {
    return OwnImp() != nullptr ? OwnImp()->Control(id) : nullptr;
}

void Dialog::EnableControl(std::int32_t id, bool enable) {
    if (ControlImp* control = Control(id)) {
        control->Enable(enable);
    }
}

void Dialog::ShowControl(std::int32_t id, bool show) {
    if (ControlImp* control = Control(id)) {
        control->Show(show);
    }
}

Rect Dialog::GetControlRect(std::int32_t id) const {
    ControlImp* control = Control(id);
    return control != nullptr ? control->GetWindowRect() : Rect{};
}

void Dialog::SetControlRect(std::int32_t id, const Rect& rect) {
    if (ControlImp* control = Control(id)) {
        control->SetWindowRect(rect);
    }
}

void Dialog::CentreControlOn(std::int32_t id, Point centre) {
    Rect rect = GetControlRect(id);
    // Offsets the control so its centre lands on centre: a 100-wide control at left 10, centred on
    // x 200, moves by 200-50-10 = 140 to left 150.
    rect.Offset(centre.x - rect.Width() / 2 - rect.left, centre.y - rect.Height() / 2 - rect.top);
    SetControlRect(id, rect);
}

void Dialog::SetControlText(std::int32_t id, const plat::String& text) {
    if (ControlImp* control = Control(id)) {
        control->SetText(text);
    }
}

void Dialog::SetAnchor(std::int32_t id, AnchorMode horizontal, AnchorMode vertical) {
    AddAnchor(id, nullptr, horizontal, vertical, GetControlRect(id));
}

void Dialog::SetAnchor(Window* child, AnchorMode horizontal, AnchorMode vertical) {
    if (child != nullptr) {
        AddAnchor(-1, child, horizontal, vertical, child->GetWindowRect());
    }
}

void Dialog::AddAnchor(std::int32_t id, Window* child, AnchorMode horizontal, AnchorMode vertical,
                       Rect rect) {
    // Layout works from the rectangles at the minimum size: take back the
    // growth the dialog already has.
    const Rect client = GetClientRect();
    // Undoes the current growth. At client width 340 and minimum 300, a Move control at left 250
    // is stored as 210.
    ApplyGrowth(horizontal, -(client.Width() - minWidth_), rect.left, rect.right);
    ApplyGrowth(vertical, -(client.Height() - minHeight_), rect.top, rect.bottom);
    anchors_.push_back(Anchor{id, child, horizontal, vertical, rect});
    SetMinimumClientSize(minWidth_, minHeight_);
}

void Dialog::RegisterAutoPref(IAutoPref* control) {
    autoPrefs_.push_back(control);
}

void Dialog::ApplyColours(std::int32_t id) {
    ControlImp* control = Control(id);
    const auto found = colours_.find(id);
    // A record with neither colour is erased before applying, so HasColourRecord reports false for
    // it.
    if (found != colours_.end() && !found->second.text && !found->second.back) {
        colours_.erase(found);
    }
    if (control == nullptr) {
        return;
    }
    const auto record = colours_.find(id);
    if (record == colours_.end()) {
        // With no record, both colours go back to the back-end's defaults.
        control->SetColours(std::nullopt, std::nullopt);
    } else {
        control->SetColours(record->second.text, record->second.back);
    }
    // Repaints so the change shows at once.
    control->Invalidate();
}

void Dialog::SetControlTextColour(std::int32_t id, plat::Colour colour) {
    colours_[id].text = colour;
    ApplyColours(id);
}

void Dialog::SetControlBackColour(std::int32_t id, plat::Colour colour) {
    colours_[id].back = colour;
    ApplyColours(id);
}

void Dialog::ResetControlTextColour(std::int32_t id) {
    // A reset on a control with no record does nothing at all, not even a repaint.
    const auto found = colours_.find(id);
    if (found != colours_.end()) {
        found->second.text.reset();
        ApplyColours(id);
    }
}

void Dialog::ResetControlBackColour(std::int32_t id) {
    const auto found = colours_.find(id);
    if (found != colours_.end()) {
        found->second.back.reset();
        ApplyColours(id);
    }
}

} // namespace wkit
