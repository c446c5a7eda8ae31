#include "platform/MotionFrames.h"

#include "platform/DeviceContext.h"
#include "platform/ServerScaling.h"

#include <utility>

CMotionFrames::CMotionFrames(CDC& dc, const QImage& picture, Overlay caption, const QRect& area)
    : dc(dc), picture(picture), caption(std::move(caption)), area(area) {
    const ServerWindow window = dc.GetServerWindow();
    displayRate = window.refreshRate;
    server = CServerPicture::Upload(window, picture, this->caption, area.size());
}

CMotionFrames::~CMotionFrames() = default;

void CMotionFrames::Draw(const SourceArea& part) {
    if (server != nullptr) {
        server->Draw(area, part);
    } else {
        DrawHere(part);
    }
}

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
