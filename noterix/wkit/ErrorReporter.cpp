/*
 * Shows an error stack in a modal dialog, one record at a time. The dialog starts at the top
 * record and walks older and newer records through the "more info" and "back" buttons. Each button
 * is enabled only when there is a record in its direction, and an id of -1 means the template
 * lacks that button. A hidden placeholder control gives the rectangle where the message is
 * painted.
 */
#include "wkit/ErrorReporter.h"

#include "wkit/Application.h"
#include "wkit/GC.h"

namespace wkit {

ErrorDialog::ErrorDialog(std::uint16_t templateId, const ErrorDialogIds& ids,
                         const plat::ErrorInfo& record, Window* parent)
    : Dialog(templateId, parent), ids_(ids), record_(&record) {}

const char* ErrorDialog::SeverityText(std::uint32_t severity) {
    switch (severity) {
    case plat::SeverityError:
        return "An error has occurred.";
    case plat::SeverityCritical:
        return "A critical error has occurred.";
    case plat::SeverityTerminal:
        return "A terminal error has occured.  The program must now exit.";
    default:
        return "";
    }
}

bool ErrorDialog::OnInitDialog() {
    SetControlText(ids_.severityText, SeverityText(record_->severity));
    if (ControlImp* area = Control(ids_.messageArea)) {
        // Takes the placeholder's place and hides it, so OnPaint draws the message there.
        messageArea_ = area->GetWindowRect();
        area->Show(false);
    }
    Refresh();
    return true;
}

void ErrorDialog::Refresh() {
    if (ids_.moreInfoButton != -1) {
        EnableControl(ids_.moreInfoButton, record_->Older() != nullptr);
    }
    if (ids_.backButton != -1) {
        EnableControl(ids_.backButton, record_->Newer() != nullptr);
    }
    Invalidate();
}

bool ErrorDialog::OnPaint() {
    RedrawGC gc(*this);
    gc.SetFont(GetFont());
    gc.DrawEdge(messageArea_, EdgeSunkenOuter);
    gc.DrawText(record_->message, messageArea_.Inset(3), TextCentre | TextVCentre | TextWordBreak);
    return true;
}

bool ErrorDialog::OnCommand(std::int32_t id) {
    if (id == ids_.moreInfoButton && record_->Older() != nullptr) {
        record_ = record_->Older();
        Refresh();
        return true;
    }
    // Stepping moves only the record pointer, so the records must outlive the dialog.
    if (id == ids_.backButton && record_->Newer() != nullptr) {
        record_ = record_->Newer();
        Refresh();
        return true;
    }
    // A stepping button with nowhere to go is swallowed and does not end the dialog.
    if (id == ids_.moreInfoButton || id == ids_.backButton) {
        return true;
    }
    // Any other command ends the dialog with its id as the code.
    End(id);
    return true;
}

void wKitErrorReporter::Report(const plat::ErrorStack& errors) {
    const plat::ErrorInfo* top = errors.Top();
    // An empty stack shows nothing.
    if (top == nullptr) {
        return;
    }
    Application* application = Application::Get();
    ErrorDialog dialog(ids_.secondTemplate.id, ids_, *top,
                       application != nullptr ? application->MainWindow() : nullptr);
    dialog.DoModal();
}

} // namespace wkit
