/*
 * Draws and measures shapes and text for the Qt back-end. Qt_FontImp builds a QFont from a face, a
 * size in points and style codes, sizing it in pixels through the primary screen's logical
 * resolution and caching its pixel height until the font changes. Qt_GCImp opens a QPainter only
 * when it is built for painting inside the widget's paint event; every drawing method returns at
 * once without one, while Measure and TextWidth need only font metrics. The pen, brush, font and
 * colours come from the DrawState passed to each call. Word-wrapped text goes through Wrap both
 * when drawn and when measured, so the two agree on where lines break.
 */
#include "wkit/qt/Qt_GCImp.h"

#include "wkit/CaptionFrame.h"
#include "wkit/GC.h"
#include "wkit/qt/QtText.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <algorithm>

namespace wkit {

namespace {

// Lines of a word-wrapped text: breaks at word boundaries, and inside a word
// only when the word alone is wider than the line.
struct WrappedText {
    // Each line refers to the layout below, which is kept on the heap so that the lines stay valid
    // when the struct is moved.
    std::vector<QTextLine> lines;
    std::unique_ptr<QTextLayout> layout;
    // Height is the sum of the line heights rounded up; width is the widest line's natural width
    // rounded up, not the width asked for.
    std::int32_t height = 0;
    std::int32_t width = 0;
};

WrappedText Wrap(const QString& text, const QFont& font, std::int32_t width) {
    WrappedText wrapped;
    QString shown = text;
    // The layout starts a new line at a line separator but not at a newline.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    wrapped.layout = std::make_unique<QTextLayout>(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    wrapped.layout->setTextOption(option);
    wrapped.layout->beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = wrapped.layout->createLine();
        if (!line.isValid()) {
            break;
        }
        // A zero or negative width is taken as one pixel, so with wrapping anywhere each line
        // still takes at least one character and the loop ends.
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
        wrapped.width =
            std::max(wrapped.width, static_cast<std::int32_t>(std::ceil(line.naturalTextWidth())));
        wrapped.lines.push_back(line);
    }
    wrapped.layout->endLayout();
    wrapped.height = static_cast<std::int32_t>(std::ceil(y));
    return wrapped;
}

// Centre wins over right and vertical centre over bottom: TextCentre | TextRight gives
// AlignHCenter, and no flags give top left.
int Alignment(std::uint32_t flags) {
    int alignment = 0;
    if ((flags & TextCentre) != 0) {
        alignment |= Qt::AlignHCenter;
    } else if ((flags & TextRight) != 0) {
        alignment |= Qt::AlignRight;
    } else {
        alignment |= Qt::AlignLeft;
    }
    if ((flags & TextVCentre) != 0) {
        alignment |= Qt::AlignVCenter;
    } else if ((flags & TextBottom) != 0) {
        alignment |= Qt::AlignBottom;
    } else {
        alignment |= Qt::AlignTop;
    }
    if ((flags & TextSingleLine) != 0) {
        alignment |= Qt::TextSingleLine;
    }
    return alignment;
}

// Codes 1 to 3 are the dashed kinds; any other value, negative ones too, draws solid.
Qt::PenStyle PenStyle(std::int32_t style) {
    switch (style) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    default:
        return Qt::SolidLine;
    }
}

// widget_ is a QPointer and is null once its widget is gone; the application's style is used then.
QStyle* Style(QWidget* widget) {
    return widget != nullptr ? widget->style() : QApplication::style();
}

} // namespace

std::int32_t Qt_FontImp::LogicalDpiY() {
    // Read on the first call only, so later screen changes are not seen; 96 where there is no
    // screen.
    static const std::int32_t dpi = [] {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen != nullptr ? static_cast<std::int32_t>(screen->logicalDotsPerInchY()) : 96;
    }();
    return dpi;
}

bool Qt_FontImp::Create(const char* face, std::int32_t points, std::int32_t weight,
                        std::int32_t style, std::int32_t family, std::int32_t pitch) {
    // A null face counts as empty, and the face is cut to 31 characters.
    QFont font(QString::fromUtf8(face != nullptr ? face : "").left(31));
    // At least one pixel, even for a zero or negative size in points.
    font.setPixelSize(std::max(1, ScaleRounded(points, LogicalDpiY(), 72)));
    // Weight code 0 is light, 2 bold, and any other value normal.
    font.setWeight(weight == 0 ? QFont::Light : weight == 2 ? QFont::Bold : QFont::Normal);
    font.setItalic((style & 2) != 0);
    font.setUnderline((style & 4) != 0);
    if (family == 1) {
        font.setStyleHint(QFont::Serif);
    } else if (family == 2) {
        font.setStyleHint(QFont::SansSerif);
    }
    font.setFixedPitch(pitch == 1);
    font_ = font;
    // Marks the height as unmeasured, so HeightInPixels measures the new font.
    height_ = -1;
    return true;
}

std::int32_t Qt_FontImp::HeightInPixels() {
    if (height_ < 0) {
        height_ = QFontMetrics(font_).height();
    }
    return height_;
}

std::int32_t Qt_FontImp::HeightInPoints() {
    // Scales back the other way from Create, pixels to points through the same resolution.
    return ScaleRounded(HeightInPixels(), 72, LogicalDpiY());
}

Qt_GCImp::Qt_GCImp(QWidget* widget, bool paint) : widget_(widget) {
    // A QPainter on a widget works only during its paint event; elsewhere painter_ stays null and
    // every drawing method does nothing.
    if (paint && widget != nullptr && widget->testAttribute(Qt::WA_WState_InPaintEvent)) {
        painter_ = std::make_unique<QPainter>(widget);
        // Without antialiasing, one-pixel lines and outlines fall on whole pixels.
        painter_->setRenderHint(QPainter::Antialiasing, false);
    }
}

Qt_GCImp::~Qt_GCImp() = default;

Rect Qt_GCImp::Bounds() const {
    // Empty when there is no widget or it has been deleted.
    return widget_ ? Rect::FromSize(0, 0, widget_->width(), widget_->height()) : Rect{};
}

QFont Qt_GCImp::FontOf(const DrawState& state) const {
    if (state.font != nullptr && state.font->Imp() != nullptr) {
        // The font's Imp is taken as a Qt_FontImp; without a font, the widget's font is used, or
        // the application's where there is no widget.
        return static_cast<const Qt_FontImp*>(state.font->Imp())->QtFont();
    }
    return widget_ ? widget_->font() : QApplication::font();
}

void Qt_GCImp::Apply(const DrawState& state, bool outline, bool fill) {
    if (outline) {
        QPen pen(ToQt(state.penColour));
        // A negative width becomes 0, which Qt draws as a one-pixel cosmetic pen.
        pen.setWidth(std::max(0, state.penWidth));
        pen.setStyle(PenStyle(state.penStyle));
        painter_->setPen(pen);
    } else {
        painter_->setPen(Qt::NoPen);
    }
    painter_->setBrush(fill ? QBrush(ToQt(state.brushColour)) : QBrush(Qt::NoBrush));
}

void Qt_GCImp::Line(Point from, Point to, const DrawState& state) {
    if (!painter_) {
        return;
    }
    Apply(state, true, false);
    painter_->drawLine(from.x, from.y, to.x, to.y);
}

void Qt_GCImp::Rectangle(const Rect& rect, std::int32_t mode, const DrawState& state) {
    if (!painter_ || rect.IsEmpty()) {
        return;
    }
    // Mode 0 outlines, 1 fills, 2 does both; any other mode draws nothing.
    if (mode == 1 || mode == 2) {
        painter_->fillRect(ToQt(rect), ToQt(state.brushColour));
    }
    if (mode == 0 || mode == 2) {
        // The outline lies inside the rectangle, whose right and bottom are
        // outside it.
        Apply(state, true, false);
        // A rectangle from left 10 to right 20 gets drawRect(10, top, 9, ...), so with a one-pixel
        // pen the outline lies on columns 10 and 19.
        painter_->drawRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
    }
}

void Qt_GCImp::Ellipse(const Rect& box, std::int32_t mode, const DrawState& state) {
    if (!painter_ || box.IsEmpty()) {
        return;
    }
    // Mode 0 outlines only, 1 fills only, and any other mode does both.
    Apply(state, mode != 1, mode != 0);
    painter_->drawEllipse(box.left, box.top, box.Width() - 1, box.Height() - 1);
}

void Qt_GCImp::Text(const plat::String& text, const Rect& rect, std::uint32_t flags,
                    const DrawState& state) {
    if (!painter_) {
        return;
    }
    const QFont font = FontOf(state);
    painter_->setFont(font);
    painter_->setPen(ToQt(state.textColour));
    // Mode 1 is transparent; any other value fills behind the glyphs with the painter's
    // background.
    painter_->setBackgroundMode(state.backgroundMode == 1 ? Qt::TransparentMode : Qt::OpaqueMode);
    if ((flags & TextWordBreak) != 0) {
        painter_->save();
        // Lines below the rectangle are cut off; vertical alignment flags play no part here, as
        // the text always starts at the top.
        painter_->setClipRect(ToQt(rect));
        WrappedText wrapped = Wrap(ToQt(text), font, rect.Width());
        for (const QTextLine& line : wrapped.lines) {
            qreal x = rect.left;
            const qreal spare = rect.Width() - line.naturalTextWidth();
            if ((flags & TextCentre) != 0) {
                x += spare / 2;
            } else if ((flags & TextRight) != 0) {
                x += spare;
            }
            // Subtracting the line's own x leaves x as its left edge, and the layout's y for the
            // line is added to rect.top.
            line.draw(painter_.get(), QPointF(x - line.x(), rect.top));
        }
        painter_->restore();
        return;
    }
    painter_->drawText(ToQt(rect), Alignment(flags), ToQt(text));
}

void Qt_GCImp::TextAt(const plat::String& text, Point at, const DrawState& state) {
    if (!painter_) {
        return;
    }
    const QFont font = FontOf(state);
    painter_->setFont(font);
    painter_->setPen(ToQt(state.textColour));
    // at is the top left of the text, but drawText takes the baseline, so the ascent is added.
    painter_->drawText(at.x, at.y + QFontMetrics(font).ascent(), ToQt(text));
}

Rect Qt_GCImp::Measure(const plat::String& text, const Rect& rect, std::uint32_t flags,
                       const DrawState& state) {
    const QFont font = FontOf(state);
    // The result's width is that of the widest line, which may be less than the rectangle's.
    if ((flags & TextWordBreak) != 0) {
        const WrappedText wrapped = Wrap(ToQt(text), font, rect.Width());
        return Rect{rect.left, rect.top, rect.left + wrapped.width, rect.top + wrapped.height};
    }
    const QRect needed = QFontMetrics(font).boundingRect(
        QRect(0, 0, 0, 0), Alignment(flags) & ~Qt::AlignVCenter & ~Qt::AlignHCenter, ToQt(text));
    return Rect::FromSize(rect.left, rect.top, needed.width(), needed.height());
}

std::int32_t Qt_GCImp::TextWidth(const plat::String& text, const DrawState& state) {
    return QFontMetrics(FontOf(state)).horizontalAdvance(ToQt(text));
}

void Qt_GCImp::Edge(const Rect& rect, std::uint32_t flags) {
    if (!painter_ || rect.IsEmpty()) {
        return;
    }
    const QPalette palette = widget_ ? widget_->palette() : QApplication::palette();
    // Outer ring first, the inner one a pixel inside it.
    const auto ring = [this](const Rect& r, const QColor& topLeft, const QColor& bottomRight) {
        painter_->setPen(topLeft);
        painter_->drawLine(r.left, r.top, r.right - 2, r.top);
        painter_->drawLine(r.left, r.top, r.left, r.bottom - 2);
        painter_->setPen(bottomRight);
        painter_->drawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
        painter_->drawLine(r.right - 1, r.top, r.right - 1, r.bottom - 1);
    };
    // When both sunken and raised flags are given, sunken wins, for each ring.
    if ((flags & EdgeSunkenOuter) != 0) {
        ring(rect, palette.color(QPalette::Mid), palette.color(QPalette::Light));
    } else if ((flags & EdgeRaisedOuter) != 0) {
        ring(rect, palette.color(QPalette::Light), palette.color(QPalette::Shadow));
    }
    // The inner ring lies one pixel in on each side, inside the outer one.
    const Rect inner = rect.Inset(1);
    if ((flags & EdgeSunkenInner) != 0) {
        ring(inner, palette.color(QPalette::Shadow), palette.color(QPalette::Midlight));
    } else if ((flags & EdgeRaisedInner) != 0) {
        ring(inner, palette.color(QPalette::Midlight), palette.color(QPalette::Mid));
    }
}

void Qt_GCImp::FocusRect(const Rect& rect) {
    if (!painter_) {
        return;
    }
    QStyleOptionFocusRect option;
    option.rect = ToQt(rect);
    if (widget_) {
        option.palette = widget_->palette();
    }
    Style(widget_)->drawPrimitive(QStyle::PE_FrameFocusRect, &option, painter_.get(), widget_);
}

void Qt_GCImp::ApplicationIcon(Point at) {
    if (painter_) {
        // The application's icon at 16 by 16 pixels, its top left at at.
        QApplication::windowIcon().paint(painter_.get(), at.x, at.y, 16, 16);
    }
}

void Qt_GCImp::Caption(const Rect& rect, const plat::String& text, bool active,
                       std::int32_t textRight) {
    if (!painter_) {
        return;
    }
    QStyleOptionTitleBar option;
    if (widget_) {
        option.initFrom(widget_);
    }
    option.rect = ToQt(rect);
    // Centred text of this width ends where the buttons begin. Styles draw
    // the title in bold; a margin covers their own padding.
    const std::int32_t centre = (rect.left + rect.right) / 2;
    // Twice the distance from the centre to the earlier of textRight and the right edge, less 8: a
    // strip from 0 to 200 with textRight 160 gives centre 100 and room 112; never below 0.
    const std::int32_t room = std::max(0, 2 * (std::min(textRight, rect.right) - centre) - 8);
    QFont bold = painter_->font();
    bold.setBold(true);
    option.text = QFontMetrics(bold).elidedText(ToQt(text), Qt::ElideRight, room);
    option.subControls = QStyle::SC_TitleBarLabel;
    option.titleBarFlags = Qt::Tool | Qt::WindowTitleHint;
    option.titleBarState = active ? Qt::WindowActive : Qt::WindowNoState;
    if (active) {
        option.state |= QStyle::State_Active;
    } else {
        option.state &= ~QStyle::State_Active;
    }
    // The strip whole, then its text over the part left of the buttons.
    const QString title = option.text;
    option.text.clear();
    Style(widget_)->drawComplexControl(QStyle::CC_TitleBar, &option, painter_.get(), widget_);
    option.text = title;
    painter_->save();
    // The second pass redraws the strip with its text, clipped to the part left of textRight.
    painter_->setClipRect(
        QRect(rect.left, rect.top, std::max(0, textRight - rect.left), rect.Height()));
    Style(widget_)->drawComplexControl(QStyle::CC_TitleBar, &option, painter_.get(), widget_);
    painter_->restore();
}

void Qt_GCImp::CaptionText(const Rect& rect, const plat::String& text, const DrawState& state) {
    if (!painter_ || rect.IsEmpty()) {
        return;
    }
    QFont font = FontOf(state);
    const QString title = ToQt(text);
    // FitCaption gets the width, the font's pixel size now and a way to measure the title at any
    // size; its answer gives the size to draw at and whether the title must still be elided.
    const CaptionFit fit =
        FitCaption(rect.Width(), QFontInfo(font).pixelSize(), [&font, &title](std::int32_t size) {
            QFont sized = font;
            sized.setPixelSize(size);
            return QFontMetrics(sized).horizontalAdvance(title);
        });
    font.setPixelSize(fit.pixelSize);
    const QFontMetrics metrics(font);
    painter_->setFont(font);
    painter_->setPen(ToQt(state.textColour));
    painter_->drawText(ToQt(rect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       fit.elided ? metrics.elidedText(title, Qt::ElideRight, rect.Width())
                                  : title);
}

void Qt_GCImp::CaptionButtonGlyph(const Rect& rect, CaptionButton button, ButtonState state) {
    if (!painter_) {
        return;
    }
    QStyle* style = Style(widget_);
    QStyleOption option;
    if (widget_) {
        option.initFrom(widget_);
    }
    option.rect = ToQt(rect);
    // The panel behind the glyph is drawn only when hot or pressed; otherwise the glyph stands on
    // the strip alone.
    option.state = QStyle::State_Enabled | QStyle::State_AutoRaise;
    if (state == ButtonState::Hot) {
        option.state |= QStyle::State_MouseOver | QStyle::State_Raised;
    } else if (state == ButtonState::Pressed) {
        option.state |= QStyle::State_Sunken | QStyle::State_MouseOver;
    }
    if (state == ButtonState::Hot || state == ButtonState::Pressed) {
        style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, painter_.get(), widget_);
    }
    // Any button other than Minimise shows the close glyph.
    const QIcon icon =
        style->standardIcon(button == CaptionButton::Minimise ? QStyle::SP_TitleBarMinButton
                                                              : QStyle::SP_TitleBarCloseButton,
                            nullptr, widget_);
    // An eighth of the height on each side, at least 1: a button 16 high gets a 12 by 12 area.
    const int inset = std::max(1, rect.Height() / 8);
    QRect area = ToQt(rect).adjusted(inset, inset, -inset, -inset);
    if (state == ButtonState::Pressed) {
        // A pressed glyph moves one pixel down and right.
        area.translate(1, 1);
    }
    icon.paint(painter_.get(), area, Qt::AlignCenter,
               state == ButtonState::Inactive ? QIcon::Disabled : QIcon::Normal);
}

void Qt_GCImp::SizeGrip(const Rect& rect) {
    if (!painter_) {
        return;
    }
    QStyleOptionSizeGrip option;
    if (widget_) {
        option.initFrom(widget_);
    }
    option.rect = ToQt(rect);
    // The grip is drawn for the bottom right corner.
    option.corner = Qt::BottomRightCorner;
    Style(widget_)->drawControl(QStyle::CE_SizeGrip, &option, painter_.get(), widget_);
}

void Qt_GCImp::Frame(const Rect& rect, bool sunken) {
    if (!painter_) {
        return;
    }
    QStyleOptionFrame option;
    if (widget_) {
        option.initFrom(widget_);
    }
    option.rect = ToQt(rect);
    option.lineWidth = 1;
    option.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    Style(widget_)->drawPrimitive(QStyle::PE_Frame, &option, painter_.get(), widget_);
}

plat::Colour Qt_GCImp::WindowColour() const {
    const QPalette palette = widget_ ? widget_->palette() : QApplication::palette();
    return FromQtColour(palette.color(QPalette::Window));
}

} // namespace wkit
