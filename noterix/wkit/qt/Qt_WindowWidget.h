#pragma once

#include <QDialog>

namespace wkit {

class Qt_WindowImp;
class Window;

// The toolkit window of a wkit window or dialog: its events become the
// owner's handlers.
// A window that draws its own caption is two widgets: the frame (caption
// strip and borders, the "non-client" part) and the client inside it.
class Qt_WindowWidget : public QDialog {
public:
    enum class Role { Whole, Frame, Client };
    Qt_WindowWidget(Qt_WindowImp& imp, QWidget* parent, Qt::WindowFlags flags,
                    Role role = Role::Whole);
    void Detach() { imp_ = nullptr; }
    Role WidgetRole() const { return role_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

public:
    void reject() override;

private:
    Window* Owner() const;
    bool NonClient(QMouseEvent* event, int kind);
    Qt_WindowImp* imp_;
    Role role_;
};

} // namespace wkit
