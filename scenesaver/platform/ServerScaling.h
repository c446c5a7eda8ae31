#pragma once

#include "platform/PhotoDrawing.h"
#include "platform/ServerWindow.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>

// A picture held by the X server and drawn by it onto a window, scaled with
// a bilinear filter (the RENDER extension): a frame of a slow pan then costs
// this process a few small requests instead of scaling megabytes of pixels,
// and a server with a GPU (glamor) scales on the GPU.
class CServerPicture {
public:
    // Null when the server cannot: no RENDER 0.10 (filters and padded
    // edges), or pixels not kept as 32-bit little-endian words. The overlay
    // (premultiplied alpha) is laid over every frame at its place in an
    // area of the size.
    // Sent gently, the pixels go in small strips with a pause after each,
    // so that frames drawn meanwhile on the same connection (another
    // picture's) never wait long behind them: for a picture sent ahead of
    // its show, from another thread.
    enum class Pace { atOnce, gently };
    static std::unique_ptr<CServerPicture> Upload(const ServerWindow& target, const QImage& picture,
                                                  const Overlay& overlay, QSize area,
                                                  Pace pace = Pace::atOnce);
    // The window the picture is drawn onto.
    std::uint32_t Window() const;
    ~CServerPicture();
    CServerPicture(const CServerPicture&) = delete;
    CServerPicture& operator=(const CServerPicture&) = delete;

    // The part of the picture scaled into the window's rectangle (of the
    // area's size), the overlay over it. Returns once the server has drawn
    // the frame before, so that frames never queue up behind a busy server.
    void Draw(const QRect& into, const SourceArea& part);

private:
    struct Ids;
    explicit CServerPicture(std::unique_ptr<Ids> ids);
    std::unique_ptr<Ids> ids;
};
