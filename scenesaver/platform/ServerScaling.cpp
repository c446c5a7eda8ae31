/*
 * Scales a photo on the X server with the RENDER extension instead of in this process. Upload
 * sends the picture, and any caption overlay, to server pixmaps once. Each Draw then only sets a
 * transform on the source picture and composites it with the bilinear filter into the window. Ids
 * owns every server resource and frees it when the picture goes.
 */
#include "platform/ServerScaling.h"

#include <xcb/render.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace {

// Padded edges and picture filters came with this version of RENDER.
constexpr std::uint32_t RENDER_MINOR_WITH_PAD = 10;
// Depths as the server names them, 24 for x8r8g8b8 and 32 with alpha; SendsWordsAsTheyAre checks
// that both hold one pixel per 32-bit word.
constexpr std::uint8_t RGB_DEPTH = 24;
constexpr std::uint8_t ARGB_DEPTH = 32;
constexpr std::uint8_t WORD_BITS = 32;
constexpr std::uint16_t CHANNEL_MASK = 0xFF;
constexpr double FIXED_ONE = 65536.0; // RENDER's 16.16 fixed point
// The filter's name as RENDER knows it; its length is sent without the trailing null.
constexpr char BILINEAR[] = "bilinear";

// xcb hands out replies allocated with malloc for the caller to free, and ReplyPtr frees them on
// every return path.
template <class Reply>
struct Freed {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, Freed<Reply>>;

// Pictformat ids, 0 while not found; FindFormats returns them only when all three are found.
struct Formats {
    xcb_render_pictformat_t rgb = 0;    // 24-bit x8r8g8b8, as QImage's RGB32
    xcb_render_pictformat_t argb = 0;   // 32-bit a8r8g8b8, as premultiplied ARGB32
    xcb_render_pictformat_t window = 0; // the window's visual's
};

// True for a direct format of the depth with red, green and blue a byte each at bits 16, 8 and 0.
// Alpha must sit at bit 24 when asked for and be absent otherwise: the layout of a QImage pixel
// read as one 32-bit word.
bool IsDirect(const xcb_render_pictforminfo_t& info, std::uint8_t depth, bool alpha) {
    const xcb_render_directformat_t& d = info.direct;
    return info.type == XCB_RENDER_PICT_TYPE_DIRECT && info.depth == depth && d.red_shift == 16 &&
           d.red_mask == CHANNEL_MASK && d.green_shift == 8 && d.green_mask == CHANNEL_MASK &&
           d.blue_shift == 0 && d.blue_mask == CHANNEL_MASK &&
           (alpha ? d.alpha_shift == 24 && d.alpha_mask == CHANNEL_MASK : d.alpha_mask == 0);
}

std::optional<Formats> FindFormats(xcb_connection_t* connection, xcb_visualid_t visual) {
    const ReplyPtr<xcb_render_query_pict_formats_reply_t> reply(xcb_render_query_pict_formats_reply(
        connection, xcb_render_query_pict_formats(connection), nullptr));
    if (!reply) {
        return std::nullopt;
    }
    Formats found;
    for (auto it = xcb_render_query_pict_formats_formats_iterator(reply.get()); it.rem > 0;
         xcb_render_pictforminfo_next(&it)) {
        // The first match of each kind is kept.
        if (found.rgb == 0 && IsDirect(*it.data, RGB_DEPTH, false)) {
            found.rgb = it.data->id;
        }
        if (found.argb == 0 && IsDirect(*it.data, ARGB_DEPTH, true)) {
            found.argb = it.data->id;
        }
    }
    // The window's format comes from the server's visual table, matched by the window's visual.
    for (auto screen = xcb_render_query_pict_formats_screens_iterator(reply.get()); screen.rem > 0;
         xcb_render_pictscreen_next(&screen)) {
        for (auto depth = xcb_render_pictscreen_depths_iterator(screen.data); depth.rem > 0;
             xcb_render_pictdepth_next(&depth)) {
            for (auto v = xcb_render_pictdepth_visuals_iterator(depth.data); v.rem > 0;
                 xcb_render_pictvisual_next(&v)) {
                if (v.data->visual == visual) {
                    found.window = v.data->format;
                }
            }
        }
    }
    // Without any one of the three formats no picture can be made, so the upload is given up.
    if (found.rgb == 0 || found.argb == 0 || found.window == 0) {
        return std::nullopt;
    }
    return found;
}

// Whether images of both depths travel as 32-bit words in our byte order, so
// that QImage's rows are sent as they are.
bool SendsWordsAsTheyAre(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // An MSB-first server would need each word's bytes swapped before sending.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        return false;
    }
    bool rgb = false;
    bool argb = false;
    // Each depth must be listed with 32 bits per pixel; packed 3-byte pixels could not take RGB32
    // rows unchanged.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it)) {
        const bool words = it.data->bits_per_pixel == WORD_BITS;
        rgb = rgb || (it.data->depth == RGB_DEPTH && words);
        argb = argb || (it.data->depth == ARGB_DEPTH && words);
    }
    return rgb && argb;
}

// Rounded to nearest: 1.5 becomes 98304 and 0.25 becomes 16384.
xcb_render_fixed_t Fixed(double value) {
    return static_cast<xcb_render_fixed_t>(std::lround(value * FIXED_ONE));
}

} // namespace

// Every server resource of one uploaded picture, 0 for those not made. The overlay, the frame
// pixmap and the frame picture exist only when Upload was given an overlay.
struct CServerPicture::Ids {
    xcb_connection_t* connection = nullptr;
    xcb_pixmap_t pixmap = 0; // the picture's pixels
    xcb_render_picture_t source = 0;
    xcb_pixmap_t overlayPixmap = 0;
    xcb_render_picture_t overlay = 0;
    QPoint overlayAt;
    QSize overlaySize;
    xcb_pixmap_t framePixmap = 0; // where a frame with an overlay is put together
    xcb_render_picture_t frame = 0;
    xcb_render_picture_t window = 0;
    xcb_window_t windowId = 0;
    std::optional<xcb_get_input_focus_cookie_t> lastFrame;

    ~Ids() {
        if (lastFrame) {
            // An uncollected reply is discarded so that xcb does not keep it once the picture is
            // gone.
            xcb_discard_reply(connection, lastFrame->sequence);
        }
        // Pictures are freed before the pixmaps they were made on.
        for (const xcb_render_picture_t picture : {source, overlay, frame, window}) {
            if (picture != 0) {
                xcb_render_free_picture(connection, picture);
            }
        }
        for (const xcb_pixmap_t held : {pixmap, overlayPixmap, framePixmap}) {
            if (held != 0) {
                xcb_free_pixmap(connection, held);
            }
        }
        // Sends the free requests now instead of at the next flush on the connection.
        xcb_flush(connection);
    }
};

namespace {

// A gentle strip: the server copies it in well under a millisecond.
constexpr std::uint64_t GENTLE_STRIP_BYTES = 256 * 1024;
// Enough for a frame's few requests to go out between two strips.
constexpr auto GENTLE_PAUSE = std::chrono::milliseconds(1);

// A pixmap holding the image's pixels; sent in strips that each fit in one
// request.
xcb_pixmap_t SendImage(xcb_connection_t* connection, xcb_drawable_t near, const QImage& image,
                       std::uint8_t depth, CServerPicture::Pace pace) {
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    const auto width = static_cast<std::uint16_t>(image.width());
    xcb_create_pixmap(connection, depth, pixmap, near, width,
                      static_cast<std::uint16_t>(image.height()));
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    constexpr std::uint64_t REQUEST_HEADER = 64;
    const bool gently = pace == CServerPicture::Pace::gently;
    // xcb gives the largest request in 4-byte units, so times 4 is bytes.
    const std::uint64_t requestLimit =
        static_cast<std::uint64_t>(xcb_get_maximum_request_length(connection)) * 4;
    const std::uint64_t limit =
        gently ? std::min(requestLimit, GENTLE_STRIP_BYTES + REQUEST_HEADER) : requestLimit;
    const auto rowBytes = static_cast<std::uint64_t>(image.width()) * 4;
    // Example: gently, with a larger request limit, a 1920-pixel row is 7680 bytes, so 262144 /
    // 7680 gives 34 rows per strip. The max keeps at least one row, so the loop always advances.
    const int rowsAtOnce =
        static_cast<int>(std::max<std::uint64_t>(1, (limit - REQUEST_HEADER) / rowBytes));
    for (int top = 0; top < image.height(); top += rowsAtOnce) {
        const int rows = std::min(rowsAtOnce, image.height() - top);
        // Rows of 32-bit pixels need no padding, so bytesPerLine is the width.
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width,
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0, depth,
                      static_cast<std::uint32_t>(rowBytes * static_cast<std::uint64_t>(rows)),
                      image.constScanLine(top));
        // Gently, each strip is flushed and followed by a pause, so other requests on the
        // connection go out between strips instead of after the whole picture.
        if (gently) {
            xcb_flush(connection);
            std::this_thread::sleep_for(GENTLE_PAUSE);
        }
    }
    // The graphics context served only the put requests; the pixmap itself is kept in Ids.
    xcb_free_gc(connection, gc);
    return pixmap;
}

// Makes a picture over the drawable in the format; mask and values carry optional attributes such
// as the repeat mode.
xcb_render_picture_t PictureOf(xcb_connection_t* connection, xcb_drawable_t drawable,
                               xcb_render_pictformat_t format, std::uint32_t mask = 0,
                               const std::uint32_t* values = nullptr) {
    const xcb_render_picture_t picture = xcb_generate_id(connection);
    xcb_render_create_picture(connection, picture, drawable, format, mask, values);
    return picture;
}

} // namespace

CServerPicture::CServerPicture(std::unique_ptr<Ids> held) : ids(std::move(held)) {}

CServerPicture::~CServerPicture() = default;

// Every check that can fail comes before anything is created on the server, so a null result
// leaves nothing to free. After that, requests are only queued and flushed, and no reply is
// awaited.
std::unique_ptr<CServerPicture> CServerPicture::Upload(const ServerWindow& target,
                                                       const QImage& picture,
                                                       const Overlay& overlay, QSize area,
                                                       Pace pace) {
    xcb_connection_t* connection = target.connection;
    // Pixels are sent as they lie in memory, so only RGB32 pictures and premultiplied ARGB32
    // overlays are taken.
    if (!target.IsSet() || picture.isNull() || area.isEmpty() ||
        picture.format() != QImage::Format_RGB32 ||
        (!overlay.image.isNull() &&
         overlay.image.format() != QImage::Format_ARGB32_Premultiplied)) {
        return nullptr;
    }
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(connection, &xcb_render_id);
    if (render == nullptr || render->present == 0 || !SendsWordsAsTheyAre(connection)) {
        return nullptr;
    }
    const ReplyPtr<xcb_render_query_version_reply_t> version(xcb_render_query_version_reply(
        connection,
        xcb_render_query_version(connection, XCB_RENDER_MAJOR_VERSION, XCB_RENDER_MINOR_VERSION),
        nullptr));
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, target.window), nullptr));
    // A 0.x version below 10 lacks pad repeat and filters; any major version above 0 passes.
    if (!version ||
        (version->major_version == 0 && version->minor_version < RENDER_MINOR_WITH_PAD) ||
        !attributes) {
        return nullptr;
    }
    const std::optional<Formats> formats = FindFormats(connection, attributes->visual);
    if (!formats) {
        return nullptr;
    }

    auto ids = std::make_unique<Ids>();
    ids->connection = connection;
    // The picture goes in at depth 24, where x8r8g8b8 treats each word's top byte as unused.
    ids->pixmap = SendImage(connection, target.window, picture, RGB_DEPTH, pace);
    // Padding repeats the edge pixels, so that the filter never blends the
    // picture's border with black beyond it.
    const std::uint32_t pad = XCB_RENDER_REPEAT_PAD;
    ids->source = PictureOf(connection, ids->pixmap, formats->rgb, XCB_RENDER_CP_REPEAT, &pad);
    xcb_render_set_picture_filter(connection, ids->source, sizeof BILINEAR - 1, BILINEAR, 0,
                                  nullptr);
    // The window picture uses the window's own format, so the server converts the composited
    // pixels to it.
    ids->window = PictureOf(connection, target.window, formats->window);
    ids->windowId = target.window;
    if (!overlay.image.isNull()) {
        ids->overlayPixmap = SendImage(connection, target.window, overlay.image, ARGB_DEPTH, pace);
        ids->overlay = PictureOf(connection, ids->overlayPixmap, formats->argb);
        ids->overlayAt = overlay.at;
        ids->overlaySize = overlay.image.size();
        // The overlay is laid over the scaled frame away from the window, so
        // that the window never shows a frame without it.
        ids->framePixmap = xcb_generate_id(connection);
        // The frame pixmap has the area's size, and each Draw composites at its origin.
        xcb_create_pixmap(connection, RGB_DEPTH, ids->framePixmap, target.window,
                          static_cast<std::uint16_t>(area.width()),
                          static_cast<std::uint16_t>(area.height()));
        ids->frame = PictureOf(connection, ids->framePixmap, formats->rgb);
    }
    xcb_flush(connection);
    return std::unique_ptr<CServerPicture>(new CServerPicture(std::move(ids)));
}

std::uint32_t CServerPicture::Window() const {
    return ids->windowId;
}

void CServerPicture::Draw(const QRect& into, const SourceArea& part) {
    if (into.isEmpty() || part.width <= 0 || part.height <= 0) {
        return;
    }
    xcb_connection_t* connection = ids->connection;
    // Before a new frame, this waits for the reply to the previous frame's marker, so at most one
    // frame is queued on the server. The first Draw has nothing to wait for.
    if (ids->lastFrame) {
        std::free(xcb_get_input_focus_reply(connection, *ids->lastFrame, nullptr));
        ids->lastFrame.reset();
    }
    // Each pixel of the frame takes its colour from where the transform
    // puts its centre in the picture.
    const double scaleX = part.width / into.width();
    // Example: a part 1920 wide shown in 960 pixels gives scaleX 2, so frame pixel 10, with its
    // centre at 10.5, samples the picture at 21 + part.x.
    const double scaleY = part.height / into.height();
    // The matrix maps frame coordinates to picture coordinates: x' = scaleX * x + part.x and y' =
    // scaleY * y + part.y. The bottom row 0, 0, 1 keeps the mapping affine.
    const xcb_render_transform_t transform{
        Fixed(scaleX), 0, Fixed(part.x), 0, Fixed(scaleY), Fixed(part.y), 0, 0, Fixed(1.0)};
    xcb_render_set_picture_transform(connection, ids->source, transform);
    const auto width = static_cast<std::uint16_t>(into.width());
    const auto height = static_cast<std::uint16_t>(into.height());
    // Without an overlay, the scaled picture goes straight into the window at the area.
    if (ids->frame == 0) {
        xcb_render_composite(connection, XCB_RENDER_PICT_OP_SRC, ids->source, XCB_NONE, ids->window,
                             0, 0, 0, 0, static_cast<std::int16_t>(into.x()),
                             static_cast<std::int16_t>(into.y()), width, height);
    } else {
        // With an overlay, the scaled picture first fills the frame pixmap from its origin.
        xcb_render_composite(connection, XCB_RENDER_PICT_OP_SRC, ids->source, XCB_NONE, ids->frame,
                             0, 0, 0, 0, 0, 0, width, height);
        // The caption is blended in with OVER, using its premultiplied alpha, at its place in the
        // area.
        xcb_render_composite(connection, XCB_RENDER_PICT_OP_OVER, ids->overlay, XCB_NONE,
                             ids->frame, 0, 0, 0, 0, static_cast<std::int16_t>(ids->overlayAt.x()),
                             static_cast<std::int16_t>(ids->overlayAt.y()),
                             static_cast<std::uint16_t>(ids->overlaySize.width()),
                             static_cast<std::uint16_t>(ids->overlaySize.height()));
        // The finished frame is then copied whole into the window at the area.
        xcb_render_composite(connection, XCB_RENDER_PICT_OP_SRC, ids->frame, XCB_NONE, ids->window,
                             0, 0, 0, 0, static_cast<std::int16_t>(into.x()),
                             static_cast<std::int16_t>(into.y()), width, height);
    }
    // The reply to this comes only after the server has done the frame.
    ids->lastFrame = xcb_get_input_focus(connection);
    // The flush sends the frame's requests now; Draw returns without waiting for the server to
    // finish them.
    xcb_flush(connection);
}
