#include "scene/LiveFolder.h"

#include "photos/PhotoFolder.h"
#include "platform/ThreadPriority.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>

CLiveFolder::CLiveFolder(std::string folder, bool recursive, QSize largest)
    : m_folder(std::move(folder)), m_recursive(recursive), m_largest(largest) {}

CLiveFolder::~CLiveFolder() {
    m_thread.Stop();
}

void CLiveFolder::Start() {
    if (!m_thread.IsRunning()) {
        m_thread.Start([this] { Run(); });
    }
}

void CLiveFolder::Visit(const std::function<void(const Known&)>& visit) {
    const std::lock_guard guard(m_lock);
    visit(Known{m_photos, m_walkComplete, m_missing});
}

void CLiveFolder::Ask(const std::string& path) {
    {
        const std::lock_guard guard(m_lock);
        if (m_askedPath == path) {
            return;
        }
        m_askedPath = path;
        m_read.reset();
    }
    m_asked.set();
}

std::optional<ImportedPhoto> CLiveFolder::TakeAsked(const std::string& path) {
    const std::lock_guard guard(m_lock);
    if (!m_read || m_read->path != path) {
        return std::nullopt;
    }
    std::optional<ImportedPhoto> read = std::move(m_read);
    m_read.reset();
    m_askedPath.reset();
    return read;
}

void CLiveFolder::PassOver(const std::string& path) {
    const std::lock_guard guard(m_lock);
    if (m_known.erase(path) != 0) {
        std::erase(m_photos, path);
    }
}

void CLiveFolder::Run() {
    using Clock = std::chrono::steady_clock;
    for (bool first = true; !Stopping(); first = false) {
        if (!Walk(first)) {
            return;
        }
        const Clock::time_point nextWalk = Clock::now() + std::chrono::seconds(RESCAN_SECONDS);
        for (Clock::time_point now = Clock::now(); now < nextWalk; now = Clock::now()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextWalk - now);
            const int woken = Event::waitAny({&m_thread.StopEvent(), &m_asked}, left);
            if (woken == 0) {
                return;
            }
            ServeAsked();
        }
    }
}

bool CLiveFolder::Walk(bool first) {
    std::error_code error;
    if (!std::filesystem::is_directory(m_folder, error)) {
        {
            const std::lock_guard guard(m_lock);
            m_photos.clear();
            m_known.clear();
            m_missing = true;
            m_walkComplete = true;
        }
        m_changed.set();
        return true;
    }
    if (!first) {
        Lower();
    }
    // The first walk puts each photo in as it is found, so the show can
    // start on it; a later one replaces the list once it is done.
    std::vector<std::string> found;
    const auto onPhoto = [&](const std::string& path) {
        if (first) {
            {
                const std::lock_guard guard(m_lock);
                if (m_known.insert(path).second) {
                    m_photos.push_back(path);
                }
            }
            m_changed.set();
        } else {
            found.push_back(path);
        }
        ServeAsked();
        return !Stopping();
    };
    if (!WalkPhotoFolder(m_folder, m_recursive, {onPhoto, {}})) {
        return false;
    }
    {
        const std::lock_guard guard(m_lock);
        if (!first) {
            m_photos = std::move(found);
            m_known = std::unordered_set<std::string>(m_photos.begin(), m_photos.end());
        }
        m_missing = false;
        m_walkComplete = true;
    }
    m_changed.set();
    return true;
}

// The first photo is read at the thread's own priority, so that it shows at
// once; from then on the thread only takes what drawing and sound leave.
void CLiveFolder::Lower() {
    if (!m_lowered) {
        LowerCurrentThreadPriority();
        m_lowered = true;
    }
}

void CLiveFolder::ServeAsked() {
    if (!m_asked.isSet()) {
        return;
    }
    m_asked.reset();
    std::string path;
    {
        const std::lock_guard guard(m_lock);
        if (!m_askedPath) {
            return;
        }
        path = *m_askedPath;
    }
    ImportedPhoto photo = ImportPhoto(path, m_largest);
    photo.path = path;
    if (photo.error.empty() && !photo.converted) {
        // A copy of the file's own bytes: the file may be changed or cut
        // short while the photo is shown, which a mapping would not survive.
        photo.bytes =
            CEmbeddedBytes(std::vector<std::uint8_t>(photo.bytes.begin(), photo.bytes.end()));
    }
    {
        const std::lock_guard guard(m_lock);
        if (m_askedPath != path) {
            return; // asked for another meanwhile
        }
        m_read = std::move(photo);
    }
    m_changed.set();
    Lower();
}
