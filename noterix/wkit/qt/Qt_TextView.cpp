/*
 * Shows and edits a UTF-8 buffer (text_) as a scrolling, optionally wrapping multi-line view built
 * on QAbstractScrollArea. Each buffer line gets its own QTextLayout, built on demand by LayoutOf
 * and kept in layouts_, keyed by line, until Relayout drops them all. Caret, anchor and the other
 * positions are byte offsets into the buffer; IndexInLine and PositionInLine convert them to and
 * from the UTF-16 indices within one line that QTextLayout works in. Scrolling counts Rows (a
 * buffer line and one of its wrapped parts): top_ is the first row shown, last_ the furthest top_
 * may go, and the hidden vertical bar counts buffer lines. Every edit ends in Edited, which
 * rebuilds the layouts, keeps the caret in view and then calls changed_.
 */
#include "wkit/qt/Qt_TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace wkit {

namespace {

// Room around the text, as the toolkit's own edit box leaves it.
constexpr int Margin = 4;
// Laid-out lines kept between paints: a few screens' worth.
constexpr std::size_t KeptLayouts = 1024;
// Caret width in pixels; it is also added to the widest line's width so that the horizontal range
// reaches a caret standing after the longest line.
constexpr int CaretWidth = 1;

// Length of a UTF-8 sequence from its lead byte: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3, 0xF0
// gives 4. Callers walk from sequence starts, so only lead bytes are passed.
std::size_t SequenceBytes(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The buffer holds valid UTF-8 only, so decoding needs no checks and every
// UTF-16 index maps back to one byte offset.
QString Decode(std::string_view bytes) {
    QString text;
    // One UTF-16 unit per byte is an upper bound, since no sequence yields more units than it has
    // bytes.
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // The clamp keeps a sequence cut short at the end of the view from reading past it.
        const std::size_t length = std::min(SequenceBytes(lead), bytes.size() - at);
        // Keeps the lead byte's payload bits: the mask is 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For "é" (C3 A9): 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            code = (code << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
        }
        // Code points beyond the Basic Multilingual Plane take a surrogate pair, which is why the
        // length and index helpers below count 4-byte sequences as two units.
        if (code > 0xFFFF) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(static_cast<char16_t>(code));
        }
        at += length;
    }
    return text;
}

// Counts UTF-16 units without decoding: "a€😀" is 1 + 3 + 4 bytes, which is 1 + 1 + 2 = 4 units.
int Utf16Length(std::string_view bytes) {
    int units = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = SequenceBytes(static_cast<unsigned char>(bytes[at]));
        units += length == 4 ? 2 : 1;
        at += length;
    }
    return units;
}

// Text from outside (typed, pasted, composed) with the buffer's line ends.
QString WithLineFeeds(QString text) {
    // "\r\n" must go first, or each pair would become two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    text.replace(QChar::ParagraphSeparator, QChar('\n'));
    text.replace(QChar::LineSeparator, QChar('\n'));
    return text;
}

// Height of a laid-out line, rounded up to whole pixels. LayoutOf places each part at the sum of
// the ceiled heights above it, so this matches the sum of PartHeight over the parts.
int LayoutHeight(const QTextLayout& layout) {
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return static_cast<int>(std::ceil(last.y() + last.height()));
}

} // namespace

// Both bars stay hidden but still hold the scroll state: the vertical one's value and range mirror
// top_, and the horizontal one's value is the sideways offset read when painting and hit-testing.
Qt_TextView::Qt_TextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A caret that rests stops blinking at once, and blinks again when woken.
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this,
            [this](int) { RestartBlinking(); });
}

Qt_TextView::~Qt_TextView() = default;

// The old caret, selection, scroll and column belong to the old text, so all are reset before
// relayout. expected_ is handed to the buffer once and then cleared.
void Qt_TextView::SetText(std::string_view text) {
    text_.Assign(text, expected_);
    expected_ = 0;
    caret_ = anchor_ = 0;
    top_ = {};
    preferredX_ = -1;
    Relayout();
}

// The caret follows the new end only when it already stood at a non-empty end: caret 10 of 10
// bytes, after appending 5 bytes, is at 15. No scrolling is done here.
void Qt_TextView::AppendText(std::string_view text) {
    const bool caretAtEnd = caret_ == text_.Size() && caret_ > 0;
    text_.Append(text);
    if (caretAtEnd) {
        caret_ = anchor_ = text_.Size();
    }
    Relayout();
}

void Qt_TextView::Select(std::size_t anchor, std::size_t caret) {
    // Steps back one character and forward again through the buffer's own stepping, so a raw byte
    // offset is not used as it stands; 0 stays 0, having nothing before it.
    const auto onCharacter = [this](std::size_t position) {
        position = std::min(position, text_.Size());
        return position == 0 ? 0 : text_.NextCharacter(text_.PreviousCharacter(position));
    };
    anchor_ = onCharacter(anchor);
    preferredX_ = -1;
    MoveCaret(onCharacter(caret), true);
}

std::string Qt_TextView::SelectedText() const {
    return text_.Text(std::min(caret_, anchor_), std::max(caret_, anchor_));
}

// Wrapped lines never scroll sideways: painting and hit-testing ignore the horizontal bar while
// wrapping, so it is put back to 0.
void Qt_TextView::SetWrap(bool wrap) {
    if (wrap_ != wrap) {
        wrap_ = wrap;
        horizontalScrollBar()->setValue(0);
        Relayout();
    }
}

// At least 1, so a collapsed viewport never gives layouts a zero or negative line width.
int Qt_TextView::TextWidth() const {
    return std::max(1, viewport()->width() - 2 * Margin);
}

int Qt_TextView::TextHeight() const {
    return std::max(1, viewport()->height() - 2 * Margin);
}

// Builds a line's layout on first use and keeps it, though the method is const; it stays until
// Relayout clears the cache, inputMethodEvent drops the caret's line, or a key press or paint
// trims the cache.
const QTextLayout& Qt_TextView::LayoutOf(std::size_t line) const {
    auto& kept = layouts_[line];
    if (kept) {
        return *kept;
    }
    const std::size_t start = text_.LineStart(line);
    kept = std::make_unique<QTextLayout>(Decode(text_.Text(start, text_.LineEnd(line))), font(),
                                         viewport());
    QTextOption option;
    option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Each line in the direction of its own first strong letter, as the
    // toolkit's box lays out its paragraphs: a Hebrew or Arabic line at the
    // right, among English ones at the left.
    const bool rightToLeft = kept->text().isRightToLeft();
    option.setAlignment(rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    kept->setTextOption(option);
    kept->setCacheEnabled(true);
    // A composition in progress is laid out inside the caret's line; this is why CaretRect and the
    // drawn caret add preedit_.size() to the caret's index.
    if (!preedit_.isEmpty() && text_.LineOf(caret_) == line) {
        kept->setPreeditArea(IndexInLine(caret_), preedit_);
    }
    kept->beginLayout();
    qreal y = 0;
    for (QTextLine part = kept->createLine(); part.isValid(); part = kept->createLine()) {
        part.setLineWidth(TextWidth());
        if (rightToLeft && !wrap_ && part.naturalTextWidth() > TextWidth()) {
            // Unwrapped and wider than the view: it starts at the left edge,
            // as an English line does, so that scrolling reaches all of it.
            part.setLineWidth(part.naturalTextWidth());
        }
        // Parts sit at whole-pixel offsets (heights are rounded up), so row arithmetic elsewhere
        // stays in integers.
        part.setPosition(QPointF(0, y));
        y += std::ceil(part.height());
    }
    kept->endLayout();
    return *kept;
}

// Never less than one row per line, so row stepping always has a row to land on.
int Qt_TextView::PartsOf(std::size_t line) const {
    return std::max(1, LayoutOf(line).lineCount());
}

// A part's height runs to the next part's top, and the last one's to LayoutHeight, so a line's
// part heights add up exactly to its LayoutHeight.
int Qt_TextView::PartHeight(std::size_t line, int part) const {
    const QTextLayout& layout = LayoutOf(line);
    if (part + 1 < layout.lineCount()) {
        return static_cast<int>(layout.lineAt(part + 1).y() - layout.lineAt(part).y());
    }
    return LayoutHeight(layout) - static_cast<int>(layout.lineAt(part).y());
}

// Width, font, wrap mode or text may have changed, so no kept layout can be trusted; the scroll
// range is then recomputed, which lays out lines again from the end.
void Qt_TextView::Relayout() {
    layouts_.clear();
    UpdateScrollRange();
    viewport()->update();
}

// Finds last_ from the end: whole lines are subtracted from the room until one does not fit, then
// the first part from which the rest of that line fits is taken. With 100 px of room, a 60 px last
// line leaves 40; a line before it with three 20 px parts (60 px) does not fit, and from part 1 on
// 40 px remain, so last_ is that line, part 1. If every line fits, last_ stays the first row.
void Qt_TextView::UpdateScrollRange() {
    // The last top row: lines from the end, until they fill the view.
    last_ = {};
    int room = TextHeight();
    for (std::size_t line = text_.LineCount(); line > 0;) {
        --line;
        const QTextLayout& layout = LayoutOf(line);
        const int height = LayoutHeight(layout);
        if (height > room) {
            int part = 0;
            while (part + 1 < layout.lineCount() &&
                   height - static_cast<int>(layout.lineAt(part).y()) > room) {
                ++part;
            }
            last_ = {line, part};
            break;
        }
        room -= height;
    }
    // Keeps the text from scrolling past the point where the last line's bottom meets the view's
    // bottom.
    top_ = std::min(top_, last_);
    // The bar counts lines of the text; where the end shows only from one of
    // the last line's wrapped lines on, one more step reaches it.
    const int maximum = static_cast<int>(last_.line) + (last_.part > 0 ? 1 : 0);
    // setRange and setValue can call scrollContentsBy; the flag stops it from turning the bar's
    // value back into a part-0 row and losing top_'s part.
    settingScroll_ = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, maximum);
    // A page is counted in font lines; at least one.
    bar->setPageStep(std::max(1, TextHeight() / std::max(1, fontMetrics().lineSpacing())));
    bar->setSingleStep(1);
    // The extra step stands for last_ only when last_ lies inside a wrapped line; any other top
    // shows as its line number.
    bar->setValue(top_ == last_ && last_.part > 0 ? maximum : static_cast<int>(top_.line));
    if (!wrap_) {
        // Only layouts built so far are measured, and the range is never lowered here, so it grows
        // as wider lines get laid out.
        int widest = 0;
        for (const auto& [line, layout] : layouts_) {
            for (int i = 0; i < layout->lineCount(); ++i) {
                widest = std::max(widest, static_cast<int>(layout->lineAt(i).naturalTextWidth()));
            }
        }
        horizontalScrollBar()->setRange(
            0, std::max(horizontalScrollBar()->maximum(), widest + CaretWidth - TextWidth()));
        horizontalScrollBar()->setPageStep(TextWidth());
    }
    settingScroll_ = false;
}

void Qt_TextView::scrollContentsBy(int, int) {
    if (settingScroll_) {
        return;
    }
    const int value = verticalScrollBar()->value();
    top_ = value > static_cast<int>(last_.line) ? last_ : Row{static_cast<std::size_t>(value), 0};
    viewport()->update();
}

// Clamps to last_ and syncs the bar under settingScroll_, as UpdateScrollRange does.
void Qt_TextView::ScrollTo(Row top) {
    top_ = std::min(top, last_);
    settingScroll_ = true;
    verticalScrollBar()->setValue(top_ == last_ && last_.part > 0 ? verticalScrollBar()->maximum()
                                                                  : static_cast<int>(top_.line));
    settingScroll_ = false;
    viewport()->update();
}

// Walks one wrapped row at a time; steps past last_ or before the first row are dropped.
void Qt_TextView::ScrollRows(int rows) {
    Row top = top_;
    for (; rows > 0 && top < last_; --rows) {
        top = top.part + 1 < PartsOf(top.line) ? Row{top.line, top.part + 1} : Row{top.line + 1, 0};
    }
    for (; rows < 0 && top > Row{}; ++rows) {
        top = top.part > 0 ? Row{top.line, top.part - 1}
                           : Row{top.line - 1, PartsOf(top.line - 1) - 1};
    }
    ScrollTo(top);
}

// UTF-16 index of a byte offset within its own line, the unit QTextLayout uses.
int Qt_TextView::IndexInLine(std::size_t position) const {
    const std::size_t start = text_.LineStart(text_.LineOf(position));
    return Utf16Length(text_.Text(start, position));
}

// The reverse of IndexInLine. An index inside a surrogate pair lands after the pair: in "😀a",
// index 1 gives byte 4, as the first sequence counts two units at once. The result never passes
// the line's end.
std::size_t Qt_TextView::PositionInLine(std::size_t line, int index) const {
    const std::size_t start = text_.LineStart(line);
    const std::string bytes = text_.Text(start, text_.LineEnd(line));
    std::size_t at = 0;
    for (int units = 0; at < bytes.size() && units < index;) {
        const std::size_t length = SequenceBytes(static_cast<unsigned char>(bytes[at]));
        units += length == 4 ? 2 : 1;
        at += length;
    }
    return start + std::min(at, bytes.size());
}

// A position that QTextLayout puts in no part falls back to part 0.
Qt_TextView::Row Qt_TextView::RowOf(std::size_t position) const {
    const std::size_t line = text_.LineOf(position);
    const QTextLine part = LayoutOf(line).lineForTextPosition(IndexInLine(position));
    return {line, part.isValid() ? part.lineNumber() : 0};
}

int Qt_TextView::TopY() const {
    // The margin belongs to the text's start, not to the view: scrolled, the
    // rows begin at the edge, and nothing of the row above shows in it.
    const int margin = top_ == Row{} ? Margin : 0;
    // The top row's line is drawn shifted up by that part's offset: with top_ at part 2 of parts
    // at 0, 18 and 36, the line starts at -36 and part 2 at the top edge.
    return margin - static_cast<int>(LayoutOf(top_.line).lineAt(top_.part).y());
}

// Where the caret is shown, in viewport coordinates, also given to the input method. It is empty
// when the caret is above top_ or its line starts below the viewport; the x comes after any
// composition text.
QRect Qt_TextView::CaretRect() const {
    const Row caret = RowOf(caret_);
    if (caret < top_) {
        return {};
    }
    int y = TopY();
    for (std::size_t line = top_.line; line < caret.line; ++line) {
        y += LayoutHeight(LayoutOf(line));
        if (y > viewport()->height()) {
            return {};
        }
    }
    const QTextLine part = LayoutOf(caret.line).lineAt(caret.part);
    const int x = static_cast<int>(part.cursorToX(IndexInLine(caret_) + preedit_.size()));
    return QRect(Margin + x - horizontalScrollBar()->value(), y + static_cast<int>(part.y()),
                 CaretWidth, static_cast<int>(part.height()));
}

// Maps a viewport point to a byte position. Lines are walked from top_; the last line takes any
// point below the text, and within a line the first part whose bottom is below the point is
// chosen, else the last part.
std::size_t Qt_TextView::PositionAt(QPoint point) const {
    const int x = point.x() - Margin + (wrap_ ? 0 : horizontalScrollBar()->value());
    int y = TopY();
    // A pointer far past either edge means the row at that edge: nothing
    // beyond the view is laid out to find it.
    point.setY(std::clamp(point.y(), 0, viewport()->height()));
    for (std::size_t line = top_.line; line < text_.LineCount(); ++line) {
        const QTextLayout& layout = LayoutOf(line);
        const int height = LayoutHeight(layout);
        if (point.y() < y + height || line + 1 == text_.LineCount()) {
            QTextLine part = layout.lineAt(layout.lineCount() - 1);
            for (int i = 0; i < layout.lineCount(); ++i) {
                if (point.y() < y + layout.lineAt(i).y() + layout.lineAt(i).height()) {
                    part = layout.lineAt(i);
                    break;
                }
            }
            return PositionInLine(line, part.xToCursor(x));
        }
        y += height;
    }
    // Reached only when the walk covers no line at all.
    return text_.Size();
}

// At a line's end the step crosses the line break to the next line's start, clamped to the
// buffer's size after the last line; inside a line the layout steps by grapheme or by word, as the
// mode says.
std::size_t Qt_TextView::NextCursorPosition(std::size_t position,
                                            QTextLayout::CursorMode mode) const {
    const std::size_t line = text_.LineOf(position);
    if (position >= text_.LineEnd(line)) {
        return std::min(text_.Size(), text_.LineStart(line + 1));
    }
    return PositionInLine(line, LayoutOf(line).nextCursorPosition(IndexInLine(position), mode));
}

// At a line's start the step goes back over the line break to the previous line's end; on the
// first line it stays at 0.
std::size_t Qt_TextView::PreviousCursorPosition(std::size_t position,
                                                QTextLayout::CursorMode mode) const {
    const std::size_t line = text_.LineOf(position);
    if (position <= text_.LineStart(line)) {
        return line == 0 ? 0 : text_.LineEnd(line - 1);
    }
    return PositionInLine(line, LayoutOf(line).previousCursorPosition(IndexInLine(position), mode));
}

// Start of the wrapped row, not of the buffer line: Home on a wrapped paragraph stays on the row
// shown.
std::size_t Qt_TextView::RowStart(std::size_t position) const {
    const Row row = RowOf(position);
    return PositionInLine(row.line, LayoutOf(row.line).lineAt(row.part).textStart());
}

std::size_t Qt_TextView::RowEnd(std::size_t position) const {
    const Row row = RowOf(position);
    const QTextLayout& layout = LayoutOf(row.line);
    const QTextLine part = layout.lineAt(row.part);
    const int end = part.textStart() + part.textLength();
    // A wrapped line ends before the space it was broken at, or the caret
    // would stand at the start of the next one.
    if (row.part + 1 < layout.lineCount()) {
        return PositionInLine(row.line, layout.previousCursorPosition(end));
    }
    return PositionInLine(row.line, end);
}

// The pixel column is taken once and kept in preferredX_ over successive vertical moves, so
// passing through a short row and back returns to the same column; any other move resets it to -1.
// Rows are walked within the first and last rows of the text.
std::size_t Qt_TextView::RowsAway(std::size_t position, int rows) {
    Row row = RowOf(position);
    if (preferredX_ < 0) {
        preferredX_ =
            static_cast<int>(LayoutOf(row.line).lineAt(row.part).cursorToX(IndexInLine(position)));
    }
    const Row end{text_.LineCount() - 1, PartsOf(text_.LineCount() - 1) - 1};
    for (; rows > 0 && row < end; --rows) {
        row = row.part + 1 < PartsOf(row.line) ? Row{row.line, row.part + 1} : Row{row.line + 1, 0};
    }
    for (; rows < 0 && row > Row{}; ++rows) {
        row = row.part > 0 ? Row{row.line, row.part - 1}
                           : Row{row.line - 1, PartsOf(row.line - 1) - 1};
    }
    return PositionInLine(row.line, LayoutOf(row.line).lineAt(row.part).xToCursor(preferredX_));
}

// A page keeps one row of the last one in view: 300 px of text at 20 px a line gives 15 - 1 = 14
// rows; at least 1.
int Qt_TextView::PageRows() const {
    return std::max(1, TextHeight() / std::max(1, fontMetrics().lineSpacing()) - 1);
}

// Clamps to the text, collapses the selection unless extending, then scrolls to the caret before
// blinking restarts and the view repaints.
void Qt_TextView::MoveCaret(std::size_t position, bool extend) {
    caret_ = std::min(position, text_.Size());
    if (!extend) {
        anchor_ = caret_;
    }
    text_.BreakUndoStep();
    EnsureCaretVisible();
    RestartBlinking();
    viewport()->update();
}

// Scrolls the least that shows the caret's whole row. Above the view it becomes the top row;
// otherwise rows are summed from top_ and, if the caret's row does not fit, the walk goes upward
// from it, adding rows while they fit. With 100 px of room and 20 px rows, 80 px remain after the
// caret's row, so the top ends up four rows above it.
void Qt_TextView::EnsureCaretVisible() {
    const Row caret = RowOf(caret_);
    if (caret < top_) {
        ScrollTo(caret);
        return;
    }
    const int room = TextHeight();
    int y = 0;
    for (Row row = top_; y <= room;) {
        if (row == caret) {
            if (y + PartHeight(row.line, row.part) <= room) {
                return;
            }
            break;
        }
        y += PartHeight(row.line, row.part);
        row = row.part + 1 < PartsOf(row.line) ? Row{row.line, row.part + 1} : Row{row.line + 1, 0};
    }
    // Below the view: the caret's row goes to the bottom.
    Row top = caret;
    int left = room - PartHeight(caret.line, caret.part);
    while (top > Row{}) {
        const Row above = top.part > 0 ? Row{top.line, top.part - 1}
                                       : Row{top.line - 1, PartsOf(top.line - 1) - 1};
        const int height = PartHeight(above.line, above.part);
        if (height > left) {
            break;
        }
        left -= height;
        top = above;
    }
    ScrollTo(top);
}

// Where every edit ends: caret and anchor collapse on the position the buffer returns, layouts are
// rebuilt, and changed_ is called last, so it sees the updated view.
void Qt_TextView::Edited(std::size_t caret) {
    caret_ = anchor_ = caret;
    preferredX_ = -1;
    Relayout();
    EnsureCaretVisible();
    RestartBlinking();
    if (changed_) {
        changed_();
    }
}

// Line ends are made line feeds before encoding. Nothing selected and nothing to insert is a
// no-op, so no edit is made and changed_ is not called.
void Qt_TextView::ReplaceSelection(const QString& text) {
    if (readOnly_) {
        return;
    }
    const QByteArray bytes = WithLineFeeds(text).toUtf8();
    const std::size_t from = std::min(caret_, anchor_);
    const std::size_t to = std::max(caret_, anchor_);
    if (from == to && bytes.isEmpty()) {
        return;
    }
    Edited(text_.Replace(from, to, std::string_view(bytes.constData(), bytes.size())));
}

// With a selection, the selection is erased whatever the position (Cut and the menu's Delete pass
// caret_ for this); otherwise the span between caret and position is erased in either direction.
void Qt_TextView::EraseTo(std::size_t position) {
    if (readOnly_) {
        return;
    }
    if (caret_ != anchor_) {
        ReplaceSelection(QString());
        return;
    }
    if (position != caret_) {
        Edited(text_.Replace(std::min(position, caret_), std::max(position, caret_), {}));
    }
}

// An empty optional means nothing to undo or redo; the view is left as it was.
void Qt_TextView::UndoOrRedo(bool undo) {
    if (readOnly_) {
        return;
    }
    const std::optional<std::size_t> caret = undo ? text_.Undo() : text_.Redo();
    if (caret) {
        Edited(*caret);
    }
}

// Nothing is copied without a selection, so the clipboard keeps what it had.
void Qt_TextView::Copy(QClipboard::Mode mode) const {
    if (caret_ != anchor_) {
        const std::string selected = SelectedText();
        QGuiApplication::clipboard()->setText(
            QString::fromUtf8(selected.data(), static_cast<qsizetype>(selected.size())), mode);
    }
}

// BreakUndoStep is called on both sides of the paste, keeping it apart from the edits before and
// after it.
void Qt_TextView::Paste(QClipboard::Mode mode) {
    if (readOnly_) {
        return;
    }
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (!text.isEmpty()) {
        text_.BreakUndoStep();
        ReplaceSelection(text);
        text_.BreakUndoStep();
    }
}

// Anchor at the start, caret extended to the end.
void Qt_TextView::SelectAll() {
    anchor_ = 0;
    MoveCaret(text_.Size(), true);
}

// Handles the platform's standard keys: a table of caret moves, each with a plain and a Shift
// variant, then the editing keys. Returns false for anything else, so keyPressEvent can treat it
// as typing or hand it on.
bool Qt_TextView::HandleStandardKey(QKeyEvent* event) {
    struct Move {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        std::size_t (*target)(Qt_TextView&, std::size_t);
    };
    using View = Qt_TextView;
    static const Move moves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar,
         [](View& v, std::size_t p) {
             return v.NextCursorPosition(p, QTextLayout::SkipCharacters);
         }},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
         [](View& v, std::size_t p) {
             return v.PreviousCursorPosition(p, QTextLayout::SkipCharacters);
         }},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord,
         [](View& v, std::size_t p) { return v.NextCursorPosition(p, QTextLayout::SkipWords); }},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
         [](View& v, std::size_t p) {
             return v.PreviousCursorPosition(p, QTextLayout::SkipWords);
         }},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine,
         [](View& v, std::size_t p) { return v.RowsAway(p, 1); }},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine,
         [](View& v, std::size_t p) { return v.RowsAway(p, -1); }},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage,
         [](View& v, std::size_t p) {
             // The view scrolls a page before the caret moves the same number of rows, so the
             // caret keeps its place on the screen.
             v.ScrollRows(v.PageRows());
             return v.RowsAway(p, v.PageRows());
         }},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage,
         [](View& v, std::size_t p) {
             v.ScrollRows(-v.PageRows());
             return v.RowsAway(p, -v.PageRows());
         }},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine,
         [](View& v, std::size_t p) { return v.RowStart(p); }},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine,
         [](View& v, std::size_t p) { return v.RowEnd(p); }},
        {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock,
         [](View& v, std::size_t p) { return v.text_.LineStart(v.text_.LineOf(p)); }},
        {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock,
         [](View& v, std::size_t p) { return v.text_.LineEnd(v.text_.LineOf(p)); }},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
         [](View&, std::size_t) { return std::size_t{0}; }},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument,
         [](View& v, std::size_t) { return v.text_.Size(); }},
    };
    for (const Move& move : moves) {
        const bool select = event->matches(move.select);
        if (select || event->matches(move.move)) {
            // Only line and page moves keep the pixel column for RowsAway.
            const bool vertical = move.move == QKeySequence::MoveToNextLine ||
                                  move.move == QKeySequence::MoveToPreviousLine ||
                                  move.move == QKeySequence::MoveToNextPage ||
                                  move.move == QKeySequence::MoveToPreviousPage;
            if (!vertical) {
                preferredX_ = -1;
            }
            std::size_t from = caret_;
            // An arrow without Shift leaves a selection at its own edge.
            if (!select && caret_ != anchor_ &&
                (move.move == QKeySequence::MoveToNextChar ||
                 move.move == QKeySequence::MoveToPreviousChar)) {
                from = move.move == QKeySequence::MoveToNextChar ? std::max(caret_, anchor_)
                                                                 : std::min(caret_, anchor_);
                MoveCaret(from, false);
                return true;
            }
            MoveCaret(move.target(*this, from), select);
            return true;
        }
    }
    // Each of these goes through the read-only checks in ReplaceSelection, EraseTo, UndoOrRedo and
    // Paste.
    if (event->matches(QKeySequence::Undo)) {
        UndoOrRedo(true);
    } else if (event->matches(QKeySequence::Redo)) {
        UndoOrRedo(false);
    } else if (event->matches(QKeySequence::Copy)) {
        Copy(QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::Cut)) {
        // Copy, then EraseTo(caret_), which erases only a selection: with none, nothing happens.
        Copy(QClipboard::Clipboard);
        EraseTo(caret_);
    } else if (event->matches(QKeySequence::Paste)) {
        Paste(QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        // With a selection, EraseTo erases it instead of the span to the word boundary.
        EraseTo(PreviousCursorPosition(caret_, QTextLayout::SkipWords));
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        EraseTo(NextCursorPosition(caret_, QTextLayout::SkipWords));
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        EraseTo(text_.LineEnd(text_.LineOf(caret_)));
    } else if (event->matches(QKeySequence::InsertParagraphSeparator) ||
               event->matches(QKeySequence::InsertLineSeparator)) {
        // Enter and Shift+Enter both insert a line feed, the buffer's only line end.
        ReplaceSelection(QStringLiteral("\n"));
    } else if (event->matches(QKeySequence::Delete)) {
        // Delete removes a whole grapheme forward, through the layout's cursor step.
        EraseTo(NextCursorPosition(caret_, QTextLayout::SkipCharacters));
    } else if (event->key() == Qt::Key_Backspace &&
               (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        // A character at a time, unlike Delete: a composed letter is taken
        // back one mark at a time.
        EraseTo(text_.PreviousCharacter(caret_));
    } else {
        return false;
    }
    return true;
}

void Qt_TextView::keyPressEvent(QKeyEvent* event) {
    // The cache is dropped whole once it outgrows KeptLayouts; lines are laid out again as needed.
    if (layouts_.size() > KeptLayouts) {
        layouts_.clear();
    }
    if (HandleStandardKey(event)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    // Printable text or a Tab without Ctrl or Meta counts as typing; Alt is allowed, so keys that
    // give letters with Alt are typed.
    const bool typed = !text.isEmpty() && (text.at(0).isPrint() || text == QStringLiteral("\t")) &&
                       (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) == 0;
    // Tab is typed unless it is set to move focus; everything left goes to the base class.
    if (typed && !(text == QStringLiteral("\t") && tabChangesFocus_)) {
        ReplaceSelection(text);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool Qt_TextView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The editing keys belong to the text, not to a shortcut of the window.
        auto* key = static_cast<QKeyEvent*>(event);
        // Unlike keyPressEvent, Alt here means not typing, so an Alt letter still reaches a
        // window's shortcut.
        const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (typing || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
            key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
            key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll) ||
            key->matches(QKeySequence::Delete) || key->key() == Qt::Key_Backspace ||
            key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && !tabChangesFocus_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab &&
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Read-only views ignore composition. A replacement is relative to the caret's index: caret at
// index 5, start -2, length 2 selects indices 3 to 5, which the commit then replaces.
void Qt_TextView::inputMethodEvent(QInputMethodEvent* event) {
    if (readOnly_) {
        event->ignore();
        return;
    }
    if (event->replacementLength() > 0 && caret_ == anchor_) {
        // The input method takes back letters before the caret (its own, as a
        // rule) to replace them with the commit.
        const std::size_t line = text_.LineOf(caret_);
        const int index = IndexInLine(caret_);
        const std::size_t from =
            PositionInLine(line, std::max(0, index + event->replacementStart()));
        const std::size_t to = PositionInLine(
            line, std::max(0, index + event->replacementStart() + event->replacementLength()));
        anchor_ = from;
        caret_ = std::max(to, from);
    }
    // preedit_ is set before the commit, so the relayout in Edited lays out the new composition;
    // with no commit, only the caret's line is dropped and rebuilt with it.
    const bool hadPreedit = !preedit_.isEmpty();
    preedit_ = event->preeditString();
    if (!event->commitString().isEmpty()) {
        ReplaceSelection(event->commitString());
    } else if (hadPreedit || !preedit_.isEmpty()) {
        layouts_.erase(text_.LineOf(caret_));
        viewport()->update();
    }
    event->accept();
}

// Positions are UTF-16 indices within the caret's line. An anchor on another line is reported as
// the caret, so the input method sees no selection reaching outside its text.
QVariant Qt_TextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const std::size_t line = text_.LineOf(caret_);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CaretRect();
    case Qt::ImFont:
        return font();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImCursorPosition:
        return IndexInLine(caret_);
    case Qt::ImAnchorPosition:
        return text_.LineOf(anchor_) == line ? IndexInLine(anchor_) : IndexInLine(caret_);
    case Qt::ImSurroundingText:
        return Decode(text_.Text(text_.LineStart(line), text_.LineEnd(line)));
    case Qt::ImCurrentSelection:
        return text_.LineOf(anchor_) == line ? Decode(SelectedText()) : QString();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// A left press starts a drag selection, extending with Shift; a middle press pastes the primary
// selection at the point where the platform has one.
void Qt_TextView::mousePressEvent(QMouseEvent* event) {
    const std::size_t position = PositionAt(event->position().toPoint());
    preferredX_ = -1;
    if (event->button() == Qt::LeftButton) {
        selecting_ = true;
        MoveCaret(position, (event->modifiers() & Qt::ShiftModifier) != 0);
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        MoveCaret(position, false);
        Paste(QClipboard::Selection);
    }
    event->accept();
}

// Only while dragging with the left button; each move past an edge scrolls one row.
void Qt_TextView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_) {
        return;
    }
    // Past the edge the text comes to the pointer a row at a time.
    const QPoint at = event->position().toPoint();
    if (at.y() < 0) {
        ScrollRows(-1);
    } else if (at.y() > viewport()->height()) {
        ScrollRows(1);
    }
    MoveCaret(PositionAt(at), true);
}

// The finished selection becomes the primary selection where the platform has one.
void Qt_TextView::mouseReleaseEvent(QMouseEvent* event) {
    if (selecting_ && event->button() == Qt::LeftButton) {
        selecting_ = false;
        if (QGuiApplication::clipboard()->supportsSelection()) {
            Copy(QClipboard::Selection);
        }
    }
}

// Selects the word under the pointer: in "hello world", a click at index 2 gives boundaries 0 and
// 5; at index 6, already a word's start, it gives 6 and 11. selecting_ is cleared so a following
// move does not change the selection.
void Qt_TextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const std::size_t position = PositionAt(event->position().toPoint());
    const std::size_t line = text_.LineOf(position);
    const QString text = LayoutOf(line).text();
    const int index = IndexInLine(position);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(index);
    int start = index;
    if ((finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) == 0) {
        start = std::max(0, static_cast<int>(finder.toPreviousBoundary()));
    }
    finder.setPosition(index);
    const qsizetype next = finder.toNextBoundary();
    const int end = next < 0 ? static_cast<int>(text.size()) : static_cast<int>(next);
    anchor_ = PositionInLine(line, start);
    MoveCaret(PositionInLine(line, end), true);
    selecting_ = false;
    if (QGuiApplication::clipboard()->supportsSelection()) {
        Copy(QClipboard::Selection);
    }
}

// Horizontal-only wheel events go to the base class. With three lines per notch, perRow is 120 / 3
// = 40, so a 120 notch scrolls 3 rows; what is left over stays in wheelDelta_, keeping its sign,
// for the next event. A positive delta scrolls up.
void Qt_TextView::wheelEvent(QWheelEvent* event) {
    if (event->angleDelta().y() == 0) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Rows, not lines of the text: a long paragraph scrolls as smoothly as
    // short ones. A touchpad's small steps add up to rows.
    const int perRow = std::max(1, QWheelEvent::DefaultDeltasPerStep /
                                       std::max(1, QApplication::wheelScrollLines()));
    wheelDelta_ += event->angleDelta().y();
    const int rows = wheelDelta_ / perRow;
    wheelDelta_ -= rows * perRow;
    ScrollRows(-rows);
    event->accept();
}

// Built afresh on each open; the actions call the same methods as the keys, and the shortcuts set
// on them belong to this menu only. Delete passes caret_ to EraseTo and so erases only the
// selection.
void Qt_TextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const bool selected = caret_ != anchor_;
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled,
                         const std::function<void()>& run) {
        QAction* action = menu.addAction(text, this, run);
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    add(QStringLiteral("&Undo"), QKeySequence::Undo, text_.CanUndo(), [this] { UndoOrRedo(true); });
    add(QStringLiteral("&Redo"), QKeySequence::Redo, text_.CanRedo(),
        [this] { UndoOrRedo(false); });
    menu.addSeparator();
    add(QStringLiteral("Cu&t"), QKeySequence::Cut, selected, [this] {
        Copy(QClipboard::Clipboard);
        EraseTo(caret_);
    });
    add(QStringLiteral("&Copy"), QKeySequence::Copy, selected,
        [this] { Copy(QClipboard::Clipboard); });
    add(QStringLiteral("&Paste"), QKeySequence::Paste,
        !QGuiApplication::clipboard()->text().isEmpty(), [this] { Paste(QClipboard::Clipboard); });
    add(QStringLiteral("Delete"), QKeySequence::Delete, selected, [this] { EraseTo(caret_); });
    menu.addSeparator();
    add(QStringLiteral("Select All"), QKeySequence::SelectAll, text_.Size() > 0,
        [this] { SelectAll(); });
    menu.exec(event->globalPos());
}

// The caret blinks only while focused; RestartBlinking shows it at once.
void Qt_TextView::focusInEvent(QFocusEvent* event) {
    RestartBlinking();
    QAbstractScrollArea::focusInEvent(event);
}

// Stopping the timer and repainting hides the caret, since painting draws it only with focus.
void Qt_TextView::focusOutEvent(QFocusEvent* event) {
    blink_.stop();
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

// The caret shows at once and toggles every half flash time, so one on-and-off cycle takes the
// whole flash time: 1000 ms toggles every 500. Without focus, or with a flash time of 0, the timer
// stops.
void Qt_TextView::RestartBlinking() {
    caretShown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0) {
        blink_.start(flash / 2, this);
    } else {
        blink_.stop();
    }
    viewport()->update();
}

// Only the blink timer is handled here; others go to the base class.
void Qt_TextView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        viewport()->update();
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}

// A new font or style changes every measured size, so all layouts are rebuilt.
void Qt_TextView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        Relayout();
    }
    QAbstractScrollArea::changeEvent(event);
}

// The base class resizes the viewport first, so the relayout sees the new width.
void Qt_TextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

// Draws lines from top_'s line, starting at TopY, until one starts below the viewport. Each line's
// selection is turned into a UTF-16 range; the caret is drawn only on its own line while focused,
// shown by the blink and enabled.
void Qt_TextView::paintEvent(QPaintEvent*) {
    if (layouts_.size() > KeptLayouts) {
        layouts_.clear();
    }
    QPainter painter(viewport());
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Text));
    const std::size_t selectionStart = std::min(caret_, anchor_);
    const std::size_t selectionEnd = std::max(caret_, anchor_);
    const int left = Margin - (wrap_ ? 0 : horizontalScrollBar()->value());
    int y = TopY();
    const std::size_t caretLine = text_.LineOf(caret_);
    for (std::size_t line = top_.line; line < text_.LineCount() && y < viewport()->height();
         ++line) {
        const QTextLayout& layout = LayoutOf(line);
        const std::size_t start = text_.LineStart(line);
        const std::size_t end = text_.LineEnd(line);
        QList<QTextLayout::FormatRange> selections;
        // A selection that starts exactly at a line's end still touches that line: only its line
        // break is selected, giving a range of length 0 and the extra highlight below.
        if (selectionStart < selectionEnd && selectionStart <= end && selectionEnd > start) {
            QTextLayout::FormatRange range;
            range.start = selectionStart > start ? IndexInLine(selectionStart) : 0;
            const int to = selectionEnd > end ? static_cast<int>(layout.text().size())
                                              : IndexInLine(selectionEnd);
            range.length = to - range.start;
            range.format.setBackground(colours.brush(QPalette::Highlight));
            range.format.setForeground(colours.brush(QPalette::HighlightedText));
            selections.append(range);
        }
        layout.draw(&painter, QPointF(left, y), selections);
        // The selection runs over this line's break.
        if (selectionEnd > end && selectionStart <= end) {
            // The selected line end: a space's width of highlight after the
            // text, which is at its left in a right-to-left line.
            const QTextLine last = layout.lineAt(layout.lineCount() - 1);
            const qreal space = fontMetrics().horizontalAdvance(QChar(' '));
            const qreal lineEnd = last.cursorToX(static_cast<int>(layout.text().size()));
            const bool rightToLeft = (layout.textOption().alignment() & Qt::AlignRight) != 0;
            painter.fillRect(QRectF(left + (rightToLeft ? lineEnd - space : lineEnd), y + last.y(),
                                    space, last.height()),
                             colours.brush(QPalette::Highlight));
        }
        if (line == caretLine && hasFocus() && caretShown_ && isEnabled()) {
            layout.drawCursor(&painter, QPointF(left, y), IndexInLine(caret_) + preedit_.size(),
                              CaretWidth);
        }
        y += LayoutHeight(layout);
    }
}

} // namespace wkit
