#include "photos/PhotoMetadata.h"

#include <exiv2/exiv2.hpp>

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <limits>
#include <mutex>

namespace {

constexpr int LAST_ORIENTATION = 8;
// exiv2 takes sizes as long or 32 bits, depending on the release and call.
constexpr std::size_t LARGEST_METADATA_SOURCE = std::numeric_limits<std::uint32_t>::max();
// Dates before photography or far ahead are a camera's unset clock.
constexpr int FIRST_PHOTO_YEAR = 1826;
constexpr int LAST_PHOTO_YEAR = 9999;

// exiv2 keeps its warnings to itself (they would break into the progress
// line), and its XMP parser is set up once, before threads use it.
void SetUpExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
#if defined(EXV_ENABLE_BMFF) && !EXIV2_TEST_VERSION(0, 28, 0)
        // Later releases read HEIF without being asked.
        Exiv2::enableBMFF();
#endif
    });
}

int OrientationValue(long value) {
    return value >= UPRIGHT && value <= LAST_ORIENTATION ? static_cast<int>(value) : 0;
}

// The first of the keys that holds a value, as text; empty when none does.
template <typename Data, typename Key>
std::string FirstText(const Data& data, std::initializer_list<const char*> keys) {
    for (const char* name : keys) {
        const auto found = data.findKey(Key(name));
        if (found != data.end() && found->count() > 0) {
            return found->toString();
        }
    }
    return {};
}

template <typename Data, typename Key>
int FirstOrientation(const Data& data, const char* name) {
    const auto found = data.findKey(Key(name));
    if (found == data.end() || found->count() == 0) {
        return 0;
    }
    // toString keeps this free of the integer type that changed between
    // exiv2 releases.
    bool ok = false;
    const long value = QString::fromStdString(found->toString()).toLong(&ok);
    return ok ? OrientationValue(value) : 0;
}

// EXIF first; XMP fills what EXIF leaves out.
PhotoMetadata FromData(const Exiv2::ExifData& exif, const Exiv2::XmpData* xmp) {
    PhotoMetadata facts;
    int orientation =
        FirstOrientation<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Image.Orientation");
    std::string written = FirstText<Exiv2::ExifData, Exiv2::ExifKey>(
        exif, {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized"});
    if (xmp != nullptr) {
        if (orientation == 0) {
            orientation =
                FirstOrientation<Exiv2::XmpData, Exiv2::XmpKey>(*xmp, "Xmp.tiff.Orientation");
        }
        if (written.empty()) {
            written = FirstText<Exiv2::XmpData, Exiv2::XmpKey>(
                *xmp,
                {"Xmp.exif.DateTimeOriginal", "Xmp.photoshop.DateCreated", "Xmp.xmp.CreateDate"});
        }
    }
    facts.taken = ParsePhotoDate(written);
    facts.dateUnset = !written.empty() && !facts.taken.isValid();
    facts.orientation = orientation != 0 ? orientation : UPRIGHT;
    return facts;
}

} // namespace

QDateTime ParsePhotoDate(const std::string& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{4})[:-](\d{2})[:-](\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?)"));
    const QRegularExpressionMatch match = pattern.match(QString::fromStdString(text));
    if (!match.hasMatch()) {
        return {};
    }
    const auto number = [&match](int group) { return match.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    if (!date.isValid() || !time.isValid() || date.year() < FIRST_PHOTO_YEAR ||
        date.year() > LAST_PHOTO_YEAR) {
        return {};
    }
    return QDateTime(date, time);
}

PhotoMetadata ReadPhotoMetadata(std::span<const std::uint8_t> file) {
    SetUpExiv2();
    if (file.empty() || file.size() > LARGEST_METADATA_SOURCE) {
        return {};
    }
    try {
        auto image = Exiv2::ImageFactory::open(file.data(), static_cast<long>(file.size()));
        if (image.get() == nullptr) {
            return {};
        }
        image->readMetadata();
        return FromData(image->exifData(), &image->xmpData());
    } catch (const std::exception&) {
        return {}; // not a container exiv2 knows, or broken metadata
    }
}

PhotoMetadata ReadExifBlock(std::span<const std::uint8_t> tiff) {
    SetUpExiv2();
    if (tiff.empty() || tiff.size() > LARGEST_METADATA_SOURCE) {
        return {};
    }
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, tiff.data(), static_cast<long>(tiff.size()));
        return FromData(exif, nullptr);
    } catch (const std::exception&) {
        return {};
    }
}
