#include "PhotoImport.h"

#include "FormatFunctions.h"
#include "imglib/JpegGlue.h"
#include "platform/MappedFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTransform>

#include <libexif/exif-data.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr int JPEG_QUALITY = 90;
// Files larger than this are not photos we pack.
constexpr qint64 LARGEST_PHOTO_FILE = qint64{512} << 20;

// The EXIF orientation values: 1 upright; 2 to 8 mirror and turn.
constexpr int UPRIGHT = 1;

struct ExifFacts {
    int orientation = UPRIGHT;
    QDateTime taken;
};

ExifFacts ReadExif(const QByteArray& bytes) {
    ExifFacts facts;
    ExifData* data = exif_data_new_from_data(
        reinterpret_cast<const unsigned char*>(bytes.constData()),
        static_cast<unsigned int>(std::min<qsizetype>(bytes.size(), 0x7FFFFFFF)));
    if (data == nullptr) {
        return facts;
    }
    const ExifByteOrder order = exif_data_get_byte_order(data);
    if (ExifEntry* entry = exif_data_get_entry(data, EXIF_TAG_ORIENTATION);
        entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1) {
        const int value = exif_get_short(entry->data, order);
        facts.orientation = value >= 1 && value <= 8 ? value : UPRIGHT;
    }
    if (ExifEntry* entry = exif_data_get_entry(data, EXIF_TAG_DATE_TIME_ORIGINAL);
        entry != nullptr && entry->format == EXIF_FORMAT_ASCII && entry->size >= 19) {
        const QString text = QString::fromLatin1(reinterpret_cast<const char*>(entry->data), 19);
        facts.taken = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    }
    exif_data_unref(data);
    return facts;
}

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
        photo.error = "cannot be read";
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

void ImportFileBytes(const CEmbeddedBytes& file, QSize largest, ImportedPhoto& photo) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()),
                                                     static_cast<qsizetype>(file.size()));
    const ExifFacts exif = IsJpeg(bytes) ? ReadExif(bytes) : ExifFacts{};
    if (exif.taken.isValid()) {
        photo.taken = exif.taken;
        photo.dateFromExif = true;
    }
    if (IsJpeg(bytes) && exif.orientation == UPRIGHT) {
        const QSize stored = JpegSize(bytes);
        if (!stored.isEmpty() && Limited(stored, largest) == stored) {
            photo.bytes = file;
            return;
        }
    }
    QImage image;
    if (IsHeif(bytes)) {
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
        // JPEG orientation is ours to apply (from libexif); the other formats
        // keep what Qt reads of theirs.
        reader.setAutoTransform(!IsJpeg(bytes));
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
        const QSize upright = TurnsSideways(exif.orientation) ? stored.transposed() : stored;
        const QSize wanted = Limited(upright, largest);
        if (IsJpeg(bytes) && wanted != upright) {
            const QSize decode = TurnsSideways(exif.orientation) ? wanted.transposed() : wanted;
            int denominator = 1;
            while (denominator < 8 && stored.width() / (denominator * 2) >= decode.width() &&
                   stored.height() / (denominator * 2) >= decode.height()) {
                denominator *= 2;
            }
            reader.setScaledSize(QSize((stored.width() + denominator - 1) / denominator,
                                       (stored.height() + denominator - 1) / denominator));
        }
        if (!reader.read(&image) || image.isNull()) {
            photo.error = "cannot be decoded: " + reader.errorString().toStdString();
            return;
        }
    }
    image = Flattened(image);
    if (IsJpeg(bytes) && exif.orientation != UPRIGHT) {
        image = image.transformed(Upright(exif.orientation));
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
