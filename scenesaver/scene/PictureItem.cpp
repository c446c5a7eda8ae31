#include "scene/PictureItem.h"

#include "picture/PictureLoad.h"
#include "platform/MessageBox.h"
#include "scene/Archive.h"
#include "scene/Playback.h"
#include "scene/ResourceUsers.h"
#include "scene/Scene.h"
#include "scene/SceneMessages.h"

void CPictureItem::CopyFrom(const CSceneItem& other) {
    CSceneItem::CopyFrom(other);
    const auto& picture = dynamic_cast<const CPictureItem&>(other);
    m_contentKind = picture.m_contentKind;
    m_opaque = picture.m_opaque;
    m_source = picture.m_source;
    m_textColor = picture.m_textColor;
    m_backgroundColor = picture.m_backgroundColor;
    m_text = picture.m_text;
    m_font = picture.m_font;
    m_fileName = picture.m_fileName;
    m_imageBytes = picture.m_imageBytes;
    m_caption = picture.m_caption;
}

// The head grew with the format: the desktop flag of the 1.01 to 2.1 formats
// became the picture source. Compared in single precision.
bool CPictureItem::ReadHead(CArchive& ar) {
    const float v = ar.m_version;
    if (v == 1.0F) {
        return ar.ReadU32(m_contentKind, "content kind") && ar.ReadFlag(m_opaque, "opaque flag");
    }
    if (1.01F <= v && v <= 2.1F) {
        BOOL desktop = FALSE;
        if (!ar.ReadU32(m_contentKind, "content kind") || !ar.ReadFlag(m_opaque, "opaque flag") ||
            !ar.ReadFlag(desktop, "desktop flag")) {
            return false;
        }
        m_source = desktop ? sourceDesktop : sourceEmbedded;
        return true;
    }
    if (v >= 2.11F) {
        return ar.ReadU32(m_contentKind, "content kind") && ar.ReadFlag(m_opaque, "opaque flag") &&
               ar.ReadU32(m_source, "picture source");
    }
    m_contentKind = contentImage;
    m_opaque = TRUE;
    m_source = sourceEmbedded;
    return true;
}

bool CPictureItem::ReadBody(CArchive& ar) {
    if (IsText()) {
        return ar.ReadColor(m_textColor, "text colour") &&
               ar.ReadColor(m_backgroundColor, "text background colour") &&
               ar.ReadScrambledString(m_text, "text") && ar.ReadScrambledFont(m_font, "font");
    }
    std::uint32_t size = 0;
    if (!ar.ReadU32(size, "image size")) {
        return false;
    }
    if (size == 0) {
        return true;
    }
    return ar.ReadScrambledString(m_fileName, "image file name") &&
           ar.ReadScrambledBytes(m_imageBytes, size, "image bytes");
}

// The photo format adds a caption after the body.
bool CPictureItem::Read(CArchive& ar) {
    if (!CSceneItem::Read(ar) || !ReadHead(ar) || !ReadBody(ar)) {
        return false;
    }
    return !(ar.m_version >= 4.1F) || ar.ReadScrambledString(m_caption, "caption");
}

PictureBytes CPictureItem::EmbeddedPicture() const {
    const CEmbeddedBytes::Storage stored = m_imageBytes.Stored();
    return PictureBytes{stored.bytes, stored.raise, m_fileName};
}

// Only the size is taken now: full pictures cost their pixels when they are
// shown, not all at once before the first one. The check goes as far as the
// decoder does before its first row, so a picture it would refuse still
// fails the load here, with its message.
bool CPictureItem::PrepareImage() {
    const int checked = CheckPictureBytes(EmbeddedPicture(), m_bitmap, m_icon);
    m_imageBytes.LetPagesGo();
    if (checked == 0) {
        return false;
    }
    m_pixelsOnDemand = m_bitmap.IsNull() && m_icon.isNull();
    m_storedSize = m_bitmap.dimension;
    return true;
}

// The largest DCT scale (1/2, 1/4, 1/8) that keeps both sides at or above
// the size the picture is shown at; 1 when it is shown at its own size.
int JpegScaleFor(QSize stored, QSize shownAt) {
    int denominator = 1;
    if (shownAt.isEmpty()) {
        return denominator;
    }
    while (denominator < 8 &&
           (stored.width() + 2 * denominator - 1) / (2 * denominator) >= shownAt.width() &&
           (stored.height() + 2 * denominator - 1) / (2 * denominator) >= shownAt.height()) {
        denominator *= 2;
    }
    return denominator;
}

bool CPictureItem::DecodePixels(QSize shownAt) {
    if (!m_pixelsOnDemand) {
        return !m_bitmap.IsNull();
    }
    const int denominator = JpegScaleFor(m_storedSize, shownAt);
    if (!m_bitmap.IsNull() && denominator != m_decodedDenominator) {
        m_bitmap.image = QImage(); // decoded for another size
    }
    if (m_bitmap.IsNull()) {
        const int decoded = DecodePictureBytes(EmbeddedPicture(), m_bitmap, denominator);
        // The pixels are what is drawn from now on; the file comes back from
        // the block when they are given back and needed again.
        m_imageBytes.LetPagesGo();
        if (decoded == 0) {
            return false;
        }
    }
    m_decodedDenominator = denominator;
    return true;
}

bool CPictureItem::HoldPixels(CPlayback& playback, QSize shownAt) {
    if (!DecodePixels(shownAt)) {
        return false;
    }
    CountHeld(playback);
    return true;
}

void CPictureItem::CountHeld(CPlayback& playback) {
    if (m_pixelsOnDemand) {
        playback.HoldPixels(*this);
    }
}

void CPictureItem::DropDecodedPixels() {
    if (m_pixelsOnDemand) {
        m_bitmap.image = QImage();
    }
}

void CPictureItem::ReleasePixels() {
    DropDecodedPixels();
    m_onScreen.ReleaseMotionCopy();
}

// The desktop snapshot and the wallpaper are files the saver wrote at start;
// they are read at the first show and kept from then on.
bool CPictureItem::ReloadDesktopSource(CPlayback& playback) {
    if (m_source != sourceDesktop && m_source != sourceWallpaper) {
        return false;
    }
    const DesktopPictures& files = playback.GetDesktopPictures();
    LoadPictureFile(m_source == sourceDesktop ? files.desktop : files.wallpaper);
    m_source = sourceEmbedded;
    m_pixelsOnDemand = false; // the file's pixels, kept from now on
    return true;
}

int CPictureItem::LoadPictureFile(const std::string& path) {
    return ::LoadPictureFile(path, m_bitmap, m_icon);
}

bool CPictureItem::Prepare() {
    if (IsUnusedResource(*this, m_users)) {
        return true;
    }
    if (IsText()) {
        // A text picture without its bitmap cannot be shown.
        const bool rendered = m_scene != nullptr ? m_scene->RenderText(*this) : Render({});
        if (!rendered) {
            AfxMessageBox(m_text + MSG_TEXT_BITMAP_FAILED, MessageIcon::Stop);
            return false;
        }
    } else if (!m_imageBytes.empty()) {
        if (!PrepareImage()) {
            return false;
        }
    } else {
        AfxMessageBox(MSG_CHOOSE_IMAGE, MessageIcon::Stop);
        return false;
    }
    m_onScreen.ForgetShown();
    return true;
}

bool CPictureItem::Run(CDC& /*dc*/, int& /*index*/, CPlayback& /*playback*/) {
    return false; // a resource: nothing happens at its turn
}

std::unique_ptr<CSceneItem> CPictureItem::Clone() const {
    return std::make_unique<CPictureItem>();
}

void CPictureItem::AddUser(CSceneItem& user) {
    m_users.push_back(CItemRef{&user});
}
