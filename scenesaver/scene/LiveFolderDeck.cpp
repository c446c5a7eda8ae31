/*
 * Turns a live folder into the photos a show takes. Take restores the shuffle round once, uses a
 * photo the playback's worker read ahead when it matches m_upcoming, and otherwise draws, asks and
 * waits on the folder's thread. If the folder proves empty or missing, it returns a message
 * picture instead. Accepting a photo records it as shown, saves the round under m_key, and at once
 * draws and asks for the next one, which MakeNextReady then hands to the worker. With other
 * screens on the same folder, draws and saves run under their shared showing lock.
 */
#include "scene/LiveFolderDeck.h"

#include "photos/PhotoCaption.h"
#include "platform/ShowingNow.h"
#include "platform/TextCodec.h"
#include "scene/FreshDraw.h"
#include "scene/PictureAhead.h"
#include "scene/PictureItem.h"
#include "scene/Playback.h"
#include "scene/SceneMessages.h"

#include <filesystem>
#include <iostream>
#include <set>

namespace {

// Always 16 digits, high nibble first with leading zeros: 0x2A gives "000000000000002a".
std::string Hex(std::uint64_t hash) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (int shift = 60; shift >= 0; shift -= 4) {
        text += DIGITS[(hash >> shift) & 0xF];
    }
    return text;
}

// The key a folder's round is kept under: its own path, whichever saver
// shows it.
std::string RoundKey(const LiveFolderSource& source) {
    return "folder-" + Hex(PhotoPathHash(source.folder + (source.recursive ? "/**" : "")));
}

// What other screens know a photo by.
std::string PhotoId(const std::string& path) {
    return Hex(PhotoPathHash(path));
}

// Large enough to read from the chair, in pixels (negative: the letters'
// own height).
constexpr std::int32_t MESSAGE_TEXT_HEIGHT = -28;

void Log(const std::string& line) {
    std::cerr << "SceneSaver: " << line << "\n";
}

} // namespace

// The slots and the message picture are made here once, so Fill and Message only refill them.
CLiveFolderDeck::CLiveFolderDeck(const LiveFolderSource& source)
    : m_source(source), m_key(RoundKey(source)),
      m_folder(
          source.folder, source.recursive != FALSE,
          QSize(static_cast<int>(source.largestWidth), static_cast<int>(source.largestHeight))) {
    for (auto& slot : m_slots) {
        slot = std::make_unique<CPictureItem>();
    }
    m_message = std::make_unique<CPictureItem>();
}

CLiveFolderDeck::~CLiveFolderDeck() = default;

// The stop event is first in the list, so index 0 means the stop and true means the folder
// changed.
bool CLiveFolderDeck::Wait(CPlayback& playback) {
    return Event::waitAny({&playback.StopEvent(), &m_folder.Changed()}) != 0;
}

// The reset drops a change signalled before this call, so only a later one wakes the wait.
void CLiveFolderDeck::WaitForChange(CPlayback& playback) {
    m_folder.Changed().reset();
    Wait(playback);
}

// With other screens showing the folder, the round is read and kept under
// the lock of what they show, so that each goes on from the others' photos,
// and a photo another shows or readies is passed over.
std::optional<std::string> CLiveFolderDeck::DrawNext(const CLiveFolder::Known& known,
                                                     CPlayback& playback) {
    std::optional<std::string> next;
    // m_upcoming is set inside the step, so the list this screen publishes already names the drawn
    // photo.
    Showing(playback, [&](const std::set<std::string>& elsewhere) {
        next = m_shuffle.Draw(known.photos, known.walkComplete, FreshDraw,
                              [&](const std::string& path) {
                                  return path == m_current || elsewhere.contains(PhotoId(path));
                              });
        m_upcoming = next;
    });
    return next;
}

void CLiveFolderDeck::KeepShown(const std::string& path, CPlayback& playback) {
    Showing(playback, [&](const std::set<std::string>& /*elsewhere*/) {
        m_current = path;
        m_upcoming.reset();
        m_shuffle.Shown(path);
        playback.SaveState(m_key, m_shuffle.Save());
    });
}

void CLiveFolderDeck::Showing(
    CPlayback& playback, const std::function<void(const std::set<std::string>& elsewhere)>& step) {
    // ShowingNow is asked only once; a null answer means this screen shows the folder alone, and
    // every step then runs with an empty set.
    if (!m_asked) {
        m_showing = playback.ShowingNow(m_key);
        m_asked = true;
    }
    if (!m_showing) {
        step({});
        return;
    }
    // Under the lock, the round is reloaded as another screen last saved it, the step runs, and
    // the upcoming and current photos are returned as this screen's claims.
    m_showing->Update([&](const std::set<std::string>& elsewhere) {
        m_shuffle.Restore(playback.ReadSavedState(m_key));
        step(elsewhere);
        std::vector<std::string> mine;
        for (const std::optional<std::string>& path : {m_upcoming, m_current}) {
            if (path) {
                mine.push_back(PhotoId(*path));
            }
        }
        return mine;
    });
}

// The draw happens inside Visit, so the photo list holds still; the ask comes after the folder's
// lock is left.
void CLiveFolderDeck::ReadAhead(CPlayback& playback) {
    m_folder.Visit(
        [&](const CLiveFolder::Known& known) { m_upcoming = DrawNext(known, playback); });
    if (m_upcoming) {
        m_folder.Ask(*m_upcoming);
    }
}

void CLiveFolderDeck::MakeNextReady(CPlayback& playback, const ReadyFor& ready) {
    if (!m_upcoming) {
        return;
    }
    const std::string path = *m_upcoming;
    // The second callback runs when the worker's result is dropped: it releases readied pixels and
    // asks again, since TakeAsked already removed the photo from the folder.
    playback.Ahead().Begin(
        this, [this, path, ready](Event& stop) { return ReadNext(path, ready, stop); },
        [this, path] {
            // The photo goes back to be read when it is taken.
            if (m_readAhead && m_readAhead->picture != nullptr) {
                m_readAhead->picture->ForgetReady();
            }
            m_readAhead.reset();
            m_folder.Ask(path);
        },
        playback.StopEvent());
}

bool CLiveFolderDeck::ReadNext(const std::string& path, const ReadyFor& ready, Event& stop) {
    std::optional<ImportedPhoto> photo = m_folder.TakeAsked(path);
    // Loops until the folder thread has read this path, or returns false once the stop is set.
    while (!photo) {
        // Reset before the second look, so that a photo read in between
        // still wakes the wait.
        m_folder.Changed().reset();
        photo = m_folder.TakeAsked(path);
        if (!photo && Event::waitAny({&stop, &m_folder.Changed()}) == 0) {
            return false;
        }
    }
    // A read error gives a null picture, so Accept passes the photo over.
    ReadPhoto read{path, photo->error.empty() ? Fill(*photo) : nullptr, photo->error};
    if (read.picture != nullptr) {
        // Not ready, it is still shown: its pixels are then made at its show.
        read.picture->MakeReady(ready, stop);
    }
    m_readAhead = std::move(read);
    return !stop.isSet();
}

std::optional<CLiveFolderDeck::Taken> CLiveFolderDeck::Accept(CPlayback& playback,
                                                              const ReadPhoto& read) {
    // A null picture comes from a read error or from Fill, when Prepare fails; PassOver drops the
    // path until a later walk finds it again.
    if (read.picture == nullptr) {
        Log(read.path + ": " + (read.error.empty() ? "cannot be shown" : read.error) +
            "; passed over");
        m_folder.PassOver(read.path);
        return std::nullopt;
    }
    // KeepShown comes first so that the next draw sees this path as m_current and skips it.
    KeepShown(read.path, playback);
    ReadAhead(playback);
    m_messageStands = false;
    return Taken{read.picture, false};
}

CLiveFolderDeck::Taken CLiveFolderDeck::Take(CPlayback& playback) {
    m_folder.Start();
    if (!m_restored) {
        m_shuffle.Restore(playback.ReadSavedState(m_key));
        m_restored = true;
    }
    // Waits until the worker is done with this deck; on the stop, the empty Taken has a null
    // picture.
    if (playback.Ahead().Take(this, playback.StopEvent()) == CPictureAhead::Outcome::stopped) {
        return {};
    }
    if (m_readAhead) {
        const ReadPhoto read = std::move(*m_readAhead);
        m_readAhead.reset();
        // The worker's photo is used only if it is still the one upcoming; otherwise its readied
        // pixels are released.
        if (m_upcoming && read.path == *m_upcoming) {
            m_upcoming.reset();
            if (auto taken = Accept(playback, read)) {
                return *taken;
            }
        } else if (read.picture != nullptr) {
            read.picture->ForgetReady();
        }
    }
    // Whatever the worker took from the folder and did not hand over is
    // read again (asking for the photo asked for already changes nothing).
    if (m_upcoming) {
        m_folder.Ask(*m_upcoming);
    }
    while (!playback.IsStopping()) {
        // Reset before looking, so a change made after the look still wakes the Wait below.
        m_folder.Changed().reset();
        if (!m_upcoming) {
            bool complete = false;
            bool missing = false;
            m_folder.Visit([&](const CLiveFolder::Known& known) {
                m_upcoming = DrawNext(known, playback);
                complete = known.walkComplete;
                missing = known.missing;
            });
            if (!m_upcoming) {
                // Nothing drawable: once a walk has ended, this is reported as the message; before
                // that, the loop waits for the walk to find more.
                if (complete) {
                    // Photos passed over as gone may have gone with their
                    // folder, which the next walk would only say later.
                    std::error_code error;
                    // Example: the last walk saw the folder, but it has since been removed, so the
                    // message says missing rather than empty.
                    missing = missing || !std::filesystem::is_directory(m_source.folder, error);
                    return Message(MSG_PHOTO_FOLDER + m_source.folder +
                                   (missing ? MSG_PHOTO_FOLDER_MISSING : MSG_PHOTO_FOLDER_EMPTY));
                }
                if (!Wait(playback)) {
                    break;
                }
                continue;
            }
            m_folder.Ask(*m_upcoming);
        }
        // Empty until the folder's thread has read the asked photo.
        std::optional<ImportedPhoto> photo = m_folder.TakeAsked(*m_upcoming);
        if (!photo) {
            if (!Wait(playback)) {
                break;
            }
            continue;
        }
        const ReadPhoto read{*m_upcoming, photo->error.empty() ? Fill(*photo) : nullptr,
                             photo->error};
        m_upcoming.reset();
        if (auto taken = Accept(playback, read)) {
            return *taken;
        }
    }
    return {};
}

// Slots turn 0, 1, 2, 0, so the slot refilled is the one used three photos ago, and the two after
// it keep their pixels.
CPictureItem* CLiveFolderDeck::Fill(ImportedPhoto& photo) {
    CPictureItem& slot = *m_slots[m_nextSlot];
    m_nextSlot = (m_nextSlot + 1) % m_slots.size();
    slot.ReleasePixels();
    slot.m_fileName = ToWindows1252(QString::fromStdString(photo.name));
    slot.m_label.m_text = slot.m_fileName;
    // The bytes are moved, which leaves the photo without them.
    slot.m_imageBytes = std::move(photo.bytes);
    slot.m_caption = PhotoCaption(photo, static_cast<PhotoCaptionKind>(m_source.captions));
    return slot.Prepare() ? &slot : nullptr;
}

// The same text while the message still stands comes back with fresh false and is not logged
// again; the log line has its line breaks flattened.
CLiveFolderDeck::Taken CLiveFolderDeck::Message(const std::string& text) {
    const std::string shown = ToWindows1252(QString::fromStdString(text));
    if (m_messageStands && m_message->m_text == shown) {
        return {m_message.get(), true, false};
    }
    Log(QString::fromStdString(text).remove('\r').replace('\n', ' ').toStdString());
    m_messageStands = true;
    m_message->m_contentKind = contentText;
    m_message->m_opaque = TRUE;
    m_message->m_textColor = RGB(255, 255, 255);
    m_message->m_backgroundColor = RGB(0, 0, 0);
    m_message->m_text = shown;
    m_message->m_font.lfHeight = MESSAGE_TEXT_HEIGHT;
    if (!m_message->Prepare()) {
        // A message that cannot be prepared still reports message true, with a null picture.
        return {nullptr, true};
    }
    return {m_message.get(), true};
}
