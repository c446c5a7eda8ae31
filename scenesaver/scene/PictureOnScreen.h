#pragma once

#include "platform/Bitmap.h"
#include "platform/MotionFrames.h"
#include "platform/ServerWindow.h"
#include "scene/ColorSpec.h"
#include "scene/PanZoom.h"
#include "scene/Placement.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <functional>

class CDC;
class CPictureItem;
class CPlayback;
class Event;

// What a picture is made ready for ahead of its show: a fitted show of the
// placement on a screen of the size, over the background.
struct ReadyFor {
    CPlacement placement;
    QSize screen;
    QRgb background = 0;
    ServerWindow server; // where the X server draws a motion's frames; empty: none
};

// A picture as it stands on the screen: where and how it was last shown or
// moved to, what lies under it, its typing and its motion. The picture
// resource keeps the pixels; this keeps everything one showing of them
// leaves behind, and draws them.
class CPictureOnScreen {
public:
    explicit CPictureOnScreen(CPictureItem& picture) : m_picture(picture) {}
    CPictureOnScreen(const CPictureOnScreen&) = delete;
    CPictureOnScreen& operator=(const CPictureOnScreen&) = delete;

    bool IsShown() const { return m_shown; }
    // The colour around the picture at its last show.
    QRgb BackgroundColor(CPlayback& playback) const;
    // A scene loaded anew starts with nothing on the screen.
    void ForgetShown() { m_shown = false; }
    const CPlacement& LastPlacement() const { return m_lastPlacement; }

    void Show(CDC& dc, CPlayback& playback, const CPlacement& placement, CColorSpec& color,
              const std::function<void()>& onceDrawn = {});
    void Move(CDC& dc, CPlayback& playback, const CPlacement& placement, CColorSpec& color);
    void Hide(CDC& dc, CPlayback& playback);
    void Place(const CPlacement& placement, CColorSpec& color);
    bool Draw(CDC& dc, CPlayback& playback, const QRect* target = nullptr);
    void Erase(CDC& dc, CPlayback& playback);
    bool ShowNextCharacter(CDC& dc, CPlayback& playback, std::size_t& position);

    // The moving picture's working copy is pixels of the picture too: it
    // goes when they are given back, and so does a frame made ahead.
    void ReleaseMotionCopy() {
        m_motionCopy = QImage();
        m_readyFrame = QImage();
        m_readySent = {};
    }

    // Made on another thread while the picture is not on the screen, for a
    // fitted show: the pixels, the motion's path and working copy (sent to
    // the X server where it draws the frames), and the first frame, all
    // that keeps the playing thread busy for longer than a frame before
    // the transition or the motion. Its next show starts from them. False
    // when it is not a fitted show, the pixels cannot be made or the stop
    // came (nothing is kept then).
    bool MakeReady(const ReadyFor& ready, Event& stop);
    void ForgetReady();

private:
    struct Frame;

    void TakeColor(CColorSpec& color);
    bool KeepsWhatIsUnder(const CPlacement& placement) const;
    void RestoreBackground(CDC& dc);
    void KeepBackground(CDC& dc, const CPlacement& placement, CPoint at);
    void Typewrite(CDC& dc, CPlayback& playback, std::uint32_t delay);
    void MoveStep(CDC& dc, CPlayback& playback, const CPlacement& working);

    // Whether the show moves the picture, and if so along which path; a
    // picture made ready ahead has both already.
    bool ChooseMotion(const CPlacement& placement);
    // The size a fitted picture's pixels are needed at on the screen (a
    // motion's closest part included); none for any other.
    QSize ShownAt(const CPlacement& placement, QSize screen) const;
    // A first frame made ahead for this screen and background, taken.
    bool TakeReadyFrame(QSize screen, QRgb background, QImage& frame);
    // A fitted picture: the screen with the picture as large as it holds it,
    // the part the motion shows at its progress, and the caption.
    QImage FittedFrame(QSize screen, QRgb background, double progress);
    void PrepareMotionCopy(QSize screen, QRgb background);
    // Holds the picture on screen for the time, moving it when it moves.
    void Animate(CDC& dc, CPlayback& playback, std::uint32_t milliseconds);

    // The picture as drawn over the background: icons carry transparency.
    static QImage OverBackground(const QImage& picture, const QImage& icon, QRgb background);

    // One per display mode, and the transitions.
    void DrawNormal(CDC& dc, const Frame& frame);
    void DrawTiled(CDC& dc, const Frame& frame);
    void DrawStretched(CDC& dc, const Frame& frame);
    void DrawTransition(CDC& dc, CPlayback& playback, const Frame& frame);

    CPictureItem& m_picture;
    bool m_shown = false;
    bool m_typing = false;      // a typewriter's steps draw over the saved background
    CPlacement m_lastPlacement; // of the last show or move
    CColorSpec m_lastColor;
    CBitmap m_savedBackground; // the screen under the picture, for a later hide
    CPlacement m_savedPlacement;
    QPoint m_savedAt;         // where the saved background was taken
    CBitmap m_backdrop;       // the screen copy a restoring move draws from
    bool m_moving = false;    // the last show moves the picture
    PanZoomPath m_motionPath; // of the last show
    QImage m_motionCopy;      // the moving picture's working copy, while it moves
    QRect m_motionArea;       // where the moving picture lies on the screen
    QImage m_readyFrame;      // the first frame made ahead; null when none
    QSize m_readyScreen;      // the screen and background it was made for
    QRgb m_readyBackground = 0;
    CMotionFrames::Sent m_readySent; // the working copy the X server holds already
};

// Where a picture of the size lands when fitted to the screen: as large as
// the screen holds it with its shape kept, centred.
QRect FitInside(QSize picture, QSize screen);
