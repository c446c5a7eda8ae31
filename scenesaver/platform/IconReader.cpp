/*
 * Reads icon and cursor images with the format forced, trying ico and then cur. From a file
 * holding several images it keeps the one nearest a requested square size, rescaling it when
 * needed. Files and in-memory bytes share this path.
 */
#include "platform/IconReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {
QImage ReadNearestSize(QIODevice* device, const QByteArray& format, int size) {
    QImageReader reader(device, format);
    reader.setAutoDetectImageFormat(false);
    QImage best;
    int bestDistance = 0;
    // A count of 0 or less still allows one read.
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) {
            break;
        }
        QImage image;
        if (!reader.read(&image) || image.isNull()) {
            continue;
        }
        // For size 32, both 16x16 and 48x48 score 32, and the strict < keeps whichever was read
        // first.
        const int distance = std::abs(image.width() - size) + std::abs(image.height() - size);
        if (best.isNull() || distance < bestDistance) {
            best = std::move(image);
            bestDistance = distance;
        }
    }
    if (best.isNull() || best.size() == QSize(size, size)) {
        return best;
    }
    // Nearest-pixel scaling to exactly size by size, aspect ratio ignored.
    return best.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage ReadAsIconOrCursor(const std::function<QImage(const QByteArray& format)>& read) {
    for (const char* format : {"ico", "cur"}) {
        QImage image = read(QByteArray(format));
        if (!image.isNull()) {
            return image;
        }
    }
    return {};
}
} // namespace

QImage ReadIconFile(const std::string& path, int size) {
    return ReadAsIconOrCursor([&](const QByteArray& format) {
        // Each format gets a freshly opened file, so every attempt reads from the start.
        QFile file(QString::fromLocal8Bit(path.c_str()));
        if (!file.open(QIODevice::ReadOnly)) {
            return QImage();
        }
        return ReadNearestSize(&file, format, size);
    });
}

QImage ReadIconBytes(std::span<const std::uint8_t> bytes, int size) {
    // fromRawData does not copy, so the bytes must stay valid until this call returns.
    QByteArray plain = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<qsizetype>(bytes.size()));
    return ReadAsIconOrCursor([&](const QByteArray& format) {
        QBuffer buffer(&plain);
        buffer.open(QIODevice::ReadOnly);
        return ReadNearestSize(&buffer, format, size);
    });
}
