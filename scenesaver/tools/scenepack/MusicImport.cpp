#include "MusicImport.h"

#include "photos/FormatFunctions.h"
#include "photos/LibraryMessages.h"

#include "media/MP3Header.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iostream>

namespace {

constexpr std::size_t ID3V1_SIZE = 128;

bool IsAudioFile(const QString& name) {
    static const QStringList SUFFIXES = {"mp3", "ogg", "oga", "opus", "flac",
                                         "m4a", "aac", "wav", "wma",  "mka"};
    return SUFFIXES.contains(QFileInfo(name).suffix().toLower());
}

// An MP3 at the music's rate and channels, without its tags; empty when the
// file is anything else.
std::vector<std::uint8_t> PlainMp3(const QByteArray& file) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(file.constData());
    const auto size = static_cast<std::size_t>(file.size());
    const std::optional<MP3FrameHeader> header = ScanFirstFrameHeader(data, size);
    if (!header || header->layer != 3 || header->sampleRate != MUSIC_RATE ||
        header->Channels() != MUSIC_CHANNELS) {
        return {};
    }
    std::size_t end = size;
    if (end >= header->offset + ID3V1_SIZE &&
        std::equal(data + end - ID3V1_SIZE, data + end - ID3V1_SIZE + 3,
                   reinterpret_cast<const std::uint8_t*>("TAG"))) {
        end -= ID3V1_SIZE;
    }
    return {data + header->offset, data + end};
}

} // namespace

bool ImportMusic(const std::string& fileOrFolder, std::vector<std::uint8_t>& mp3,
                 std::string& error) {
    const QFileInfo info(QString::fromStdString(fileOrFolder));
    std::vector<std::string> files;
    if (info.isDir()) {
        for (const QFileInfo& entry :
             QDir(info.filePath()).entryInfoList(QDir::Files, QDir::Name)) {
            if (IsAudioFile(entry.fileName())) {
                files.push_back(entry.filePath().toStdString());
            }
        }
    } else if (info.isFile()) {
        files.push_back(info.filePath().toStdString());
    } else {
        error = "no such file or folder";
        return false;
    }
    for (const std::string& path : files) {
        QFile file(QString::fromStdString(path));
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        std::vector<std::uint8_t> plain = PlainMp3(bytes);
        if (!plain.empty()) {
            mp3.insert(mp3.end(), plain.begin(), plain.end());
            continue;
        }
        // Only music to convert needs the formats module; without it no
        // music is packed rather than part of it.
        std::string why;
        const FormatFunctions* formats = FormatModule(why);
        if (formats == nullptr) {
            error = QFileInfo(QString::fromStdString(path)).fileName().toStdString() +
                    " needs converting to MP3 by " + why;
            mp3.clear();
            return false;
        }
        const std::size_t before = mp3.size();
        CLibraryMessageScope said;
        if (!formats->transcodeToMp3(path, mp3, why)) {
            mp3.resize(before);
            // FFmpeg's own words say more than ours.
            const std::vector<std::string> messages = said.Take();
            std::cerr << "scenepack: skipped the music " << path << ": it " << why
                      << (messages.empty() ? "" : " (" + messages.front() + ")") << "\n";
            continue;
        }
        for (const std::string& message : said.Take()) {
            std::cerr << "scenepack: " << path << ": " << message << "\n";
        }
    }
    if (mp3.empty()) {
        error = files.empty() ? "holds no music file" : "holds no music that could be read";
        return false;
    }
    return true;
}
