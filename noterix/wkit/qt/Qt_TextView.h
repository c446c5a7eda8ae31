#pragma once

#include "wkit/TextBuffer.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QClipboard>
#include <QTextLayout>
#include <functional>
#include <map>
#include <memory>

namespace wkit {

// An edit box for texts too large for the toolkit's own: the text stays
// UTF-8 in a TextBuffer, and only the lines on the screen are laid out,
// wrapped at the view's width. It scrolls by lines of the text (the top one
// may be shown from one of its wrapped lines on), so neither opening nor
// scrolling ever needs to know how the whole text wraps.
class Qt_TextView : public QAbstractScrollArea {
public:
    explicit Qt_TextView(QWidget* parent = nullptr);
    ~Qt_TextView() override;

    // A text the program sets: no change to tell, nothing to undo.
    void SetText(std::string_view text);
    void AppendText(std::string_view text);
    // The length of the next text, set in pieces by SetText and AppendText.
    void ExpectText(std::size_t bytes) { expected_ = bytes; }
    const TextBuffer& Text() const { return text_; }

    std::size_t Caret() const { return caret_; }
    std::size_t Anchor() const { return anchor_; }
    // The caret at `caret`, the selection reaching back to `anchor`.
    void Select(std::size_t anchor, std::size_t caret);
    std::string SelectedText() const;

    void SetWrap(bool wrap);
    void SetTabChangesFocus(bool changes) { tabChangesFocus_ = changes; }
    // The text can be read, selected and copied, not changed.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Called after each edit of the user's.
    void SetChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A place on the screen: a line of the text and one of its wrapped lines.
    struct Row {
        std::size_t line = 0;
        int part = 0;
        auto operator<=>(const Row&) const = default;
    };

    const QTextLayout& LayoutOf(std::size_t line) const;
    int PartsOf(std::size_t line) const;
    int PartHeight(std::size_t line, int part) const;
    void Relayout();
    void UpdateScrollRange();
    int TextWidth() const;
    int TextHeight() const;
    // Where the top row's line is drawn.
    int TopY() const;

    // Byte offsets within a line and the toolkit's UTF-16 indexes.
    int IndexInLine(std::size_t position) const;
    std::size_t PositionInLine(std::size_t line, int index) const;
    Row RowOf(std::size_t position) const;
    QRect CaretRect() const;
    std::size_t PositionAt(QPoint point) const;

    std::size_t NextCursorPosition(std::size_t position, QTextLayout::CursorMode mode) const;
    std::size_t PreviousCursorPosition(std::size_t position, QTextLayout::CursorMode mode) const;
    std::size_t RowStart(std::size_t position) const;
    std::size_t RowEnd(std::size_t position) const;
    std::size_t RowsAway(std::size_t position, int rows);
    int PageRows() const;

    void MoveCaret(std::size_t position, bool extend);
    void ReplaceSelection(const QString& text);
    void EraseTo(std::size_t position);
    void Edited(std::size_t caret);
    void UndoOrRedo(bool undo);
    void Copy(QClipboard::Mode mode) const;
    void Paste(QClipboard::Mode mode);
    void SelectAll();
    bool HandleStandardKey(QKeyEvent* event);

    void ScrollRows(int rows);
    void ScrollTo(Row top);
    void EnsureCaretVisible();
    void RestartBlinking();

    TextBuffer text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    int preferredX_ = -1; // where Up and Down aim, kept across short lines
    Row top_;
    Row last_; // the top row that shows the end of the text at the bottom
    std::size_t expected_ = 0;
    bool wrap_ = true;
    bool tabChangesFocus_ = false;
    bool readOnly_ = false;
    bool selecting_ = false;
    bool settingScroll_ = false;
    QString preedit_;
    int wheelDelta_ = 0; // what the wheel turned short of a row
    bool caretShown_ = true;
    QBasicTimer blink_;
    std::function<void()> changed_;
    mutable std::map<std::size_t, std::unique_ptr<QTextLayout>> layouts_;
};

} // namespace wkit
