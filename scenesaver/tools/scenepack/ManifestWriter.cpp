/*
 * Turns a scene's item list into the JSON manifest that the reader accepts. A JsonWriter per
 * object runs through VisitItemFields and writes whatever it is shown. Because Reading() is false,
 * the photo-format fields appear only where they are set. Embedded pictures and media are always
 * written as base64 "data", so the manifest stands alone. References are written as a label when
 * that is unique among items of the same kind, and as a list position otherwise.
 */
#include "Manifest.h"

#include "ItemFields.h"
#include "platform/TextCodec.h"
#include "scene/MediaActions.h"
#include "scene/MediaItem.h"
#include "scene/PictureActions.h"
#include "scene/PictureItem.h"

#include <QJsonArray>

#include <cstdio>

namespace {

// Writes every field it is shown into a JSON object.
class JsonWriter : public FieldVisitor {
public:
    QJsonObject object;

    // Converted to double so that every 32-bit value, up to 4294967295, stays exact as a JSON
    // number.
    void U32(const char* name, std::uint32_t& value) override {
        object.insert(name, static_cast<double>(value));
    }
    void I32(const char* name, std::int32_t& value) override { object.insert(name, value); }
    void Byte(const char* name, std::uint8_t& value) override { object.insert(name, value); }
    // Stored truth values are kept exactly: anything but 0 and 1 stays a number.
    void Flag(const char* name, BOOL& value) override {
        // TRUE and FALSE become JSON booleans, and any other stored value is written as its
        // number, which the reader's Flag accepts back.
        if (value == TRUE || value == FALSE) {
            object.insert(name, value == TRUE);
        } else {
            object.insert(name, value);
        }
    }
    void Color(const char* name, COLORREF& value) override {
        // COLORREF keeps red in its low byte, so 0x000080FF is written as "#FF8000". A value with
        // bits above 24 cannot be spelled that way and is written as a plain number instead.
        if (value > 0xFFFFFF) {
            U32(name, value);
            return;
        }
        char text[8];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF,
                      (value >> 16) & 0xFF);
        object.insert(name, QString::fromLatin1(text));
    }
    void Point(const char* name, CPoint& value) override {
        object.insert(name, QJsonArray{value.x, value.y});
    }
    void Modes(const char* name, std::array<std::uint32_t, 4>& value) override {
        QJsonArray modes;
        for (std::uint32_t mode : value) {
            modes.append(static_cast<double>(mode));
        }
        object.insert(name, modes);
    }
    void Text(const char* name, std::string& value) override {
        object.insert(name, FromWindows1252(value));
    }
    void Utf8(const char* name, std::string& value) override {
        object.insert(name, QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    }
    void Effects(const char* name, EffectSet& value) override {
        QJsonArray effects;
        // Checks each effect number below 32 times the set's size and lists those present, in
        // ascending order.
        for (std::uint32_t effect = 0; effect < 32 * value.size(); ++effect) {
            if (HasEffect(value, effect)) {
                effects.append(static_cast<double>(effect));
            }
        }
        object.insert(name, effects);
    }
    bool Reading() const override { return false; }
    // A value missing from the table falls back to a plain number, which the reader's Enum also
    // accepts.
    void Enum(const char* name, std::uint32_t& value, const EnumNames& names) override {
        for (const auto& [number, spelling] : names) {
            if (number == value) {
                object.insert(name, QString::fromLatin1(spelling));
                return;
            }
        }
        U32(name, value);
    }
    void Face(const char* name, LOGFONTA& font) override {
        std::string face(FaceName(font));
        Text(name, face);
    }
    // Each nested object gets a fresh writer, and its finished object is inserted under the given
    // name.
    void Nested(const char* name, const std::function<void(FieldVisitor&)>& fields) override {
        JsonWriter inner;
        fields(inner);
        object.insert(name, inner.object);
    }
};

QString Base64(std::span<const std::uint8_t> bytes) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<qsizetype>(bytes.size()))
                                   .toBase64());
}

// A resource by its label when that is unambiguous, else by its position.
QJsonValue ReferenceTo(const CSceneItem& resource, const CScene::ItemList& items) {
    // Counts items of the same kind with the same label, the resource itself included. Exactly one
    // means the label alone identifies it for the reader.
    int sameLabel = 0;
    for (const auto& item : items) {
        sameLabel +=
            item->m_kind == resource.m_kind && item->m_label.m_text == resource.m_label.m_text;
    }
    if (sameLabel == 1) {
        return FromWindows1252(resource.m_label.m_text);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == &resource) {
            return static_cast<double>(i);
        }
    }
    // A resource that is not in the list is written as null, which the reader treats as no
    // resource.
    return QJsonValue::Null;
}

} // namespace

// reserved is written at the root next to the items array, the only two root keys the reader
// allows.
QJsonObject SceneToManifest(const CScene::ItemList& items, std::uint32_t reserved) {
    QJsonArray list;
    for (const auto& item : items) {
        JsonWriter writer;
        // at() throws for a kind number outside KIND_NAMES rather than reading past the array.
        writer.object.insert("kind", QString::fromLatin1(KIND_NAMES.at(item->m_kind)));
        VisitItemFields(*item, writer);
        // A text picture, or any item with no bytes, writes no "data". On reading back, the stored
        // bytes then stay empty.
        if (const auto* picture = dynamic_cast<const CPictureItem*>(item.get())) {
            if (!picture->IsText() && !picture->m_imageBytes.empty()) {
                writer.object.insert("data", Base64(picture->m_imageBytes));
            }
        } else if (const auto* media = dynamic_cast<const CMediaItem*>(item.get())) {
            if (!media->m_mediaBytes.empty()) {
                writer.object.insert("data", Base64(media->m_mediaBytes));
            }
        } else if (const auto* show = dynamic_cast<const CPictureActionItem*>(item.get())) {
            // A list of pictures takes precedence over the single picture, matching the reader,
            // which refuses both together.
            if (!show->m_pictures.empty()) {
                QJsonArray pictures;
                for (const CPictureItem* picture : show->m_pictures) {
                    pictures.append(ReferenceTo(*picture, items));
                }
                writer.object.insert("pictures", pictures);
            } else if (show->m_picture != nullptr) {
                writer.object.insert("picture", ReferenceTo(*show->m_picture, items));
            }
        } else if (const auto* play = dynamic_cast<const CMediaActionItem*>(item.get())) {
            if (play->m_media != nullptr) {
                writer.object.insert("media", ReferenceTo(*play->m_media, items));
            }
        }
        list.append(writer.object);
    }
    QJsonObject root;
    root.insert("reserved", static_cast<double>(reserved));
    root.insert("items", list);
    return root;
}
