/*
 * Builds a scene from a JSON manifest. A JsonReader per object feeds VisitItemFields, keeps each
 * absent field's default and records every key it looks up, so that a key nothing looked up is
 * reported as misspelt. Only the first failure is kept, in the caller's error string, with the
 * dotted path of the field. Embedded pictures and media come from a file beside the manifest or
 * from base64 text, and pictures the player cannot show are converted on the way. References from
 * actions to pictures or media are collected while items are read and resolved only after the
 * whole list exists, so an action may name an item that comes after it.
 */
#include "Manifest.h"

#include "ItemFields.h"
#include "photos/PhotoImport.h"
#include "platform/TextCodec.h"
#include "scene/MediaActions.h"
#include "scene/MediaItem.h"
#include "scene/PictureActions.h"
#include "scene/PictureItem.h"
#include "scene/Transition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <optional>
#include <set>

namespace {

// Embedded files larger than this are refused.
constexpr qint64 MAX_EMBEDDED_FILE = qint64{1} << 30;
// Converted pictures keep their size up to this side.
constexpr int LARGEST_CONVERTED = 16384;

// Reads fields from one JSON object, keeping each missing field's default,
// and remembers which keys it knows so that misspelt ones are reported.
class JsonReader : public FieldVisitor {
public:
    // Every reader made for a nested object shares the same error string, so the first failure
    // anywhere stays the only one reported. The prefix gives its path, such as "placement.".
    JsonReader(const QJsonObject& object, std::string prefix, std::string& error)
        : m_object(object), m_prefix(std::move(prefix)), m_error(error) {}

    // Claims a key that is handled outside the visitor, such as the root "items" array, so that
    // CheckUnknown does not report it.
    void Allow(const char* name) { m_known.insert(name); }

    // Reports the first key no field claimed.
    void CheckUnknown() {
        // Runs after all visits, because a key counts as known only once Take has looked it up.
        for (const QString& key : m_object.keys()) {
            if (!m_known.contains(key.toStdString())) {
                Fail(key.toStdString().c_str(), "is not a field of this item");
                return;
            }
        }
    }

    // Keeps the first message only and always returns false, so callers can return its result
    // directly. For example, a bad step in a placement gives: field "placement.step" must be an
    // array of 2 numbers.
    bool Fail(const char* name, const std::string& problem) {
        if (m_error.empty()) {
            m_error = "field \"" + m_prefix + name + "\" " + problem;
        }
        return false;
    }

    // An absent key leaves value untouched. A number that is not whole, or that falls outside 0 to
    // 4294967295, is reported and also leaves value untouched.
    void U32(const char* name, std::uint32_t& value) override {
        double number = 0;
        if (Number(name, 0, 4294967295.0, number)) {
            value = static_cast<std::uint32_t>(number);
        }
    }
    void I32(const char* name, std::int32_t& value) override {
        double number = 0;
        if (Number(name, -2147483648.0, 2147483647.0, number)) {
            value = static_cast<std::int32_t>(number);
        }
    }
    void Byte(const char* name, std::uint8_t& value) override {
        double number = 0;
        if (Number(name, 0, 255, number)) {
            value = static_cast<std::uint8_t>(number);
        }
    }
    // Accepts true or false, or any whole 32-bit number. That matches the writer, which keeps
    // stored values other than 0 and 1 as numbers.
    void Flag(const char* name, BOOL& value) override {
        const QJsonValue json = Take(name);
        if (json.isBool()) {
            value = json.toBool() ? TRUE : FALSE;
        } else if (!json.isUndefined()) {
            std::int32_t number = 0;
            I32(name, number);
            value = number;
        }
    }
    // Takes exactly "#RRGGBB" in hex or a plain number. For example, "#FF8000" gives rgb 0xFF8000,
    // which is split into red 0xFF, green 0x80 and blue 0x00 for RGB.
    void Color(const char* name, COLORREF& value) override {
        const QJsonValue json = Take(name);
        if (!json.isString()) {
            if (!json.isUndefined()) {
                U32(name, value);
            }
            return;
        }
        const QString text = json.toString();
        bool ok = text.size() == 7 && text.startsWith('#');
        const unsigned rgb = ok ? text.mid(1).toUInt(&ok, 16) : 0;
        if (!ok) {
            Fail(name, "must be \"#RRGGBB\" or a number");
            return;
        }
        value = RGB(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                    static_cast<std::uint8_t>(rgb));
    }
    void Point(const char* name, CPoint& value) override {
        std::array<double, 2> numbers{};
        if (Numbers(name, -2147483648.0, 2147483647.0, numbers)) {
            value = {static_cast<std::int32_t>(numbers[0]), static_cast<std::int32_t>(numbers[1])};
        }
    }
    void Modes(const char* name, std::array<std::uint32_t, 4>& value) override {
        std::array<double, 4> numbers{};
        if (Numbers(name, 0, 4294967295.0, numbers)) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                value[i] = static_cast<std::uint32_t>(numbers[i]);
            }
        }
    }
    // Converts to Windows-1252 and back. If the round trip does not give the same text, some
    // character has no Windows-1252 form and the field is refused rather than silently changed.
    void Text(const char* name, std::string& value) override {
        const std::optional<QString> json = TakeString(name);
        if (!json) {
            return;
        }
        const std::string text = ToWindows1252(*json);
        if (FromWindows1252(text) != *json) {
            Fail(name, "holds characters that Windows-1252 text cannot");
            return;
        }
        value = text;
    }
    // A string must match one spelling exactly. The list of choices in the message is built only
    // on the way to failure, because a match returns early.
    void Enum(const char* name, std::uint32_t& value, const EnumNames& names) override {
        const QJsonValue json = Take(name);
        if (!json.isString()) {
            if (!json.isUndefined()) {
                U32(name, value);
            }
            return;
        }
        std::string choices;
        for (const auto& [number, spelling] : names) {
            if (json.toString() == QLatin1String(spelling)) {
                value = number;
                return;
            }
            choices += std::string(choices.empty() ? "" : ", ") + spelling;
        }
        Fail(name, "must be one of " + choices + " or a number");
    }
    void Utf8(const char* name, std::string& value) override {
        if (const std::optional<QString> json = TakeString(name)) {
            value = json->toStdString();
        }
    }
    // A present array replaces the whole set. Each entry must be a whole number from FIRST_EFFECT
    // to LAST_EFFECT, and reading stops at the first bad entry.
    void Effects(const char* name, EffectSet& value) override {
        const QJsonValue json = Take(name);
        if (json.isUndefined()) {
            return;
        }
        if (!json.isArray()) {
            Fail(name, "must be an array of transition numbers");
            return;
        }
        value = {};
        for (const QJsonValue& entry : json.toArray()) {
            double number = 0;
            if (!Whole(name, entry, FIRST_EFFECT, LAST_EFFECT, number)) {
                return;
            }
            AddEffect(value, static_cast<std::uint32_t>(number));
        }
    }
    bool Reading() const override { return true; }
    // The current face is the default, so an absent key keeps it. 31 characters leave room for the
    // terminating null in LOGFONTA's 32-character face buffer.
    void Face(const char* name, LOGFONTA& font) override {
        std::string face(FaceName(font));
        Text(name, face);
        if (face.size() > 31) {
            Fail(name, "is longer than 31 characters");
            return;
        }
        SetFaceName(font, face);
    }
    // The inner reader claims keys only inside the nested object and checks them there. The outer
    // reader claims just the nested object's own name.
    void Nested(const char* name, const std::function<void(FieldVisitor&)>& fields) override {
        const QJsonValue json = Take(name);
        if (json.isUndefined()) {
            return;
        }
        if (!json.isObject()) {
            Fail(name, "must be an object");
            return;
        }
        JsonReader inner(json.toObject(), m_prefix + name + ".", m_error);
        fields(inner);
        inner.CheckUnknown();
    }

    // A string field: nothing when absent, a failure when of another type.
    std::optional<QString> TakeString(const char* name) {
        const QJsonValue json = Take(name);
        if (json.isUndefined()) {
            return std::nullopt;
        }
        if (!json.isString()) {
            Fail(name, "must be a string");
            return std::nullopt;
        }
        return json.toString();
    }
    // Every lookup goes through here, and that is what marks a key as known, whether or not the
    // key is present.
    QJsonValue Take(const char* name) {
        m_known.insert(name);
        return m_object.value(QLatin1String(name));
    }

private:
    // Rejects non-numbers, fractions and values outside the range. For example, 3.5 or 4294967296
    // fails for U32, and the message gives the bounds as integers.
    bool Whole(const char* name, const QJsonValue& json, double low, double high, double& out) {
        const double number = json.toDouble();
        if (!json.isDouble() || std::floor(number) != number || number < low || number > high) {
            return Fail(name, "must be a whole number from " + std::to_string(std::llround(low)) +
                                  " to " + std::to_string(std::llround(high)));
        }
        out = number;
        return true;
    }
    bool Number(const char* name, double low, double high, double& out) {
        const QJsonValue json = Take(name);
        return !json.isUndefined() && Whole(name, json, low, high, out);
    }
    // The array must have exactly N entries, and each entry must be whole and in range.
    template <std::size_t N>
    bool Numbers(const char* name, double low, double high, std::array<double, N>& out) {
        const QJsonValue json = Take(name);
        if (json.isUndefined()) {
            return false;
        }
        if (!json.isArray() || json.toArray().size() != static_cast<qsizetype>(N)) {
            return Fail(name, "must be an array of " + std::to_string(N) + " numbers");
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (!Whole(name, json.toArray()[static_cast<qsizetype>(i)], low, high, out[i])) {
                return false;
            }
        }
        return true;
    }

    QJsonObject m_object;
    std::string m_prefix;
    std::string& m_error;
    std::set<std::string> m_known;
};

// The embedded file of a picture or medium: "file" names it relative to the
// manifest, "data" holds it as base64. The stored name defaults to the
// file's own name.
bool ReadEmbedded(JsonReader& reader, const std::string& baseDir, CEmbeddedBytes& bytes,
                  std::string& storedName, bool nameGiven, bool picture) {
    // Both keys are claimed up front, so neither is reported unknown even on the paths that do not
    // use it.
    const QJsonValue file = reader.Take("file");
    const QJsonValue data = reader.Take("data");
    if (!file.isUndefined() && !data.isUndefined()) {
        return reader.Fail("data", "cannot stand beside \"file\"");
    }
    QByteArray content;
    if (file.isString()) {
        const QString path = QDir(QString::fromStdString(baseDir)).filePath(file.toString());
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            return reader.Fail("file", "names " + path.toStdString() + ", which cannot be read");
        }
        if (in.size() > MAX_EMBEDDED_FILE) {
            return reader.Fail("file", "names a file larger than 1 GiB");
        }
        content = in.readAll();
        // "name" has already been read by VisitItemFields. Only when the manifest left it out does
        // the file's own base name, without its directory, become the stored name.
        if (!nameGiven) {
            storedName = ToWindows1252(QFileInfo(file.toString()).fileName());
        }
    } else if (data.isString()) {
        auto decoded = QByteArray::fromBase64Encoding(data.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            return reader.Fail("data", "is not base64 text");
        }
        content = *decoded;
    } else if (!file.isUndefined()) {
        return reader.Fail("file", "must be a string");
    } else if (!data.isUndefined()) {
        return reader.Fail("data", "must be a string");
    }
    // Pictures the player cannot read (PNG, WebP, TIFF, GIF, HEIC) become
    // JPEGs now; a picture that cannot be converted is refused here rather
    // than making a saver that fails at its start.
    if (picture && !content.isEmpty() && !IsPlayerPicture(content)) {
        // Converted pictures keep their size up to 16384 pixels a side. A conversion error is
        // reported against whichever of "file" or "data" supplied the bytes.
        ImportedPhoto converted;
        ImportPhotoBytes(content, QSize(LARGEST_CONVERTED, LARGEST_CONVERTED), converted);
        const char* field = file.isUndefined() ? "data" : "file";
        if (!converted.error.empty()) {
            return reader.Fail(field, "holds a picture that " + converted.error +
                                          "; the player shows JPEG, BMP, icons and cursors, and "
                                          "PNG, WebP, TIFF, GIF and HEIC are converted");
        }
        bytes = std::move(converted.bytes);
        return true;
    }
    // When neither "file" nor "data" is given, content is empty and the stored bytes become empty.
    // Failures are carried by the shared error string, which ReadItem checks at its end.
    bytes = std::vector<std::uint8_t>(content.begin(), content.end());
    return true;
}

// An action's resource, named by its label or its position in the list.
struct PendingReference {
    // Position of the action in the items list, and the raw JSON value naming the resource (a
    // label, a position or null). resourceKind is the kind the named item must have.
    std::size_t item;
    QJsonValue name;
    std::uint32_t resourceKind;
};

// The label is shown as the manifest spells it, to point the user at the right object.
std::string ItemName(std::size_t index, const QJsonObject& object) {
    std::string name = "item " + std::to_string(index);
    if (object.value("label").isString()) {
        name += " (\"" + object.value("label").toString().toStdString() + "\")";
    }
    return name;
}

// Fields are visited before the references are taken, so m_order already holds the manifest's
// order when deciding whether "pictures" is allowed. Returns false when any step recorded an
// error.
bool ReadItem(const QJsonObject& object, const std::string& baseDir, CScene& factory,
              std::unique_ptr<CSceneItem>& item, std::vector<PendingReference>& references,
              std::size_t index, std::string& error) {
    JsonReader reader(object, "", error);
    const QJsonValue kind = reader.Take("kind");
    // A kind that matches no name leaves item null, which is reported just below.
    for (std::uint32_t k = 0; k < KIND_NAMES.size(); ++k) {
        if (kind.toString() == QLatin1String(KIND_NAMES[k])) {
            item = factory.CreateItem(k);
        }
    }
    if (!item) {
        return reader.Fail("kind", kind.isUndefined() ? "is missing" : "names no item kind");
    }
    VisitItemFields(*item, reader);
    if (auto* picture = dynamic_cast<CPictureItem*>(item.get()); picture && !picture->IsText()) {
        ReadEmbedded(reader, baseDir, picture->m_imageBytes, picture->m_fileName,
                     object.contains("name"), true);
    } else if (auto* media = dynamic_cast<CMediaItem*>(item.get())) {
        ReadEmbedded(reader, baseDir, media->m_mediaBytes, media->m_fileName,
                     object.contains("name"), false);
    } else if (auto* action = dynamic_cast<CPictureActionItem*>(item.get())) {
        // "pictures" needs an order other than one and excludes "picture". Each entry becomes its
        // own pending reference, so all of them are checked later.
        const QJsonValue pictures = reader.Take("pictures");
        if (pictures.isUndefined()) {
            references.push_back({index, reader.Take("picture"), kindPicture});
        } else if (action->m_order == orderOne) {
            return reader.Fail("pictures", "needs \"order\" \"in-turn\" or \"shuffled\"");
        } else if (!reader.Take("picture").isUndefined()) {
            return reader.Fail("picture", "cannot stand beside \"pictures\"");
        } else if (!pictures.isArray() || pictures.toArray().isEmpty()) {
            return reader.Fail("pictures", "must be a list of pictures");
        } else {
            for (const QJsonValue& picture : pictures.toArray()) {
                references.push_back({index, picture, kindPicture});
            }
        }
    } else if (dynamic_cast<CMediaActionItem*>(item.get()) != nullptr) {
        references.push_back({index, reader.Take("media"), kindMedia});
    }
    reader.CheckUnknown();
    return error.empty();
}

// Resolution happens once every item exists, so both positions and labels can point anywhere in
// the list.
bool Resolve(const PendingReference& reference, CScene::ItemList& items, std::string& error) {
    const char* field = reference.resourceKind == kindPicture ? "picture" : "media";
    const auto fail = [&](const std::string& problem) {
        error = "field \"" + std::string(field) + "\" " + problem;
        return false;
    };
    if (reference.name.isUndefined() || reference.name.isNull()) {
        return true; // no resource: the load will ask for one unless the item is disabled
    }
    CSceneItem* found = nullptr;
    // A position must be whole, inside the list and on an item of the needed kind. For example,
    // 2.0 is allowed, while 2.5 or a media item given for a picture fails.
    if (reference.name.isDouble()) {
        const double index = reference.name.toDouble();
        if (index < 0 || index >= static_cast<double>(items.size()) || std::floor(index) != index ||
            items[static_cast<std::size_t>(index)]->m_kind != reference.resourceKind) {
            return fail("does not give the position of a " + std::string(field) + " item");
        }
        found = items[static_cast<std::size_t>(index)].get();
    } else if (reference.name.isString()) {
        // Labels are compared in Windows-1252, the form in which they are stored. A label shared
        // by two items of the needed kind is ambiguous and refused.
        const std::string label = ToWindows1252(reference.name.toString());
        for (const auto& candidate : items) {
            if (candidate->m_kind == reference.resourceKind && candidate->m_label.m_text == label) {
                if (found != nullptr) {
                    return fail("names the label \"" + reference.name.toString().toStdString() +
                                "\", which more than one " + field + " item has");
                }
                found = candidate.get();
            }
        }
        if (found == nullptr) {
            return fail("names \"" + reference.name.toString().toStdString() + "\", but no " +
                        field + " item has that label");
        }
    } else {
        return fail("must be a label or an item position");
    }
    items[reference.item]->SetResource(*found);
    return true;
}

} // namespace

// Builds each item with factory, then resolves the references. On failure, out keeps the items
// read before the failing one.
bool ParseManifest(const QByteArray& json, const std::string& baseDir, CScene& factory,
                   ManifestScene& out, std::string& error) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (document.isNull()) {
        error = "not JSON: " + parseError.errorString().toStdString() + " at offset " +
                std::to_string(parseError.offset);
        return false;
    }
    if (!document.isObject() || !document.object().value("items").isArray()) {
        error = "the manifest must be an object with an \"items\" array";
        return false;
    }
    const QJsonObject root = document.object();
    {
        // Only "reserved" and "items" may stand at the root. Any other key fails with a "manifest:
        // " prefix.
        JsonReader reader(root, "", error);
        reader.U32("reserved", out.reserved);
        reader.Allow("items");
        reader.CheckUnknown();
        if (!error.empty()) {
            error = "manifest: " + error;
            return false;
        }
    }
    const QJsonArray items = root.value("items").toArray();
    std::vector<PendingReference> references;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        std::unique_ptr<CSceneItem> item;
        if (!items[i].isObject()) {
            error = "item " + std::to_string(index) + ": must be an object";
            return false;
        }
        // The item's message gains its position and label in front, such as: item 3 ("Sunset"):
        // field "fit" must be one of none, screen or a number.
        if (!ReadItem(items[i].toObject(), baseDir, factory, item, references, index, error)) {
            error = ItemName(index, items[i].toObject()) + ": " + error;
            return false;
        }
        out.items.push_back(std::move(item));
    }
    // Runs after every item is in out.items, so indices and labels see the complete list.
    for (const PendingReference& reference : references) {
        if (!Resolve(reference, out.items, error)) {
            error =
                ItemName(reference.item, items[static_cast<qsizetype>(reference.item)].toObject()) +
                ": " + error;
            return false;
        }
    }
    return true;
}
