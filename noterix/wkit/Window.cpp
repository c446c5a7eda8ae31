/*
 * Wraps a platform widget: each call is forwarded to imp_. The window either owns that widget,
 * created by the current ApplicationImp in EnsureImp and held in ownedImp_, or has been given it
 * through AttachImp. Calls made while imp_ is null do nothing and getters return empty values; the
 * calls routed through OwnImp() likewise do nothing when it yields null. The On... handlers are
 * hooks for subclasses whose defaults return false or pass the hit code on. Timers started here
 * are tied to the window and stopped when its widget is destroyed or the object goes away.
 */
#include "wkit/Window.h"

#include "plat/Timers.h"
#include "wkit/Application.h"
#include "wkit/ApplicationBackend.h"
#include "wkit/CaptionFrame.h"
#include "wkit/GC.h"

namespace wkit {

Window::Window(Window* parent) : parent_(parent) {}

// The owned widget is destroyed and then cut loose from this window before it is freed; a widget
// from AttachImp is only cut loose, not destroyed.
Window::~Window() {
    plat::Timers::StopWindowTimers(this);
    if (ownedImp_) {
        ownedImp_->Destroy();
        ownedImp_->SetOwner(nullptr);
        ownedImp_.reset();
    } else if (imp_ != nullptr) {
        imp_->SetOwner(nullptr);
    }
    imp_ = nullptr;
}

bool Window::OnDestroy() {
    return false;
}
bool Window::OnPaint() {
    return false;
}
void Window::OnPlacedByUser() {}

bool Window::OnMove(std::int32_t, std::int32_t) {
    return false;
}
bool Window::GetMinimumSize(std::int32_t&, std::int32_t&) {
    return false;
}
bool Window::OnSize(std::int32_t, std::int32_t) {
    return false;
}
bool Window::OnSetFocus() {
    return false;
}
bool Window::OnKillFocus() {
    return false;
}
bool Window::OnCancelMode() {
    return false;
}
// Returning false lets CloseByUser go on to Destroy; a subclass returns true to keep the window
// open.
bool Window::OnClose() {
    return false;
}
bool Window::OnChar(std::int32_t) {
    return false;
}
bool Window::OnKeyDown(std::int32_t, std::uint32_t) {
    return false;
}
bool Window::OnKeyUp(std::int32_t, std::uint32_t) {
    return false;
}
bool Window::OnActivate(bool) {
    return false;
}
bool Window::WantsKey(std::int32_t) {
    return false;
}
bool Window::OnMouseDown(std::uint32_t, Point) {
    return false;
}
bool Window::OnMouseDoubleClick(std::uint32_t, Point) {
    return false;
}
bool Window::OnMouseUp(std::uint32_t, Point) {
    return false;
}
bool Window::OnMouseMove(Point) {
    return false;
}
bool Window::OnMouseWheel(std::int32_t) {
    return false;
}
bool Window::OnMouseLeave() {
    return false;
}
// The default keeps the hit code the caller computed.
std::int32_t Window::OnNonClientHitTest(Point, std::int32_t hit) {
    return hit;
}
bool Window::OnNonClientMouse(NonClientEvent, std::uint32_t, Point, std::int32_t) {
    return false;
}
bool Window::OnNonClientPaint() {
    return false;
}
// By default the window is described by its own text; MsgDialog's override returns its message
// instead.
plat::String Window::DescribeText() const {
    return GetText();
}

// Only the first call creates a widget, and none is created when no ApplicationImp is current;
// imp_ then stays null and Create fails.
void Window::EnsureImp() {
    if (imp_ == nullptr) {
        ApplicationImp* backend = ApplicationImp::Current();
        if (backend != nullptr) {
            ownedImp_ = backend->CreateWindowImp(*this);
            imp_ = ownedImp_.get();
        }
    }
}

// Fails without a backend or when CreatePlain fails; the parent given to the constructor is passed
// on to the widget.
bool Window::Create() {
    EnsureImp();
    return OwnImp() != nullptr && OwnImp()->CreatePlain(parent_);
}

void Window::Destroy() {
    if (imp_ != nullptr) {
        imp_->Destroy();
    }
}

void Window::WindowDestroyed() {
    // inDestroyed_ blocks re-entry while the application's bookkeeping or OnDestroy runs, and it
    // is reset afterwards so a later widget's destruction is handled again. Timers stop first. The
    // application drops the window from its top-level list and, if this is the main window, is
    // told so before OnDestroy runs.
    if (inDestroyed_) {
        return;
    }
    inDestroyed_ = true;
    plat::Timers::StopWindowTimers(this);
    Application* application = Application::Get();
    if (application != nullptr) {
        application->RemoveTopLevel(this);
        if (application->MainWindow() == this) {
            application->MainWindowDestroyed();
        }
    }
    OnDestroy();
    inDestroyed_ = false;
}

void Window::AttachImp(WidgetImp* imp) {
    // A previously attached widget is released first.
    DetachImp();
    imp_ = imp;
    if (imp_ != nullptr) {
        imp_->SetOwner(this);
    }
}

void Window::DetachImp() {
    // An owned widget is not detached; it stays until the destructor destroys it.
    if (imp_ != nullptr && !ownedImp_) {
        imp_->SetOwner(nullptr);
        imp_ = nullptr;
    }
}

void Window::Show(bool show) {
    if (imp_ != nullptr) {
        imp_->Show(show);
    }
}
bool Window::IsVisible() const {
    return imp_ != nullptr && imp_->IsVisible();
}
void Window::SetText(const plat::String& text) {
    if (imp_ != nullptr) {
        imp_->SetText(text);
    }
}
plat::String Window::GetText() const {
    return imp_ != nullptr ? imp_->GetText() : plat::String();
}
Rect Window::GetWindowRect() const {
    return imp_ != nullptr ? imp_->GetWindowRect() : Rect{};
}
Rect Window::GetClientRect() const {
    return imp_ != nullptr ? imp_->GetClientRect() : Rect{};
}
// Without a WindowImp, GetWindowRect is taken instead, which is empty when there is no widget at
// all.
Rect Window::ConfirmedWindowRect() const {
    WindowImp* imp = OwnImp();
    return imp != nullptr ? imp->ConfirmedWindowRect() : GetWindowRect();
}
void Window::SetWindowRect(const Rect& rect) {
    if (imp_ != nullptr) {
        imp_->SetWindowRect(rect);
    }
}
void Window::SetClientSize(std::int32_t width, std::int32_t height) {
    if (WindowImp* imp = OwnImp()) {
        imp->SetClientSize(width, height);
    }
}
void Window::SetMinimumClientSize(std::int32_t width, std::int32_t height) {
    if (WindowImp* imp = OwnImp()) {
        imp->SetMinimumClientSize(width, height);
    }
}
void Window::Move(std::int32_t x, std::int32_t y) {
    Rect rect = GetWindowRect();
    // Keeps the size and moves the top-left corner. Example: (10,20)-(110,70) with Move(50, 60) is
    // offset by 40,40 to (50,60)-(150,110).
    rect.Offset(x - rect.left, y - rect.top);
    SetWindowRect(rect);
}
void Window::Enable(bool enable) {
    if (imp_ != nullptr) {
        imp_->Enable(enable);
    }
}
bool Window::IsEnabled() const {
    return imp_ != nullptr && imp_->IsEnabled();
}
void Window::Invalidate() {
    if (imp_ != nullptr) {
        imp_->Invalidate();
    }
}
void Window::SetFocus() {
    if (imp_ != nullptr) {
        imp_->SetFocus();
    }
}
void Window::Activate() {
    if (WindowImp* imp = OwnImp()) {
        imp->Activate();
    }
}
void Window::ShowInactive() {
    if (WindowImp* imp = OwnImp()) {
        imp->ShowInactive();
    }
}
void Window::SetTopmost(bool topmost) {
    if (WindowImp* imp = OwnImp()) {
        imp->SetTopmost(topmost);
    }
}

void Window::SetFaceColour(std::optional<plat::Colour> colour) {
    if (WindowImp* imp = OwnImp()) {
        imp->SetFaceColour(colour);
    }
}

void Window::SetCaptionTip(const plat::String& tip) {
    if (WindowImp* imp = OwnImp()) {
        imp->SetCaptionTip(tip);
    }
}

void Window::SetRole(const char* role) {
    if (WindowImp* imp = OwnImp()) {
        imp->SetRole(role);
    }
}

void Window::CaptureMouse(bool capture) {
    if (imp_ != nullptr) {
        imp_->CaptureMouse(capture);
    }
}
Rect Window::CaptionButtonRect(std::int32_t fromRight) const {
    WindowImp* imp = OwnImp();
    const CaptionFrame* frame = imp != nullptr ? imp->Frame() : nullptr;
    // An empty Rect when there is no WindowImp or it has no CaptionFrame.
    return frame != nullptr ? frame->ButtonRect(fromRight) : Rect{};
}
void Window::CloseByUser() {
    if (!OnClose()) {
        Destroy();
    }
}
Font* Window::GetFont() {
    return imp_ != nullptr ? imp_->GetFont() : nullptr;
}

GC* Window::CreateGC() {
    if (imp_ == nullptr) {
        return nullptr;
    }
    // The caller owns the new GC and hands it back to ReleaseGC, which deletes it; the result is
    // null when there is no widget.
    return new GC(imp_->CreateGC(false));
}

void Window::ReleaseGC(GC* gc) {
    delete gc;
}

std::uint32_t Window::StartTimer(bool repeat, std::uint32_t milliseconds,
                                 void (*callback)(std::uint32_t, void*), void* data) {
    // The timer is registered under this window, so the destructor and WindowDestroyed stop it
    // along with the window's other timers.
    return plat::Timers::StartWindowTimer(this, repeat, milliseconds, callback, data);
}

} // namespace wkit
