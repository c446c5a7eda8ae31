#pragma once

#include "platform/PhotoDrawing.h"

#include <QImage>
#include <QRect>

#include <memory>

class CDC;
class CServerPicture;

// The frames of a picture moving slowly across an area of the screen: each
// a part of the picture scaled into the area, a caption laid over it. Where
// the X server shows the screen as it is, the server holds the picture and
// scales every frame itself; elsewhere each frame is scaled here into the
// screen buffer.
class CMotionFrames {
public:
    CMotionFrames(CDC& dc, const QImage& picture, Overlay caption, const QRect& area);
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
