/*
 * Draws a moving picture's frames through a server-held copy when one could be uploaded, else by
 * scaling locally into the device context. Draw picks the path by whether server is set; Settle
 * copies the server's last frame into the screen buffer.
 */
#include "platform/MotionFrames.h"

#include "platform/DeviceContext.h"
#include "platform/ServerScaling.h"

#include <utility>

CMotionFrames::Sent CMotionFrames::SendAhead(const ServerWindow& window, const QImage& picture,
                                             Overlay caption, QSize area) {
    Sent sent;
    sent.picture =
        CServerPicture::Upload(window, picture, caption, area, CServerPicture::Pace::gently);
    sent.caption = std::move(caption);
    return sent;
}

CMotionFrames::CMotionFrames(CDC& dc, const QImage& picture, Overlay caption, const QRect& area,
                             Sent sent)
    : dc(dc), picture(picture), caption(std::move(caption)), area(area) {
    const ServerWindow window = dc.GetServerWindow();
    displayRate = window.refreshRate;
    // A picture sent ahead for another window, or with no window set, is discarded and the picture
    // is uploaded again; either upload may give null, leaving local drawing.
    if (sent.picture != nullptr && window.IsSet() && sent.picture->Window() == window.window) {
        server = std::move(sent.picture);
        this->caption = std::move(sent.caption);
    } else {
        server = CServerPicture::Upload(window, picture, this->caption, area.size());
    }
}

CMotionFrames::~CMotionFrames() = default;

void CMotionFrames::Draw(const SourceArea& part) {
    if (server != nullptr) {
        server->Draw(area, part);
    } else {
        DrawHere(part);
    }
}

// Frames drawn locally are already in the buffer, so only server-drawn ones need redrawing here.
void CMotionFrames::Settle(const SourceArea& part) {
    if (server != nullptr) {
        DrawHere(part);
    }
}

void CMotionFrames::DrawHere(const SourceArea& part) {
    dc.DrawWith(area, [&](QImage& device) {
        DrawScaledArea(device, area, picture, part);
        DrawOver(device, area.topLeft(), caption);
    });
}
