#pragma once

#include "platform/PhotoDrawing.h"
#include "platform/ServerScaling.h"
#include "platform/ServerWindow.h"

#include <QImage>
#include <QRect>

#include <memory>

class CDC;

// The frames of a picture moving slowly across an area of the screen: each
// a part of the picture scaled into the area, a caption laid over it. Where
// the X server shows the screen as it is, the server holds the picture and
// scales every frame itself; elsewhere each frame is scaled here into the
// screen buffer.
class CMotionFrames {
public:
    // A picture sent to the X server ahead of its frames, from any thread,
    // while another picture's frames are drawn; none where the server does
    // not scale for the window.
    struct Sent {
        std::unique_ptr<CServerPicture> picture;
        Overlay caption;
    };
    static Sent SendAhead(const ServerWindow& window, const QImage& picture, Overlay caption,
                          QSize area);

    // What was sent ahead is used when it is for this window, else the
    // picture is sent now.
    CMotionFrames(CDC& dc, const QImage& picture, Overlay caption, const QRect& area,
                  Sent sent = {});
    ~CMotionFrames();
    CMotionFrames(const CMotionFrames&) = delete;
    CMotionFrames& operator=(const CMotionFrames&) = delete;

    // Whether a frame costs this process next to nothing.
    bool ServerScaled() const { return server != nullptr; }
    // Frames a second of the screen the frames go to; 0 when unknown.
    double DisplayRate() const { return displayRate; }

    void Draw(const SourceArea& part);
    // The screen buffer takes the frame last drawn by the server, so that
    // what is drawn next (a transition reads the screen) starts from it.
    void Settle(const SourceArea& part);

private:
    void DrawHere(const SourceArea& part);

    CDC& dc;
    const QImage& picture;
    Overlay caption;
    QRect area;
    double displayRate = 0;
    std::unique_ptr<CServerPicture> server;
};
