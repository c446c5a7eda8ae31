// The demo as a person watches it, on screens of two sizes: every picture
// (the photographs it renders among them) fitted to the whole screen with
// its caption, each transition caught half way (a screen that is a mix of
// the picture before and the one after, and neither of them), and the tune
// heard all along on SDL's disk driver. The screenshots stay in the build
// tree for a person to look at.

#include "SaverFixture.h"

#include "../media/MediaTestSupport.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path DEMO_FOLDER = SCENESAVER_BIN_DIR "/demo";
const fs::path MANIFEST = DEMO_FOLDER / "demo.json";

constexpr int FADE_TO_BLACK = 65;

// A screen is compared with a picture through the mean colours of a grid of
// cells: coarse enough that the slow pan and zoom moves a picture less than a
// transition changes it, fine enough that a wipe half way shows as a mix.
constexpr int COLUMNS = 24;
constexpr int ROWS = 15;
using Cells = std::vector<float>; // red, green, blue of each cell, 0 to 255

// A screen shows a picture when it is at most this far from it (the mean
// difference of a colour channel).
constexpr float SHOWN = 14.0F;
// ... and is at rest when it changed at most this much since the screen
// before.
constexpr float STILL = 3.0F;
// Screens kept whole while a transition is watched, for its screenshot.
constexpr std::size_t KEPT_SCREENS = 6;
// A screen half way between two pictures is, from each, at least this part of
// their distance away, and its two distances add up to at most this many
// times theirs (a screen unlike both is not a mix of them).
constexpr float AWAY_FROM_EACH = 0.2F;
constexpr float BETWEEN = 1.3F;

// The tune is heard when no stretch of its samples this long is silent, and
// the driver is never this long without writing.
constexpr double LONGEST_QUIET_SECONDS = 1.0;
constexpr auto LONGEST_GAP = 3s;
constexpr int PCM_BYTES_PER_SECOND = 22050 * 2; // the 44.1 kHz tune, halved, 8-bit stereo
constexpr int QUIET = 2;                        // from the silence value 128

struct DemoPicture {
    std::string label;
    QImage image;
    bool captioned = false;
    bool photograph = false; // a photo the demo renders, packed through the photo import
};

// The pictures in the order the demo shows them fitted, and which follows
// which through a transition that is not a fade to black.
struct Demo {
    std::vector<DemoPicture> pictures;
    std::vector<std::pair<std::size_t, std::size_t>> transitions;
};

Demo ReadDemo() {
    Demo demo;
    QFile file(QString::fromStdString(MANIFEST.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        return demo;
    }
    const QJsonArray items = QJsonDocument::fromJson(file.readAll()).object()["items"].toArray();
    std::map<QString, DemoPicture> byLabel;
    std::map<QString, std::size_t> index;
    std::optional<std::size_t> previous;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        const QString kind = item["kind"].toString();
        const QString label = item["label"].toString();
        if (kind == "picture" && item.contains("file")) {
            const fs::path path = DEMO_FOLDER / item["file"].toString().toStdString();
            byLabel[label] = {
                label.toStdString(),
                QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32),
                !item["caption"].toString().isEmpty(),
                item["file"].toString().startsWith("generated/photo-")};
        } else if (kind == "show" && item["placement"].toObject()["fit"].toString() == "screen") {
            const QString picture = item["picture"].toString();
            if (!byLabel.contains(picture)) {
                continue;
            }
            if (!index.contains(picture)) {
                index[picture] = demo.pictures.size();
                demo.pictures.push_back(byLabel[picture]);
            }
            const std::size_t shown = index[picture];
            const int effect = item["placement"].toObject()["effect"].toInt();
            if (previous && *previous != shown && effect != FADE_TO_BLACK) {
                demo.transitions.emplace_back(*previous, shown);
            }
            // What comes in after a fade to black comes from black.
            previous = effect == FADE_TO_BLACK ? std::nullopt : std::optional<std::size_t>(shown);
        }
    }
    return demo;
}

Cells MeanColours(const QImage& image) {
    Cells cells(static_cast<std::size_t>(COLUMNS * ROWS * 3), 0.0F);
    std::vector<int> counts(static_cast<std::size_t>(COLUMNS * ROWS), 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const int cellRow = y * ROWS / image.height();
        for (int x = 0; x < image.width(); ++x) {
            const auto cell =
                static_cast<std::size_t>(cellRow * COLUMNS + x * COLUMNS / image.width());
            cells[cell * 3] += static_cast<float>(qRed(row[x]));
            cells[cell * 3 + 1] += static_cast<float>(qGreen(row[x]));
            cells[cell * 3 + 2] += static_cast<float>(qBlue(row[x]));
            ++counts[cell];
        }
    }
    for (std::size_t cell = 0; cell < counts.size(); ++cell) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            cells[cell * 3 + channel] /= static_cast<float>(std::max(1, counts[cell]));
        }
    }
    return cells;
}

float Distance(const Cells& a, const Cells& b) {
    float sum = 0.0F;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += std::abs(a[i] - b[i]);
    }
    return sum / static_cast<float>(a.size());
}

// Where a picture fitted to the screen lies: as large as the screen holds it,
// aspect kept, centred.
QRect FittedArea(QSize picture, QSize screen) {
    const QSize size = picture.scaled(screen, Qt::KeepAspectRatio);
    return QRect(QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2),
                 size);
}

// The screen a fitted picture makes, unmoved and without its caption.
QImage FittedScreen(const QImage& picture, QSize screen) {
    QImage canvas(screen, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(FittedArea(picture.size(), screen), picture);
    return canvas;
}

// White caption letters in the bottom tenth of the fitted picture, where the
// picture itself has none.
int CaptionInk(const QImage& image, QRect area) {
    int ink = 0;
    for (int y = area.bottom() - area.height() / 10; y < area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left() + area.width() / 5; x < area.right() - area.width() / 5; ++x) {
            ink += (qRed(row[x]) > 235 && qGreen(row[x]) > 235 && qBlue(row[x]) > 235) ? 1 : 0;
        }
    }
    return ink;
}

// Whether the letterbox beside a fitted picture is black all along.
bool LetterboxBlack(const QImage& image, QRect area) {
    const auto black = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFFU) == 0; };
    for (int x = 0; x < image.width(); x += 7) {
        for (int y = 0; y < area.top(); y += 3) {
            if (!black(x, y) || !black(x, image.height() - 1 - y)) {
                return false;
            }
        }
    }
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < area.left(); x += 3) {
            if (!black(x, y) || !black(image.width() - 1 - x, y)) {
                return false;
            }
        }
    }
    return true;
}

QImage AsImage(const XClient::Screen& screen) {
    return QImage(reinterpret_cast<const uchar*>(screen.pixels.data()), screen.width, screen.height,
                  QImage::Format_RGB32)
        .copy();
}

// The longest stretch of silent samples, in seconds of the tune.
double LongestQuiet(const std::vector<std::uint8_t>& pcm) {
    std::size_t run = 0;
    std::size_t longest = 0;
    for (const std::uint8_t sample : pcm) {
        run = std::abs(static_cast<int>(sample) - 128) <= QUIET ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest) / PCM_BYTES_PER_SECOND;
}

std::string Name(const Demo& demo, std::pair<std::size_t, std::size_t> transition) {
    return demo.pictures[transition.first].label + " to " + demo.pictures[transition.second].label;
}

std::string FileName(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '-');
    return text + ".png";
}

} // namespace

class DemoEndToEnd : public SaverEndToEnd, public ::testing::WithParamInterface<QSize> {
protected:
    DemoEndToEnd()
        : SaverEndToEnd({std::to_string(GetParam().width()) + "x" +
                         std::to_string(GetParam().height()) + "x24"}) {}
};

// On the smaller screen the whole demo is watched: every picture, every
// transition between two of them; on the larger one (slower in this build)
// the first transition between pictures. (At 3840x2160 the sanitizer build
// draws a frame of the pan and zoom in seconds; that size is looked at with
// the release build.)
TEST_P(DemoEndToEnd, FittedCaptionedPicturesTransitionsSeenHalfWayAndMusicAllAlong) {
    const QSize size = GetParam();
    const bool whole = size.width() <= 1280;
    const Demo demo = ReadDemo();
    ASSERT_GE(demo.pictures.size(), 8U) << "the demo shows too few fitted pictures";
    ASSERT_GE(demo.transitions.size(), 7U);
    // Every picture below is seen fitted and captioned, these among them.
    ASSERT_GE(std::count_if(demo.pictures.begin(), demo.pictures.end(),
                            [](const DemoPicture& picture) { return picture.photograph; }),
              3)
        << "the demo shows too few photographs";
    std::vector<Cells> expected;
    for (const DemoPicture& picture : demo.pictures) {
        ASSERT_FALSE(picture.image.isNull()) << picture.label << " cannot be read";
        EXPECT_TRUE(picture.captioned) << picture.label << " has no caption";
        expected.push_back(MeanColours(FittedScreen(picture.image, size)));
    }
    const std::size_t watched = whole ? demo.transitions.size() : 1;

    const std::string label = std::to_string(size.width()) + "x" + std::to_string(size.height());
    const fs::path shots = fs::path(SCENESAVER_BIN_DIR).parent_path() / "demo-shots" / label;
    fs::remove_all(shots);
    fs::create_directories(shots);
    std::cout << "screenshots in " << shots.string() << "\n";

    DiskAudio audio(0); // at the pace of the sound
    StoreCalibration();
    const std::string saver = MakeSaver("Demo Saver", Signature::Valid, MANIFEST.string());
    Process process({saver, "/s"}, environment, (root / "saver.log").string());
    ASSERT_FALSE(WaitForWindow(process.Pid()).empty()) << "no window appeared";
    XClient display(server.Display());
    ASSERT_TRUE(display.Connected());

    std::set<std::size_t> seen;                               // pictures seen fitted
    std::vector<float> closest(demo.pictures.size(), 255.0F); // for the failure messages
    std::set<std::size_t> captioned;                          // ... with their caption
    std::set<std::size_t> halfWay;                            // transitions caught half way
    // The picture shown last, as it was last seen (moved as it was then): a
    // transition starts from it.
    std::optional<std::size_t> last;
    Cells lastSeen;
    // The screens since, which were no picture at rest; only the latest
    // keep their pixels, for the screenshots.
    std::vector<std::pair<Cells, QImage>> since;
    Cells previous;
    auto lastSound = std::chrono::steady_clock::now();
    std::size_t soundSoFar = 0;
    auto longestGap = std::chrono::steady_clock::duration::zero();
    const auto started = std::chrono::steady_clock::now();
    // The demo goes round in about 100 s. A transition the screen reads
    // missed (on a loaded machine they come seldom) is caught in a later
    // round; the deadline leaves room for five.
    const auto deadline = started + (whole ? 600s : 240s);
    const auto secondsSoFar = [&started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    while (std::chrono::steady_clock::now() < deadline &&
           (halfWay.size() < watched || (whole && captioned.size() < demo.pictures.size()))) {
        const auto now = std::chrono::steady_clock::now();
        const std::size_t sound = audio.PlayedSize();
        if (sound != soundSoFar) {
            soundSoFar = sound;
            lastSound = now;
        } else if (soundSoFar > 0) {
            longestGap = std::max(longestGap, now - lastSound);
        }
        std::this_thread::sleep_for(50ms);
        const XClient::Screen grabbed = display.GrabScreen();
        ASSERT_FALSE(grabbed.pixels.empty()) << "the screen cannot be read";
        QImage shot = AsImage(grabbed);
        const Cells cells = MeanColours(shot);
        std::size_t nearest = 0;
        std::vector<float> distances;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            distances.push_back(Distance(cells, expected[i]));
            nearest = distances[i] < distances[nearest] ? i : nearest;
            closest[i] = std::min(closest[i], distances[i]);
        }
        // At rest: near a picture and hardly changed since the last screen
        // (the pan and zoom is slow; a transition is not).
        const bool atRest =
            distances[nearest] <= SHOWN && !previous.empty() && Distance(cells, previous) <= STILL;
        previous = cells;
        if (!atRest) {
            if (since.size() >= KEPT_SCREENS) {
                since[since.size() - KEPT_SCREENS].second = QImage();
            }
            since.emplace_back(cells, std::move(shot));
            continue;
        }
        const QRect area = FittedArea(demo.pictures[nearest].image.size(), size);
        if (seen.insert(nearest).second) {
            shot.save(
                QString::fromStdString((shots / FileName(demo.pictures[nearest].label)).string()));
        }
        EXPECT_TRUE(LetterboxBlack(shot, area))
            << demo.pictures[nearest].label << " is not letterboxed on black";
        if (CaptionInk(shot, area) > 40 &&
            CaptionInk(FittedScreen(demo.pictures[nearest].image, size), area) < 10) {
            if (captioned.insert(nearest).second) {
                std::cout << demo.pictures[nearest].label << " seen with its caption at "
                          << secondsSoFar() << " s\n";
            }
        }
        // A picture come after another: were any screens between them a mix
        // of the two, and neither?
        const auto transition =
            std::find(demo.transitions.begin(), demo.transitions.end(),
                      std::pair<std::size_t, std::size_t>(last.value_or(nearest), nearest));
        if (last && *last != nearest && transition != demo.transitions.end()) {
            const float apart = Distance(lastSeen, cells);
            for (const auto& [between, image] : since) {
                const float fromStart = Distance(between, lastSeen);
                const float fromEnd = Distance(between, cells);
                if (fromStart > AWAY_FROM_EACH * apart && fromEnd > AWAY_FROM_EACH * apart &&
                    fromStart + fromEnd < BETWEEN * apart) {
                    const auto t = static_cast<std::size_t>(transition - demo.transitions.begin());
                    if (halfWay.insert(t).second) {
                        std::cout << Name(demo, *transition) << " caught half way at "
                                  << secondsSoFar() << " s\n";
                    }
                    if (!image.isNull()) {
                        image.save(QString::fromStdString(
                            (shots / ("half-way-" + FileName(Name(demo, *transition)))).string()));
                    }
                }
            }
        }
        since.clear();
        last = nearest;
        lastSeen = cells;
    }
    const double seconds = secondsSoFar();
    std::cout << "watched for " << seconds << " s\n";
    process.Signal(SIGTERM);
    EXPECT_TRUE(process.WaitForExit(20s).has_value());

    if (whole) {
        for (std::size_t t = 0; t < watched; ++t) {
            EXPECT_TRUE(halfWay.contains(t))
                << "the transition from " << Name(demo, demo.transitions[t])
                << " was never caught half way";
        }
    } else {
        // On a large screen any one transition caught half way will do: on a
        // busy machine the screens read during the first may be too few.
        EXPECT_GE(halfWay.size(), watched) << "no transition was caught half way";
    }
    if (whole) {
        for (std::size_t i = 0; i < demo.pictures.size(); ++i) {
            EXPECT_TRUE(seen.contains(i))
                << demo.pictures[i].label << " was never seen fitted (at best " << closest[i]
                << " from it)";
            EXPECT_TRUE(captioned.contains(i))
                << demo.pictures[i].label << " was never seen with its caption";
        }
    }
    // The tune all along: the driver wrote throughout, and what it wrote
    // was never silent for long (a sound or a video would have stopped it).
    const std::vector<std::uint8_t> pcm = audio.Played();
    EXPECT_GT(static_cast<double>(pcm.size()), 0.4 * seconds * PCM_BYTES_PER_SECOND)
        << pcm.size() << " bytes of sound in " << seconds << " s";
    EXPECT_LT(longestGap, LONGEST_GAP)
        << "no sound for " << std::chrono::duration<double>(longestGap).count() << " s";
    EXPECT_LT(LongestQuiet(pcm), LONGEST_QUIET_SECONDS) << "the music stopped";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoEndToEnd,
                         ::testing::Values(QSize(1280, 800), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });
