// scenepack photos and the photo format in manifests, as users run them:
// the scene it packs, the conversions, and what it says about bad input.

#include "media/MP3Header.h"
#include "scene/MediaItem.h"
#include "scene/PictureActions.h"
#include "scene/PictureItem.h"
#include "scene/Scene.h"
#include "scene/SceneBlock.h"

#include "ToolRun.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Built from SCENESAVER_BIN_DIR when the tests are compiled, and handed to scenepack with --player
// in every packing run below.
const QString player = QStringLiteral(SCENESAVER_BIN_DIR "/SceneSaver");

// Runs the scenepack tool with the given arguments; callers read exitCode, out and err from the
// ToolRun it returns.
ToolRun Scenepack(const QStringList& arguments) {
    return RunTool("scenepack", arguments);
}

void SavePicture(const QString& path, QSize size, QRgb colour, const char* format) {
    // ARGB32 keeps the alpha given in colour, so a PNG saved here can be half transparent, as
    // b.png is.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    // A fatal assertion in a void helper returns only from the helper. The test goes on and fails
    // later on the missing file.
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

// The scene behind a saver, read as the player reads it.
bool ReadSaver(const QString& path, CScene& scene, std::string& why) {
    std::vector<std::uint8_t> block;
    // The scene block is parsed only when the appended block was read; why holds the message of
    // whichever step failed.
    return ReadAppendedBlock(path.toStdString(), block, why) && ReadSceneBlock(block, scene, why);
}

// A picture of one colour in a format Qt does not write (HEIC, AVIF, told
// by the name's suffix), made by libheif's own encoder from a PNG: not every
// ImageMagick we build with can write AVIF. The PNG is full 8-bit RGB, since
// the AV1 encoder of Debian 12 fails on palette pictures.
void EncodeHeifPicture(const QString& path, QSize size, const char* colour) {
    // The PNG sits beside the target in the same folder, so it must be gone before scenepack looks
    // there, or it would be packed as one more photo.
    const QString source = path + ".png";
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(colour));
    ASSERT_TRUE(image.save(source, "PNG")) << source.toStdString();
    const ToolRun run = RunProgram("heif-enc", {"-q", "90", source, "-o", path});
    // Removed before the exit code is checked, so the PNG is also gone when the encoder fails.
    QFile::remove(source);
    ASSERT_EQ(run.exitCode, 0) << path.toStdString() << "\n" << run.err;
}

const QString mediaFixtures = QStringLiteral(SCENESAVER_MEDIA_FIXTURES);
// Music the saver plays as it is, and music to convert (22.05 kHz mono FLAC).
const QString plainMusic = mediaFixtures + "/tone-44100-stereo.mp3";
// FLAC cannot go into the saver as it is, so packing this file needs converting.
const QString musicToConvert = mediaFixtures + "/tone-22050-mono.flac";

// Filled by ReadShow in scene order: names[i] and pictures[i] belong to the same picture item.
// musicType stays 0 and music stays empty when the scene has no media item. A later media item
// overwrites an earlier one.
struct PackedShow {
    std::vector<std::string> names;
    std::vector<QImage> pictures;
    std::optional<MP3FrameHeader> music; // the first frame of the music
    std::uint32_t musicType = 0;
    std::vector<std::uint8_t> musicBytes;
};

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void. A saver that cannot be read gives an empty show.
PackedShow ReadShow(const QString& saver) {
    PackedShow show;
    CScene scene;
    std::string why;
    EXPECT_TRUE(ReadSaver(saver, scene, why)) << why;
    for (const auto& item : scene.Items()) {
        // Items are told apart by their dynamic type; items that are neither pictures nor media,
        // such as the show item, are passed over.
        if (const auto* picture = dynamic_cast<const CPictureItem*>(item.get())) {
            show.names.push_back(picture->m_fileName);
            // A picture that fails to decode is still pushed as a null QImage, so pictures stays
            // index-aligned with names.
            QImage image;
            EXPECT_TRUE(
                image.loadFromData(reinterpret_cast<const uchar*>(picture->m_imageBytes.data()),
                                   static_cast<int>(picture->m_imageBytes.size())))
                << picture->m_fileName;
            show.pictures.push_back(image);
        } else if (const auto* media = dynamic_cast<const CMediaItem*>(item.get())) {
            // Empty when no MP3 frame header is found in the media bytes.
            show.music =
                ScanFirstFrameHeader(media->m_mediaBytes.data(), media->m_mediaBytes.size());
            show.musicType = media->m_mediaType;
            show.musicBytes.assign(media->m_mediaBytes.begin(), media->m_mediaBytes.end());
        }
    }
    return show;
}

// Sum of the absolute differences of red, green and blue, from 0 to 765; alpha is ignored. For
// example, (200,40,30) against (190,45,30) gives 10 + 5 + 0 = 15.
int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// Two runs over one folder differ in recursion, order, motion and size. Unreadable files are named
// on stderr and do not make the run fail.
TEST(ScenepackPhotos, PacksAShowOfEveryReadablePhotoAndNamesTheOthers) {
    QTemporaryDir dir;
    const QString photos = dir.filePath("photos");
    // mkpath makes photos and photos/deeper in one call; d.jpg in deeper is reached only with
    // --recursive.
    QDir().mkpath(photos + "/deeper");
    SavePicture(photos + "/b.png", QSize(300, 200), qRgba(200, 0, 0, 128), "PNG");
    // Five times wider than high, so any largest size narrower than 5000 scales it down.
    SavePicture(photos + "/a.jpg", QSize(5000, 1000), qRgb(0, 200, 0), "JPEG");
    SavePicture(photos + "/c.bmp", QSize(64, 48), qRgb(0, 0, 200), "BMP");
    SavePicture(photos + "/deeper/d.jpg", QSize(50, 50), qRgb(9, 9, 9), "JPEG");
    // Not a photo at all, and a JPEG's first bytes with no picture behind.
    for (const auto& [name, text] : {std::pair{"/e.jpg", "not a photo"},
                                     std::pair{"/f.jpg", "\xFF\xD8\xFF and then nothing"}}) {
        QFile broken(photos + name);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(text);
        broken.close();
    }

    struct Case {
        QStringList options;
        std::vector<std::string> names; // in list order
        std::uint32_t order;
        std::uint32_t motion;
    };
    // The second case expects the same sorted names while its order is orderShuffled. Shuffling is
    // therefore asked of the show item through m_order, and the picture items stay in name order.
    // The first case leaves --motion unset and expects motionPanZoom.
    const Case cases[] = {
        {{"--order", "name", "--max-size", "1000x1000"},
         {"a.jpg", "b.png", "c.bmp"},
         orderInTurn,
         motionPanZoom},
        {{"--recursive", "--motion", "none", "--seconds", "2"},
         {"a.jpg", "b.png", "c.bmp", "d.jpg"},
         orderShuffled,
         motionNone},
    };
    for (const Case& c : cases) {
        // Both cases write the same path, so the second run replaces the saver the first one made.
        const QString saver = dir.filePath("saver");
        QStringList arguments = {"photos", photos, "-o", saver, "--player", player};
        arguments += c.options;
        const ToolRun run = Scenepack(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Both unreadable files are reported, yet the exit code above is 0.
        EXPECT_NE(run.err.find("e.jpg"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("f.jpg"), std::string::npos) << run.err;
        // The summary on stdout counts only packed photos, such as "3 photos in " followed by the
        // saver's path.
        EXPECT_NE(
            run.out.find(std::to_string(c.names.size()) + " photos in " + saver.toStdString()),
            std::string::npos)
            << run.out;
        CScene scene;
        std::string why;
        ASSERT_TRUE(ReadSaver(saver, scene, why)) << why;
        std::vector<std::string> names;
        const CShowPictureItem* show = nullptr;
        for (const auto& item : scene.Items()) {
            if (const auto* picture = dynamic_cast<const CPictureItem*>(item.get())) {
                names.push_back(picture->m_fileName);
                // Only JPEG and BMP go into the saver; the wide JPEG is scaled
                // down to the largest size, the PNG converted.
                QImage image;
                ASSERT_TRUE(
                    image.loadFromData(reinterpret_cast<const uchar*>(picture->m_imageBytes.data()),
                                       static_cast<int>(picture->m_imageBytes.size())));
                const bool small = c.options.contains("1000x1000");
                // With --max-size 1000x1000 no width may pass 1000; otherwise the bound checked is
                // 3840.
                EXPECT_LE(image.width(), small ? 1000 : 3840) << picture->m_fileName;
                // The decode above succeeded, so the bytes are not empty. A first byte of 0xFF
                // means JPEG and 'B' means BMP, so the PNG must have been converted to one of
                // them.
                const bool jpegOrBmp = picture->m_imageBytes.data()[0] == 0xFF ||
                                       picture->m_imageBytes.data()[0] == 'B';
                EXPECT_TRUE(jpegOrBmp) << picture->m_fileName;
                if (picture->m_fileName == "a.jpg" && c.options.contains("1000x1000")) {
                    // Scaling keeps the ratio: 5000x1000 shrunk by 5 to fit 1000 wide gives
                    // 1000x200.
                    EXPECT_EQ(image.size(), QSize(1000, 200));
                }
            } else if (const auto* found = dynamic_cast<const CShowPictureItem*>(item.get())) {
                show = found;
            }
        }
        EXPECT_EQ(names, c.names);
        // ASSERT, so the fields below are never read through a null pointer.
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->m_order, c.order);
        // The show holds one entry per packed picture, skipped files excluded.
        EXPECT_EQ(show->m_pictures.size(), c.names.size());
        EXPECT_EQ(show->m_placement.m_fit, fitScreen);
        EXPECT_EQ(show->m_placement.m_motion, c.motion);
        // The transition stays 1500 ms in both cases; --seconds 2 does not change it.
        EXPECT_EQ(show->m_placement.m_transitionMs, 1500U);
    }
}

// Photos that need no change stream from their files into the saver: every
// byte as it was, across the chunks the block is written in.
TEST(ScenepackPhotos, PhotosThatNeedNoChangeGoInByteForByte) {
    QTemporaryDir dir;
    const QString photos = dir.filePath("photos");
    QDir().mkpath(photos);
    // Noise, so that the JPEG is several of the writer's chunks long.
    QImage noise(1200, 1000, QImage::Format_RGB32);
    // A fixed seed makes the noise, and so the JPEG's size, the same on every run.
    std::uint32_t state = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            // Unsigned arithmetic wraps modulo 2^32, so this step is well defined for any state.
            state = state * 1664525U + 1013904223U;
            // The top 24 bits of the state become the colour, with alpha forced opaque.
            row[x] = 0xFF000000U | (state >> 8);
        }
    }
    // Quality 100 on noise compresses poorly, which keeps the file large.
    ASSERT_TRUE(noise.save(photos + "/a-noise.jpg", "JPEG", 100));
    // 2 << 20 is 2,097,152 bytes; the photo must pass that for its bytes to span several write
    // chunks.
    ASSERT_GT(QFileInfo(photos + "/a-noise.jpg").size(), 2 << 20);
    SavePicture(photos + "/b-small.jpg", QSize(40, 30), qRgb(10, 20, 30), "JPEG");
    SavePicture(photos + "/c.bmp", QSize(33, 7), qRgb(0, 0, 200), "BMP");

    const QString saver = dir.filePath("saver");
    // With --captions name, each caption is the file's name alone, as checked below.
    const ToolRun run = Scenepack({"photos", photos, "-o", saver, "--player", player, "--order",
                                   "name", "--captions", "name"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    CScene scene;
    std::string why;
    ASSERT_TRUE(ReadSaver(saver, scene, why)) << why;
    std::vector<std::string> names;
    for (const auto& item : scene.Items()) {
        if (const auto* picture = dynamic_cast<const CPictureItem*>(item.get())) {
            names.push_back(picture->m_fileName);
            // The saved name finds the source file directly, because no --recursive is given and
            // every photo lies at the top of the folder.
            QFile file(photos + "/" + QString::fromStdString(picture->m_fileName));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray original = file.readAll();
            // Vector equality compares the size and every byte, so a copy that is cut short or
            // padded fails.
            EXPECT_TRUE(picture->m_imageBytes ==
                        std::vector<std::uint8_t>(original.begin(), original.end()))
                << picture->m_fileName;
            EXPECT_EQ(picture->m_caption, picture->m_fileName);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a-noise.jpg", "b-small.jpg", "c.bmp"}));
}

// Our own fixtures (tests/fixtures/photo-metadata, made by its script):
// every photo's orientation and date from wherever its container keeps
// them, each packed upright with its own date in its caption.
TEST(ScenepackPhotos, EveryPhotoIsPackedUprightWithItsOwnDate) {
    // The fixtures are read from the source tree, not from the build.
    const QString fixtures = QStringLiteral(SCENESAVER_SOURCE_DIR "/tests/fixtures/photo-metadata");
    QTemporaryDir dir;
    const QString photos = dir.filePath("photos");
    QDir().mkpath(photos);
    // Copied, so that the files' own times are today: a date that is not
    // read from the photo shows.
    for (const QFileInfo& file : QDir(fixtures).entryInfoList(QDir::Files)) {
        // The folder also holds the script that made the fixtures; its .sh file is not a photo and
        // is left out.
        if (file.suffix() != "sh") {
            ASSERT_TRUE(QFile::copy(file.filePath(), photos + "/" + file.fileName()));
        }
    }
    struct Case {
        QString name;
        QDate date; // null: the photo has no date
    };
    // Each case has the date its caption must show. zero-date.jpg has none, so its caption is its
    // name alone.
    std::vector<Case> cases = {
        {"comment-before-exif.jpg", QDate(2019, 5, 4)},
        {"xmp-only.jpg", QDate(2018, 3, 4)},
        {"zero-date.jpg", QDate()},
        {"dated.heic", QDate(2017, 6, 7)},
    };
    // Eight orientations in four formats add 32 cases, each with its own date. For o = 3 that is
    // 2013-03-13.
    for (int o = 1; o <= 8; ++o) {
        for (const char* suffix : {"jpg", "png", "webp", "tif"}) {
            cases.push_back({QStringLiteral("orientation-%1.%2").arg(o).arg(suffix),
                             QDate(2010 + o, o, 10 + o)});
        }
    }

    const QString saver = dir.filePath("saver");
    const ToolRun run = Scenepack({"photos", photos, "-o", saver, "--player", player, "--order",
                                   "name", "--captions", "name+date"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    CScene scene;
    std::string why;
    ASSERT_TRUE(ReadSaver(saver, scene, why)) << why;
    // Keyed by file name, so each case is looked up regardless of scene order.
    std::map<std::string, const CPictureItem*> packed;
    for (const auto& item : scene.Items()) {
        if (const auto* picture = dynamic_cast<const CPictureItem*>(item.get())) {
            packed[picture->m_fileName] = picture;
        }
    }
    for (const Case& c : cases) {
        const auto found = packed.find(c.name.toStdString());
        // ASSERT stops the whole test at the first case that was not packed, and prints stderr to
        // say why.
        ASSERT_NE(found, packed.end()) << c.name.toStdString() << " is not packed\n" << run.err;
        const CPictureItem& picture = *found->second;
        QImage image;
        ASSERT_TRUE(image.loadFromData(picture.m_imageBytes.data(),
                                       static_cast<int>(picture.m_imageBytes.size())))
            << c.name.toStdString();
        // Upright: wide, the red square in the top left corner only.
        EXPECT_EQ(image.size(), QSize(32, 16)) << c.name.toStdString();
        // Loose bounds, so colour shifts from lossy formats still count as red.
        const auto red = [&image](int x, int y) {
            const QRgb pixel = image.pixel(x, y);
            return qRed(pixel) > 160 && qBlue(pixel) < 100;
        };
        // The red square belongs at the top left. Red at the top right means a left-right flip;
        // red lower down means upside down.
        EXPECT_TRUE(red(3, 3)) << c.name.toStdString() << " is not upright";
        EXPECT_FALSE(red(28, 3)) << c.name.toStdString() << " is mirrored";
        EXPECT_FALSE(red(3, 12)) << c.name.toStdString() << " is upside down";
        // The caption is the name, two spaces, a middle dot and two spaces, then the date in the
        // system locale's long format. A null date leaves the name alone.
        const std::string expected =
            c.date.isNull()
                ? c.name.toStdString()
                : c.name.toStdString() + "  \u00B7  " +
                      QLocale::system().toString(c.date, QLocale::LongFormat).toStdString();
        EXPECT_EQ(picture.m_caption, expected);
    }
}

TEST(ScenepackPhotos, RefusesWhatItCannotUse) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("empty"));
    // The folder exists and holds a file, but that file is text, so no photo in it can be read.
    QFile text(dir.filePath("empty/notes.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    struct Case {
        QStringList arguments;
        int status;
        const char* message;
    };
    // Exit status 1 is for input that cannot be used; status 2 is for option values that are
    // refused. Each case needs only part of its message on stderr.
    const Case cases[] = {
        {{dir.filePath("empty")}, 1, "no photo could be read"},
        {{dir.filePath("nowhere")}, 1, "no such file or folder"},
        {{dir.filePath("empty"), "--effects", "3"}, 2, "is not a transition"},
        {{dir.filePath("empty"), "--effects", "30-20"}, 2, "is not a transition"},
        {{dir.filePath("empty"), "--order", "random"}, 2, "must be shuffle, name or date"},
        {{dir.filePath("empty"), "--max-size", "big"}, 2, "WIDTHxHEIGHT"},
        {{dir.filePath("empty"), "--seconds", "0"}, 2, "from 1 to 3600"},
        {{dir.filePath("empty"), "--captions", "time"}, 2, "none, name, date or name+date"},
    };
    for (const Case& c : cases) {
        // The folder, or the missing path, comes after the options through c.arguments.
        QStringList arguments = {"photos", "-o", dir.filePath("saver"), "--player", player};
        arguments += c.arguments;
        const ToolRun run = Scenepack(arguments);
        EXPECT_EQ(run.exitCode, c.status) << arguments.join(' ').toStdString() << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // One output path serves every case, so no failed run may leave a file there.
        EXPECT_FALSE(QFile::exists(dir.filePath("saver")));
    }
}

// A slip of the keyboard costs nothing: what -o names is replaced only when
// it is a saver scenepack made (or --force says so), and a name that cannot
// be installed is refused before any photo is packed.
TEST(ScenepackPhotos, ReplacesOnlySaversAndChecksNamesBeforePacking) {
    QTemporaryDir dir;
    const QString photos = dir.filePath("photos");
    QDir().mkpath(photos);
    SavePicture(photos + "/a.jpg", QSize(40, 30), qRgb(10, 20, 30), "JPEG");
    // The QFile closes when the lambda returns, so the bytes are on disk before scenepack runs.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // A file that cannot be opened reads as empty, so an output that never existed compares as
    // empty before and after.
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString saver = dir.filePath("saver");
    // Made first, so the "onto a saver of ours" case has a saver made by scenepack to replace.
    ASSERT_EQ(Scenepack({"photos", photos, "-o", saver, "--player", player}).exitCode, 0);

    struct Case {
        const char* name;
        QString output;
        // An empty before writes nothing: the output keeps the saver made above, or stays absent.
        QByteArray before; // what the output holds first; empty: a saver
        QStringList options;
        int status;
        const char* message; // on stderr; null: none expected
        bool replaced;
    };
    const Case cases[] = {
        {"onto a photo",
         dir.filePath("photo.jpg"),
         read(photos + "/a.jpg"),
         {},
         1,
         "is not a saver made by scenepack",
         false},
        {"onto a text",
         dir.filePath("notes.txt"),
         "my notes\n",
         {},
         1,
         "is not a saver made by scenepack",
         false},
        {"onto a text with --force",
         dir.filePath("forced.txt"),
         "my notes\n",
         {"--force"},
         0,
         nullptr,
         true},
        {"onto a saver of ours", saver, {}, {"--seconds", "3"}, 0, nullptr, true},
        {"a name that cannot be installed",
         dir.filePath("named"),
         {},
         {"--install", "My Photos"},
         2,
         "My Photos",
         false},
    };
    for (const Case& c : cases) {
        // Only outputs with contents of their own are written first; "named" is never created.
        if (!c.before.isEmpty()) {
            write(c.output, c.before);
        }
        // The bytes before the run, to tell afterwards whether the output changed.
        const QByteArray first = read(c.output);
        QStringList arguments = {"photos", photos, "-o", c.output, "--player", player};
        arguments += c.options;
        const ToolRun run = Scenepack(arguments);
        EXPECT_EQ(run.exitCode, c.status) << c.name << "\n" << run.err;
        if (c.message != nullptr) {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << "\n" << run.err;
            // Said before any work: nothing was packed.
            EXPECT_EQ(run.out.find("photo"), std::string::npos) << c.name << "\n" << run.out;
        }
        const QByteArray after = read(c.output);
        // Replacement is judged by changed bytes. Repacking over our own saver passes --seconds 3
        // so that its new bytes differ from the old.
        EXPECT_EQ(after != first, c.replaced) << c.name;
        if (c.replaced) {
            std::string why;
            CScene scene;
            // Whatever replaced the output must read back as a saver.
            EXPECT_TRUE(ReadSaver(c.output, scene, why)) << c.name << ": " << why;
        }
    }
}

// Nothing is left out in silence: every photo skipped is named with its
// reason in one summary, linked folders are followed, and a link back up is
// said and not followed round.
TEST(ScenepackPhotos, NamesEveryPhotoLeftOutAndFollowsLinkedFolders) {
    QTemporaryDir dir;
    const QString photos = dir.filePath("photos");
    QDir().mkpath(photos + "/deeper");
    QDir().mkpath(dir.filePath("elsewhere"));
    SavePicture(photos + "/a.jpg", QSize(40, 30), qRgb(10, 20, 30), "JPEG");
    SavePicture(dir.filePath("elsewhere/b.jpg"), QSize(40, 30), qRgb(200, 20, 30), "JPEG");
    // A JPEG cut short, as a copy that stopped half way leaves it.
    SavePicture(dir.filePath("whole.jpg"), QSize(200, 100), qRgb(20, 200, 30), "JPEG");
    QFile whole(dir.filePath("whole.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(photos + "/cut.jpg");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Three quarters of the bytes, so the JPEG ends in the middle of its data.
    cut.write(bytes.left(bytes.size() * 3 / 4));
    cut.close();
    // Whole, with more after its end, as a phone's motion photo is.
    QFile motion(photos + "/motion.jpg");
    ASSERT_TRUE(motion.open(QIODevice::WriteOnly));
    // The size 24 is given because the literal holds NUL bytes. Its 4 header bytes and 20
    // characters make 24, and the closing NUL is left out.
    motion.write(bytes + QByteArray("\0\0\0\x18"
                                    "ftypmp42 and a video",
                                    24));
    motion.close();
    // QFile::link takes the target first. gone.jpg points at a file that does not exist.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere.jpg"), photos + "/gone.jpg"));
    // A link to a folder outside photos; b.jpg is found only by following it.
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), photos + "/linked"));
    // A link inside photos/deeper that points back at photos, which recursion would otherwise
    // enter again and again.
    ASSERT_TRUE(QFile::link(photos, photos + "/deeper/loop"));

    const QString saver = dir.filePath("saver");
    const ToolRun run = Scenepack(
        {"photos", photos, "-o", saver, "--player", player, "--order", "name", "--recursive"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Two files are skipped: the cut JPEG and the dangling link. The loop is reported on its own
    // line and not counted, and motion.jpg is not skipped.
    EXPECT_NE(run.err.find("skipped 2: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cut.jpg (is cut short"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("gone.jpg (cannot be read: no such file or directory)"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("deeper/loop: links back to a folder it lies in"), std::string::npos)
        << run.err;
    const PackedShow show = ReadShow(saver);
    // b.jpg keeps its own name, not its path through the link, and the whole motion photo is
    // packed.
    EXPECT_EQ(show.names, (std::vector<std::string>{"a.jpg", "b.jpg", "motion.jpg"}));
}

TEST(ScenepackPhotos, ManifestPicturesAreConvertedOrRefusedByName) {
    QTemporaryDir dir;
    SavePicture(dir.filePath("p.png"), QSize(20, 10), qRgb(1, 2, 3), "PNG");
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file starts like a PNG but holds nothing more.
    junk.write("\x89PNG but nothing after");
    junk.close();
    QFile manifest(dir.filePath("m.json"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    // The show item refers to the picture by its label "P", not by file.
    manifest.write(R"({"items": [{"kind": "picture", "label": "P", "file": "p.png"},
                                 {"kind": "show", "label": "S", "picture": "P"}]})");
    manifest.close();
    ToolRun run = Scenepack(
        {"build", dir.filePath("m.json"), "-o", dir.filePath("saver"), "--player", player});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    CScene scene;
    std::string why;
    ASSERT_TRUE(ReadSaver(dir.filePath("saver"), scene, why)) << why;
    // The picture is the manifest's first item. A reference dynamic_cast throws std::bad_cast if
    // that item is not a CPictureItem.
    const auto& converted = dynamic_cast<const CPictureItem&>(*scene.Items()[0]).m_imageBytes;
    ASSERT_GT(converted.size(), 3U);
    // 0xFF 0xD8 starts a JPEG, so the PNG was converted.
    EXPECT_EQ(converted.data()[0], 0xFF) << "a JPEG";
    EXPECT_EQ(converted.data()[1], 0xD8);

    // Truncate, so the shorter manifest does not keep the tail of the longer one.
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
    manifest.write(R"({"items": [{"kind": "picture", "label": "J", "file": "junk.png"}]})");
    manifest.close();
    // The junk picture must be refused with exit status 1, and the output path must stay absent.
    run = Scenepack({"build", dir.filePath("m.json"), "--raw", "-o", dir.filePath("out")});
    EXPECT_EQ(run.exitCode, 1);
    // The message names the item's index and label and the field that holds the bad picture.
    EXPECT_NE(run.err.find(R"(item 0 ("J"): field "file" holds a picture that)"), std::string::npos)
        << run.err;
    EXPECT_FALSE(QFile::exists(dir.filePath("out")));
}

TEST(ScenepackPhotos, HeifPhotosAndMusicToConvertGoThroughTheFormatsModule) {
    QTemporaryDir dir;
    const QString photos = dir.filePath("photos");
    QDir().mkpath(photos);
    SavePicture(photos + "/a.jpg", QSize(64, 48), qRgb(200, 40, 30), "JPEG");
    // Lossy encoding shifts these colours, so they are compared by Distance with a tolerance
    // below.
    EncodeHeifPicture(photos + "/b.heic", QSize(64, 48), "#2040c0");
    EncodeHeifPicture(photos + "/c.avif", QSize(40, 30), "#20c040");
    const QString saver = dir.filePath("saver");
    const ToolRun run = Scenepack({"photos", photos, "-o", saver, "--player", player, "--order",
                                   "name", "--music", musicToConvert});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Neither HEIF picture may be skipped.
    EXPECT_EQ(run.err.find("skipped"), std::string::npos) << run.err;

    const PackedShow show = ReadShow(saver);
    EXPECT_EQ(show.names, (std::vector<std::string>{"a.jpg", "b.heic", "c.avif"}));
    const QRgb colours[] = {qRgb(200, 40, 30), qRgb(0x20, 0x40, 0xc0), qRgb(0x20, 0xc0, 0x40)};
    const QSize sizes[] = {{64, 48}, {64, 48}, {40, 30}};
    // Bounded by both sizes, so a short show never indexes past the end; the names check above
    // reports a missing picture.
    for (std::size_t i = 0; i < show.pictures.size() && i < std::size(colours); ++i) {
        const QImage& picture = show.pictures[i];
        EXPECT_EQ(picture.size(), sizes[i]) << show.names[i];
        // The centre pixel may differ from the encoded colour by less than 40 in Distance.
        EXPECT_LT(Distance(picture.pixel(picture.width() / 2, picture.height() / 2), colours[i]),
                  40)
            << show.names[i];
    }
    ASSERT_TRUE(show.music.has_value()) << "no MP3 music in the saver";
    // The mono FLAC at 22.05 kHz is packed as layer 3 MP3 at 44.1 kHz in stereo.
    EXPECT_EQ(show.music->layer, 3);
    EXPECT_EQ(show.music->sampleRate, 44100);
    EXPECT_EQ(show.music->Channels(), 2);
}

// MP3s are packed as they are whenever they share one rate, whatever it and
// their channels are, for the player to play at that rate in 16-bit stereo;
// only MP3s at another rate than the rest are converted.
TEST(ScenepackPhotos, MusicIsPackedAsItIsWheneverItCanPlayAsOneStream) {
    struct Case {
        const char* name;
        // The files are copied as 0.mp3, 1.mp3 and so on, so name order is list order.
        std::vector<const char*> files; // in name order
        int rate;
        // keptAsIs[i] says whether files[i] must reach the saver byte for byte.
        std::vector<bool> keptAsIs;
    };
    const Case cases[] = {
        {"one MP3 at 48 kHz, mono", {"tone-48000-mono.mp3"}, 48000, {true}},
        {"two at 22.05 kHz", {"tone-22050-mono.mp3", "tone-22050-stereo.mp3"}, 22050, {true, true}},
        {"44.1 kHz beside 48 kHz",
         {"tone-44100-stereo.mp3", "tone-48000-stereo.mp3"},
         44100,
         {true, false}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString photos = dir.filePath("photos");
        const QString music = dir.filePath("music");
        QDir().mkpath(photos);
        QDir().mkpath(music);
        SavePicture(photos + "/a.jpg", QSize(64, 48), qRgb(200, 40, 30), "JPEG");
        // The bytes of every file kept as it is, joined in list order.
        std::vector<std::uint8_t> asIs;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            const QString from = mediaFixtures + "/" + c.files[i];
            ASSERT_TRUE(QFile::copy(from, music + QString("/%1.mp3").arg(i)));
            if (c.keptAsIs[i]) {
                QFile file(from);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                const QByteArray bytes = file.readAll();
                asIs.insert(asIs.end(), bytes.begin(), bytes.end());
            }
        }
        const QString saver = dir.filePath("saver");
        const ToolRun run =
            Scenepack({"photos", photos, "-o", saver, "--player", player, "--music", music});
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        const PackedShow show = ReadShow(saver);
        // Every case is packed as mediaMp3AsRecorded, including the one that needed converting.
        EXPECT_EQ(show.musicType, mediaMp3AsRecorded) << c.name;
        ASSERT_TRUE(show.music.has_value()) << c.name;
        // In the mixed case the rate is that of the 44.1 kHz file, which was kept; the 48 kHz one
        // was converted to match.
        EXPECT_EQ(show.music->sampleRate, c.rate) << c.name;
        // What is kept as it is comes first, byte for byte.
        ASSERT_GE(show.musicBytes.size(), asIs.size()) << c.name;
        // The kept files' bytes open the media bytes, with anything converted after them.
        EXPECT_TRUE(std::equal(asIs.begin(), asIs.end(), show.musicBytes.begin())) << c.name;
        // The media bytes are exactly the kept bytes only when every file was kept. In the third
        // case the converted 48 kHz file adds more bytes.
        EXPECT_EQ(show.musicBytes.size() == asIs.size(),
                  std::all_of(c.keptAsIs.begin(), c.keptAsIs.end(), [](bool kept) { return kept; }))
            << c.name;
    }
}

// A scenepack whose formats module is missing still packs every photo but
// HEIF ones, which it names with the module's paths tried, and music that
// needs no converting; music to convert is refused, nothing written.
TEST(ScenepackPhotos, WithoutTheFormatsModuleOnlyHeifPhotosAndMusicToConvertAreRefused) {
    QTemporaryDir dir;
    // Run from a folder of its own, this scenepack finds no formats module beside it at the path
    // checked below.
    const QString alone = dir.filePath("bin/scenepack");
    QDir().mkpath(dir.filePath("bin"));
    ASSERT_TRUE(QFile::copy(ToolPath("scenepack"), alone));
    const QString modulePath = dir.filePath("bin/scenepack-formats.so");

    // The program itself needs none of the libraries behind the module.
    const ToolRun libraries = RunProgram("ldd", {alone});
    ASSERT_EQ(libraries.exitCode, 0) << libraries.err;
    for (const char* library : {"libheif", "libavformat", "libavcodec", "libswresample"}) {
        EXPECT_EQ(libraries.out.find(library), std::string::npos) << library;
    }

    const QString photos = dir.filePath("photos");
    QDir().mkpath(photos);
    SavePicture(photos + "/a.jpg", QSize(64, 48), qRgb(200, 40, 30), "JPEG");
    SavePicture(photos + "/b.png", QSize(30, 20), qRgba(0, 200, 0, 128), "PNG");
    SavePicture(photos + "/c.bmp", QSize(16, 16), qRgb(0, 0, 200), "BMP");
    SavePicture(photos + "/d.webp", QSize(30, 20), qRgb(9, 90, 9), "WEBP");
    EncodeHeifPicture(photos + "/e.heic", QSize(64, 48), "#2040c0");

    struct Case {
        QStringList music;
        int status;
        // Each message must appear somewhere on stderr, along with the module's path.
        const char* message; // on stderr, after the module's path
    };
    const Case cases[] = {
        {{}, 0, "e.heic (is a HEIF picture that needs scenepack's formats module"},
        {{"--music", plainMusic}, 0, "e.heic (is a HEIF picture"},
        {{"--music", musicToConvert},
         1,
         "tone-22050-mono.flac needs converting to MP3 by scenepack's formats module"},
    };
    for (const Case& c : cases) {
        const QString saver = dir.filePath("saver");
        // Removed before each run, so the existence check below reflects only this run.
        QFile::remove(saver);
        // The copy is run directly, not through Scenepack, which would run the tool with its
        // module in place.
        const ToolRun run = RunProgram(alone, QStringList{"photos", photos, "-o", saver, "--player",
                                                          player, "--order", "name"} +
                                                  c.music);
        EXPECT_EQ(run.exitCode, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Every case names the module's path with "no such file", whether or not the run fails.
        EXPECT_NE(run.err.find(modulePath.toStdString() + ": no such file"), std::string::npos)
            << run.err;
        // Only the HEIF photo is skipped: the others never ask for the module.
        for (const char* other : {"a.jpg", "b.png", "c.bmp", "d.webp"}) {
            EXPECT_EQ(run.err.find(other), std::string::npos) << other << "\n" << run.err;
        }
        // A refused run writes no saver and leaves nothing to read.
        if (c.status != 0) {
            EXPECT_FALSE(QFile::exists(saver));
            continue;
        }
        const PackedShow show = ReadShow(saver);
        EXPECT_EQ(show.names, (std::vector<std::string>{"a.jpg", "b.png", "c.bmp", "d.webp"}));
        // Music is packed only when --music was given.
        EXPECT_EQ(show.music.has_value(), !c.music.isEmpty());
    }
}

} // namespace
