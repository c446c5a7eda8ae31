#include "photos/PhotoImport.h"

#include "imglib/JpegGlue.h"
#include "photos/FormatFunctions.h"
#include "photos/LibraryMessages.h"
#include "photos/PhotoMetadata.h"
#include "platform/MappedFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTransform>

#include <cstdio>
#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int JPEG_QUALITY = 90;
// Files larger than this are not photos we pack.
constexpr qint64 LARGEST_PHOTO_FILE = qint64{512} << 20;

// The transform that makes a picture stored with the orientation upright.
QTransform Upright(int orientation) {
    QTransform turn;
    switch (orientation) {
    case 2:
        return QTransform(-1, 0, 0, 1, 0, 0);
    case 3:
        return turn.rotate(180);
    case 4:
        return QTransform(1, 0, 0, -1, 0, 0);
    case 5:
        return QTransform(0, 1, 1, 0, 0, 0);
    case 6:
        return turn.rotate(90);
    case 7:
        return QTransform(0, -1, -1, 0, 0, 0);
    case 8:
        return turn.rotate(270);
    default:
        return turn;
    }
}

bool TurnsSideways(int orientation) {
    return orientation >= 5;
}

// The size a picture of the size gets: no larger than the largest, shape kept.
QSize Limited(QSize size, QSize largest) {
    if (size.width() <= largest.width() && size.height() <= largest.height()) {
        return size;
    }
    return size.scaled(largest, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool IsJpeg(const QByteArray& bytes) {
    return bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 &&
           static_cast<unsigned char>(bytes[2]) == 0xFF;
}

// The stored size, from the JPEG's frame header as libjpeg reads it: a photo
// kept as it is is never decoded, nor handed to an image plugin. Empty when
// libjpeg finds no picture.
QSize JpegSize(const QByteArray& bytes) {
    jpeg_decompress_struct decode{};
    ImgErrorMgr errors{};
    decode.err = ImgJpegErrorManager(&errors);
    jpeg_create_decompress(&decode);
    JDIMENSION width = 0;
    JDIMENSION height = 0;
    if (setjmp(errors.jump) == 0) {
        jpeg_mem_src(&decode, reinterpret_cast<const unsigned char*>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
        if (jpeg_read_header(&decode, TRUE) == JPEG_HEADER_OK) {
            width = decode.image_width;
            height = decode.image_height;
        }
    }
    jpeg_destroy_decompress(&decode);
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

// A JPEG's picture ends with its end-of-image marker; a file cut short in
// copying has none. It is looked for after the first scan starts, past the
// segments before it (an EXIF thumbnail ends with one of its own), and may
// be followed by more (a phone's motion photo appends its video).
bool HasJpegEnd(const QByteArray& bytes) {
    constexpr unsigned char MARKER = 0xFF;
    constexpr unsigned char START_OF_SCAN = 0xDA;
    constexpr unsigned char END_OF_IMAGE = 0xD9;
    const auto at = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    qsizetype i = 2; // past the start-of-image marker
    while (i + 4 <= bytes.size() && at(i) == MARKER) {
        const unsigned char kind = at(i + 1);
        if (kind == MARKER) {
            ++i; // fill byte
            continue;
        }
        const qsizetype length = (qsizetype{at(i + 2)} << 8) | at(i + 3);
        i += 2 + length;
        if (kind == START_OF_SCAN) {
            for (; i + 1 < bytes.size(); ++i) {
                if (at(i) == MARKER && at(i + 1) == END_OF_IMAGE) {
                    return true;
                }
            }
            return false;
        }
    }
    return false;
}

bool IsBmp(const QByteArray& bytes) {
    return bytes.size() > 26 && bytes.startsWith("BM");
}

// HEIC and AVIF are ISO base media files, which start with an "ftyp" box;
// only those are shown to libheif, so that the other photos never load it.
bool IsHeif(const QByteArray& bytes) {
    constexpr qsizetype BOX_TYPE_OFFSET = 4;
    if (bytes.size() <= BOX_TYPE_OFFSET + 4 || bytes.sliced(BOX_TYPE_OFFSET, 4) != "ftyp") {
        return false;
    }
    // Without the module the file cannot be told from other ISO media; it
    // is taken for a HEIF photo, so that the reason it is skipped says why.
    std::string why;
    const FormatFunctions* formats = FormatModule(why);
    return formats == nullptr ||
           formats->isHeif(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size()));
}

QImage DecodeHeif(const QByteArray& bytes, std::string& error) {
    std::string why;
    const FormatFunctions* formats = FormatModule(why);
    if (formats == nullptr) {
        error = "needs " + why;
        return {};
    }
    return formats->decodeHeif(bytes, error);
}

// HEIF keeps its EXIF block beside the picture, where libheif finds it;
// its turn and mirror are the container's, applied by libheif.
QDateTime HeifDate(const QByteArray& bytes, bool& unset) {
    std::string why;
    const FormatFunctions* formats = FormatModule(why);
    if (formats == nullptr) {
        return {};
    }
    const std::vector<std::uint8_t> tiff =
        formats->heifExif(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                          static_cast<std::size_t>(bytes.size()));
    const PhotoMetadata facts = ReadExifBlock(tiff);
    unset = facts.dateUnset;
    return facts.taken;
}

// The system's reason, as it reads inside a sentence.
std::string ReasonText(int error) {
    std::string text = std::strerror(error);
    if (!text.empty()) {
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    }
    return text;
}

// A transparent photo (PNG, WebP, GIF) over black, as the saver shows it.
QImage Flattened(const QImage& image) {
    if (!image.hasAlphaChannel()) {
        return image.convertToFormat(QImage::Format_RGB32);
    }
    QImage over(image.size(), QImage::Format_RGB32);
    over.fill(Qt::black);
    QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < over.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(over.scanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        for (int x = 0; x < over.width(); ++x) {
            out[x] = qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
        }
    }
    return over;
}

} // namespace

std::vector<std::uint8_t> EncodeJpeg(const QImage& source, int quality) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    compress.err = jpeg_std_error(&errors);
    // libjpeg's default error handler ends the program; ours does not fail on
    // an image in memory, so the default is kept.
    jpeg_create_compress(&compress);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&compress, &out, &outSize);
    compress.image_width = static_cast<JDIMENSION>(image.width());
    compress.image_height = static_cast<JDIMENSION>(image.height());
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, quality, TRUE);
    jpeg_start_compress(&compress, TRUE);
    while (compress.next_scanline < compress.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(compress.next_scanline)));
        jpeg_write_scanlines(&compress, &row, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    std::vector<std::uint8_t> bytes(out, out + outSize);
    std::free(out);
    return bytes;
}

ImportedPhoto ImportPhoto(const std::string& path, QSize largest) {
    ImportedPhoto photo;
    photo.path = path;
    const QFileInfo info(QString::fromStdString(path));
    photo.name = info.fileName().toStdString();
    photo.taken = info.lastModified();
    if (access(path.c_str(), R_OK) != 0) {
        photo.error = "cannot be read: " + ReasonText(errno);
        return photo;
    }
    if (info.size() > LARGEST_PHOTO_FILE) {
        photo.error = "is larger than 512 MiB";
        return photo;
    }
    if (info.size() == 0) {
        photo.error = "is empty";
        return photo;
    }
    // Mapped, not read: a photo that needs no change goes from the page
    // cache straight into the saver, through no buffer of its own.
    std::string why;
    std::shared_ptr<const CMappedFile> mapped =
        CMappedFile::Map(path, 0, static_cast<std::uint64_t>(info.size()), why);
    if (!mapped) {
        photo.error = "cannot be read: " + why;
        return photo;
    }
    const std::span<const std::uint8_t> bytes = mapped->Bytes();
    ImportFileBytes(CEmbeddedBytes::Kept(bytes, std::move(mapped)), largest, photo);
    return photo;
}

bool IsPlayerPicture(const QByteArray& bytes) {
    const bool iconOrCursor = bytes.size() > 6 && bytes[0] == 0 && bytes[1] == 0 &&
                              (bytes[2] == 1 || bytes[2] == 2) && bytes[3] == 0;
    return IsJpeg(bytes) || IsBmp(bytes) || iconOrCursor;
}

void ImportPhotoBytes(const QByteArray& bytes, QSize largest, ImportedPhoto& photo) {
    ImportFileBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), largest, photo);
}

namespace {

void Import(const CEmbeddedBytes& file, QSize largest, ImportedPhoto& photo,
            const CLibraryMessageScope& said) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()),
                                                     static_cast<qsizetype>(file.size()));
    if (IsJpeg(bytes) && !HasJpegEnd(bytes)) {
        photo.error = "is cut short (its JPEG end marker is missing)";
        return;
    }
    // Every container's own metadata, whatever comes first in the file; a
    // HEIF photo's turn is its container's, applied as it is decoded.
    const bool heif = IsHeif(bytes);
    PhotoMetadata metadata = ReadPhotoMetadata(std::span(file.data(), file.size()));
    if (heif) {
        metadata.orientation = UPRIGHT;
        if (!metadata.taken.isValid()) {
            metadata.taken = HeifDate(bytes, metadata.dateUnset);
        }
    }
    if (metadata.taken.isValid()) {
        photo.taken = metadata.taken;
        photo.dateFromExif = true;
    }
    photo.dateUnset = metadata.dateUnset && !metadata.taken.isValid();
    if (IsJpeg(bytes) && metadata.orientation == UPRIGHT) {
        const QSize stored = JpegSize(bytes);
        if (!stored.isEmpty() && Limited(stored, largest) == stored) {
            photo.bytes = file;
            return;
        }
    }
    QImage image;
    if (heif) {
        image = DecodeHeif(bytes, photo.error);
        if (image.isNull()) {
            photo.error = "is a HEIF picture that " +
                          (photo.error.empty() ? std::string("cannot be decoded") : photo.error);
            return;
        }
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // The orientation is ours to apply, read the same way from every
        // container; Qt's plugins read it from some and not from others.
        reader.setAutoTransform(false);
        const QSize stored = reader.size();
        if (!reader.canRead() || !stored.isValid()) {
            photo.error = "is no picture this program reads";
            return;
        }
        if (IsBmp(bytes) && Limited(stored, largest) == stored) {
            photo.bytes = file;
            return;
        }
        // Large JPEGs decode scaled (libjpeg's DCT scaling, through Qt's
        // reader) to about the size they end at, before the filtered scale.
        const QSize upright = TurnsSideways(metadata.orientation) ? stored.transposed() : stored;
        const QSize wanted = Limited(upright, largest);
        if (IsJpeg(bytes) && wanted != upright) {
            const QSize decode = TurnsSideways(metadata.orientation) ? wanted.transposed() : wanted;
            int denominator = 1;
            while (denominator < 8 && stored.width() / (denominator * 2) >= decode.width() &&
                   stored.height() / (denominator * 2) >= decode.height()) {
                denominator *= 2;
            }
            reader.setScaledSize(QSize((stored.width() + denominator - 1) / denominator,
                                       (stored.height() + denominator - 1) / denominator));
        }
        if (!reader.read(&image) || image.isNull()) {
            // The decoder's own words (libpng's, libjpeg's) say more than
            // the reader's.
            photo.error = "cannot be decoded: " + (said.Messages().empty()
                                                       ? reader.errorString().toStdString()
                                                       : said.Messages().front());
            return;
        }
    }
    image = Flattened(image);
    if (metadata.orientation != UPRIGHT) {
        image = image.transformed(Upright(metadata.orientation));
    }
    const QSize target = Limited(image.size(), largest);
    if (target != image.size()) {
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    photo.bytes = EncodeJpeg(image, JPEG_QUALITY);
    photo.converted = true;
    if (photo.bytes.empty()) {
        photo.error = "cannot be written as a JPEG";
    }
}

} // namespace

void ImportFileBytes(const CEmbeddedBytes& file, QSize largest, ImportedPhoto& photo) {
    CLibraryMessageScope said;
    Import(file, largest, photo, said);
    // A photo left out has its reason; what the libraries said of it would
    // only repeat that.
    if (photo.error.empty()) {
        photo.libraryMessages = said.Take();
    }
}
