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

bool IsAudioFile(const QString& name) {
    static const QStringList SUFFIXES = {"mp3", "ogg", "oga", "opus", "flac",
                                         "m4a", "aac", "wav", "wma",  "mka"};
    return SUFFIXES.contains(QFileInfo(name).suffix().toLower());
}

// How many frames in a row make a file an MP3 to pack as it is.
constexpr int CONFIRMING_FRAMES = 4;

// The file's first frame header when the file is an MP3 (layer III) whose
// frames follow one another from there; empty for anything else.
std::optional<MP3FrameHeader> Mp3Header(const QByteArray& file) {
    const std::optional<MP3FrameHeader> header =
        FirstFrameOfARun(reinterpret_cast<const std::uint8_t*>(file.constData()),
                         static_cast<std::size_t>(file.size()), CONFIRMING_FRAMES);
    if (!header || header->layer != 3) {
        return std::nullopt;
    }
    return header;
}

// The rate the music is packed at, which all of it must share to play as one
// stream: the MP3s' own when every file is an MP3 of one rate, so that none
// is converted; else the rate conversion makes.
int MusicRate(const std::vector<QByteArray>& files) {
    std::optional<int> shared;
    for (const QByteArray& file : files) {
        const std::optional<MP3FrameHeader> header = Mp3Header(file);
        if (!header || (shared && *shared != header->sampleRate)) {
            return MUSIC_RATE;
        }
        shared = header->sampleRate;
    }
    return shared.value_or(MUSIC_RATE);
}

// An MP3 at the music's rate, as it is but for its tags: the player plays
// it at its own rate and gives a mono one both channels. Empty when the
// file is anything else.
std::vector<std::uint8_t> PlainMp3(const QByteArray& file, int rate) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(file.constData());
    const auto size = static_cast<std::size_t>(file.size());
    const std::optional<MP3FrameHeader> header = Mp3Header(file);
    if (!header || header->sampleRate != rate) {
        return {};
    }
    std::size_t end = size;
    if (end >= header->offset + kID3v1TagSize &&
        std::equal(data + end - kID3v1TagSize, data + end - kID3v1TagSize + 3,
                   reinterpret_cast<const std::uint8_t*>("TAG"))) {
        end -= kID3v1TagSize;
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
    std::vector<QByteArray> contents;
    for (const std::string& path : files) {
        QFile file(QString::fromStdString(path));
        contents.push_back(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    const int rate = MusicRate(contents);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& path = files[i];
        std::vector<std::uint8_t> plain = PlainMp3(contents[i], rate);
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
