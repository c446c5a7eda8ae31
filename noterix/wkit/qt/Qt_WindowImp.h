#pragma once

#include "wkit/CaptionFrame.h"
#include "wkit/qt/Qt_ControlImp.h"
#include "wkit/qt/Qt_Widget.h"
#include "wkit/qt/Qt_WindowWidget.h"

#include <QPointer>
#include <map>
#include <memory>

namespace wkit {

class Dialog;

// A top-level window or dialog of the Qt back-end, or a plain child window.
// A window that draws its own caption is two widgets: the frame (caption
// strip and borders, which the portable CaptionFrame runs) and the client
// inside it.
class Qt_WindowImp : public Qt_Widget<WindowImp> {
public:
    explicit Qt_WindowImp(Window* owner);
    ~Qt_WindowImp() override;

    bool CreatePlain(Window* parent) override;
    bool CreateDialog(const DialogTemplate& source, Window* parent) override;
    std::int32_t RunModal(const DialogTemplate& source, Window* parent) override;
    void EndDialog(std::int32_t code) override;
    void Destroy() override;
    bool Exists() const override { return !widget_.isNull() && !destroyed_; }
    void SetOwner(Window* owner) override { owner_ = owner; }

    void SetText(const plat::String& text) override;
    plat::String GetText() const override;
    Rect GetWindowRect() const override;
    Rect ConfirmedWindowRect() const override;
    Rect GetClientRect() const override;
    void SetWindowRect(const Rect& rect) override;
    void SetClientSize(std::int32_t width, std::int32_t height) override;
    Point ClientOrigin() const override;
    void SetMinimumClientSize(std::int32_t width, std::int32_t height) override;
    void Activate() override;
    void ShowInactive() override;
    void SetTopmost(bool topmost) override;
    std::unique_ptr<GCImp> CreateGC(bool paintCycle) override;

    CaptionFrame* Frame() override { return frame_.get(); }
    void SetFaceColour(std::optional<plat::Colour> colour) override;
    void SetCaptionTip(const plat::String& tip) override;
    void SetRole(const char* role) override;
    // The caption's tip where the frame's point lies on the caption strip;
    // empty elsewhere.
    QString CaptionTipAt(QPoint point) const;
    bool StartSystemMove() override;
    bool StartSystemResize(std::int32_t hit) override;

    ControlImp* Control(std::int32_t id) override;
    ControlImp* CreateControl(ControlKind kind, std::int32_t id, const plat::String& text,
                              const Rect& rect) override;

    Window* Owner() const { return owner_; }
    Dialog* OwnerDialog() const;
    // The widget the client area is: the inner one of a window with its own caption.
    QWidget* ClientWidget() const { return client_ ? client_.data() : widget_.data(); }

    // From the frame widget: its mouse, its size, its painting.
    void FrameMouse(NonClientEvent event, std::uint32_t flags, Point point, Point screen);
    void FrameResized();
    void PaintFrame();

private:
    friend class Qt_WindowWidget;
    // Builds the window and its controls from the template (dialog units
    // from the template's font).
    bool Build(const DialogTemplate& source, Window* parent);
    void AddControl(const ControlTemplate& control, std::int32_t baseX, std::int32_t baseY);
    // Sizes the top-level widget, fixing the size of a dialog that has one.
    void Resize(std::int32_t width, std::int32_t height);

    Window* owner_;
    QPointer<QWidget> client_;
    std::unique_ptr<CaptionFrame> frame_;
    QString captionTip_;
    QWidget* paintTarget_ = nullptr;
    // A dialog the user does not size: the window manager is told its size is
    // fixed, so that it offers no resize handle or maximise button either.
    bool fixedSize_ = false;
    bool topLevel_ = false;
    bool destroyed_ = false;
    bool inPaint_ = false;
    std::map<std::int32_t, std::unique_ptr<Qt_ControlImp>> controls_;
};

} // namespace wkit
