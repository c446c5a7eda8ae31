#pragma once

#include "wkit/qt/Qt_Widget.h"

#include <QObject>
#include <QString>
#include <memory>

namespace wkit {

class Qt_ControlImp;
class Qt_EditBox;
class Qt_WindowImp;

// Routes a control's keys and mouse to the portable control attached to it.
class Qt_ControlFilter : public QObject {
public:
    explicit Qt_ControlFilter(Qt_ControlImp& imp) : imp_(imp) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Qt_ControlImp& imp_;
};

// A control of a dialog: a Qt widget of the kind, its clicks and text changes
// told to the dialog, its input to the portable control attached to it.
class Qt_ControlImp : public Qt_Widget<ControlImp> {
public:
    // Makes the control's widget in the dialog's client area; style holds the
    // template's control style bits.
    static std::unique_ptr<Qt_ControlImp> Make(Qt_WindowImp& dialog, ControlKind kind,
                                               std::int32_t id, const QString& text,
                                               const QRect& rect, std::uint32_t style);
    ~Qt_ControlImp() override;

    void Destroy() override;
    bool Exists() const override { return !widget_.isNull() && !destroyed_; }
    void SetOwner(Window* owner) override { owner_ = owner; }
    Window* Owner() const { return owner_; }

    void SetText(const plat::String& text) override;
    plat::String GetText() const override;
    bool GetTextWithCrLf(plat::String& text) const override;
    Rect GetWindowRect() const override;
    Rect GetClientRect() const override;
    void SetWindowRect(const Rect& rect) override;
    std::unique_ptr<GCImp> CreateGC(bool paintCycle) override;

    std::int32_t ControlId() const override { return id_; }
    ControlKind Kind() const override { return kind_; }
    void SetCheck(bool checked) override;
    bool GetCheck() const override;
    void SetScrollBars(std::int32_t flags) override;
    std::int32_t ScrollBars() const override { return scrollBars_; }
    void SelectNothing() override;
    void AppendText(const plat::String& text) override;
    void ExpectText(std::size_t bytes) override;
    void SetColours(std::optional<plat::Colour> text, std::optional<plat::Colour> back) override;
    void SetUnderlined(bool underlined) override;
    void KeepCornerClear(std::int32_t height) override;
    void SetReadOnly(bool readOnly) override;
    void SetLines(const std::vector<plat::String>& lines) override;
    std::int32_t SelectedLine() const override;
    void SelectLine(std::int32_t line) override;
    // The dialog hears that the person began to size it.
    void TellPlacedByUser() const;
    // Enter in a one-line edit box presses its dialog's default button, as
    // in any dialog; true when it did.
    bool PressDefaultButton() const;

    // Texts longer than this go to an edit box of our own: the toolkit's
    // keeps a text as UTF-16 in a block per line and lays every line out,
    // some nine bytes of memory for each byte of text.
    static constexpr std::size_t LargeTextBytes = std::size_t{4} << 20;

private:
    Qt_ControlImp(ControlKind kind, std::int32_t id);
    // The widget the control shows, its input routed to the portable control.
    void Attach(QWidget* widget);
    void Detach();
    void UseLargeEditBox();
    void TellEdited() const;

    Window* owner_ = nullptr;
    Qt_WindowImp* dialog_ = nullptr;
    std::int32_t cornerHeight_ = 0;
    bool readOnly_ = false;
    bool oneLine_ = false;
    ControlKind kind_;
    std::int32_t id_;
    bool destroyed_ = false;
    std::int32_t scrollBars_ = 0;
    std::unique_ptr<Qt_ControlFilter> filter_;
    // The box of an edit control; none for other kinds.
    std::unique_ptr<Qt_EditBox> edit_;
};

} // namespace wkit
