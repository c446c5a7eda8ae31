/*
 * Routes each CDC drawing call to one of two targets: a memory image, drawn on directly, or the
 * screen buffer, drawn under its lock. Every operation wraps a Drawing routine in a lambda and
 * hands it to Paint along with the rectangle that routine may change. For the screen, that
 * rectangle is then marked dirty so it gets presented.
 */
#include "platform/DeviceContext.h"

#include "platform/ScreenBuffer.h"

CDC::CDC(CScreenBuffer& screen) : screen(&screen), screenSize(screen.Size()) {}

CDC::CDC(QImage& memory, QSize screenSize) : memory(&memory), screenSize(screenSize) {}

template <class Draw>
void CDC::Paint(const QRect& changed, Draw draw) {
    // A memory context has no lock to take and no dirty area to report.
    if (memory != nullptr) {
        draw(*memory);
        return;
    }
    {
        auto lock = screen->Lock();
        draw(screen->Image());
    }
    screen->MarkDirty(changed);
}

void CDC::FillSolidRect(const QRect& rect, QRgb colour) {
    Paint(rect, [&](QImage& target) { FillImageRect(target, rect, colour); });
}

void CDC::BitBlt(QPoint dest, const QImage& source, const QRect& sourceRect) {
    Paint(QRect(dest, sourceRect.size()),
          [&](QImage& target) { CopyImageRect(target, dest, source, sourceRect); });
}

void CDC::StretchBlt(const QRect& destRect, const QImage& source) {
    Paint(destRect, [&](QImage& target) { StretchImage(target, destRect, source); });
}

void CDC::DrawBlended(QPoint dest, const QImage& image) {
    Paint(QRect(dest, image.size()),
          [&](QImage& target) { DrawImageBlended(target, dest, image); });
}

void CDC::LineTo(QPoint from, QPoint to, std::uint32_t penStyle, std::uint32_t penWidth,
                 QRgb colour) {
    // Widens the changed area by the clamped pen width plus one on every side, for round ends:
    // from (10,10) to (20,10) at width 3 gives margin 4, marking (6,6) to (24,14).
    const int margin = static_cast<int>(std::min<std::uint32_t>(penWidth, 4096)) + 1;
    const QRect changed = QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin);
    Paint(changed,
          [&](QImage& target) { DrawImageLine(target, from, to, penStyle, penWidth, colour); });
}

void CDC::DrawWith(const QRect& changed, const std::function<void(QImage& device)>& draw) {
    Paint(changed, draw);
}

QImage CDC::Copy(const QRect& area) {
    if (memory != nullptr) {
        return CopyImageArea(*memory, area);
    }
    auto lock = screen->Lock();
    return CopyImageArea(screen->Image(), area);
}

ServerWindow CDC::GetServerWindow() const {
    return screen != nullptr ? screen->GetServerWindow() : ServerWindow{};
}
