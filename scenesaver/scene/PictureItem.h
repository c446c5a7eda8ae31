#pragma once

#include "picture/EmbeddedBytes.h"
#include "picture/PictureLoad.h"
#include "platform/Bitmap.h"
#include "scene/ColorSpec.h"
#include "scene/ItemSpecs.h"
#include "scene/LogFont.h"
#include "scene/PictureOnScreen.h"
#include "scene/Placement.h"
#include "scene/SceneItem.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Where an image picture comes from.
enum PictureSource : std::uint32_t {
    sourceEmbedded = 1,
    sourceDesktop = 2,   // the snapshot of the desktop taken at start
    sourceWallpaper = 3, // the user's wallpaper as shown on screen
};

enum PictureContent : std::uint32_t {
    contentImage = 0,
    contentText = 1, // any other value is an image
};

// The colours a new text picture starts with: the classic window text and
// window colours.
inline constexpr COLORREF DEFAULT_TEXT_COLOR = RGB(0, 0, 0);
inline constexpr COLORREF DEFAULT_TEXT_BACKGROUND = RGB(255, 255, 255);

// A picture resource: an embedded image file or a text rendered to a bitmap.
// A text without an opaque background is rendered with an alpha channel, so
// that ink of every colour shows and its edges blend into the screen.

class CDC;

class CPictureItem : public CSceneItem {
public:
    CPictureItem() : CSceneItem(kindPicture) {}

    // stored
    std::uint32_t m_contentKind = contentImage;
    BOOL m_opaque = TRUE;
    std::uint32_t m_source = sourceEmbedded;
    COLORREF m_textColor = DEFAULT_TEXT_COLOR;
    COLORREF m_backgroundColor = DEFAULT_TEXT_BACKGROUND;
    std::string m_text;
    LOGFONTA m_font = DefaultPictureFont();
    std::string m_fileName;
    CEmbeddedBytes m_imageBytes; // valid for the life of the scene
    std::string m_caption;       // UTF-8, drawn over a fitted picture; photo format only
    std::vector<CItemRef> m_users;

    // The decoded picture; its dimension is the picture size. A transparent
    // text's pixels carry alpha (premultiplied), all others are opaque. Icons
    // also keep what they draw, with its transparency; null otherwise.
    CBitmap m_bitmap;
    QImage m_icon;

    void CopyFrom(const CSceneItem& other) override;
    bool Read(CArchive& ar) override;
    bool Prepare() override;
    bool Run(CDC& dc, int& index, CPlayback& playback) override;
    std::unique_ptr<CSceneItem> Clone() const override;
    void AddUser(CSceneItem& user) override;

    bool IsText() const { return m_contentKind == contentText; }
    // The picture's size in pixels; 0 by 0 when there is none.
    QSize GetSize() const { return m_bitmap.dimension; }
    // The embedded picture's own size, whatever scale its pixels have now.
    QSize StoredSize() const { return m_storedSize; }

    // Decodes a picture file into m_bitmap (and m_icon for icons). Non-zero
    // on success.
    int LoadPictureFile(const std::string& path);
    // Makes sure the pixels are there for drawing (decoding them when they
    // were given back) and tells the playback they are in use. False when
    // they cannot be made; the decoder's message has been shown.
    // A size to show it at lets a large JPEG decode scaled, no smaller.
    bool HoldPixels(CPlayback& playback, QSize shownAt = QSize());
    // The same without the playback, for a picture made ready on another
    // thread while it is not on the screen. Nothing is shown on failure
    // beyond the decoder's message.
    bool DecodePixels(QSize shownAt);
    // Tells the playback that what was made of the pixels is in use.
    void CountHeld(CPlayback& playback);
    // Gives back pixels that can be decoded again, and every copy made of
    // them for the screen; the size stays.
    void ReleasePixels();
    // Gives back only the decoded pixels, while a copy made of them is drawn.
    void DropDecodedPixels();
    // A desktop snapshot or wallpaper picture reads its file at its first
    // show and keeps its pixels from then on. True when it was one.
    bool ReloadDesktopSource(CPlayback& playback);
    // Renders the text (the picture's own when empty) into the bitmap.
    bool Render(const std::string& text);

    // What the picture actions do, carried out by the picture as it stands
    // on the screen. Show takes the placement (its positions computed) and
    // the colour, keeps the screen under it when asked, and draws it, letter
    // by letter for a typewritten text. Move takes the same and moves it
    // step by step to the end; the colour is drawn again at every step. Hide
    // puts back the screen kept at its show or move (always kept under a
    // transparent or typed text at its own place), or erases its area.
    // What comes once the picture is drawn, before it stands or moves for
    // its time, runs at that moment.
    void Show(CDC& dc, CPlayback& playback, const CPlacement& placement, CColorSpec& color,
              const std::function<void()>& onceDrawn = {}) {
        m_onScreen.Show(dc, playback, placement, color, onceDrawn);
    }
    void Move(CDC& dc, CPlayback& playback, const CPlacement& placement, CColorSpec& color) {
        m_onScreen.Move(dc, playback, placement, color);
    }
    void Hide(CDC& dc, CPlayback& playback) { m_onScreen.Hide(dc, playback); }
    // What a fitted show at the screen needs before its first frame, made
    // ahead on another thread while the picture is not on the screen: its
    // pixels, and the motion and first frame (see CPictureOnScreen).
    bool MakeReady(const ReadyFor& ready, Event& stop) { return m_onScreen.MakeReady(ready, stop); }
    // Gives back what was made ready and not shown.
    void ForgetReady() { m_onScreen.ForgetReady(); }
    bool IsShown() const { return m_onScreen.IsShown(); }
    QRgb ShownBackground(CPlayback& playback) const { return m_onScreen.BackgroundColor(playback); }
    // Where and how it was last shown or moved to.
    const CPlacement& LastPlacement() const { return m_onScreen.LastPlacement(); }
    // Takes the placement and colour the next draw uses.
    void Place(const CPlacement& placement, CColorSpec& color) {
        m_onScreen.Place(placement, color);
    }
    // Draws the picture with its last placement and colour: a display mode
    // or a transition. A target rectangle (from a move step) overrides where
    // it lands. Always true.
    bool Draw(CDC& dc, CPlayback& playback, const QRect* target = nullptr) {
        return m_onScreen.Draw(dc, playback, target);
    }
    // Paints the picture's last area (the whole screen after a display mode
    // or effect other than the normal one) with the window's background.
    void Erase(CDC& dc, CPlayback& playback) { m_onScreen.Erase(dc, playback); }
    // One typewriter step from character position, which moves past line
    // breaks; true while characters remain after it.
    bool ShowNextCharacter(CDC& dc, CPlayback& playback, std::size_t& position) {
        return m_onScreen.ShowNextCharacter(dc, playback, position);
    }

private:
    bool ReadHead(CArchive& ar);
    bool ReadBody(CArchive& ar);
    bool PrepareImage();
    PictureBytes EmbeddedPicture() const;

    // The embedded picture's pixels are decoded when it is shown and given
    // back when the playback no longer holds them; its size is known from
    // the check at preparation.
    bool m_pixelsOnDemand = false;
    QSize m_storedSize;           // the embedded picture's own size
    int m_decodedDenominator = 1; // the JPEG scale the pixels were decoded at
    CPictureOnScreen m_onScreen{*this};
};

// The JPEG scale denominator (1, 2, 4 or 8) for a picture of the stored size
// shown at the size: the smallest decode no smaller than that.
int JpegScaleFor(QSize stored, QSize shownAt);
