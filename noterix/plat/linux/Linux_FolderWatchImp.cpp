// Folder changes from inotify. The descriptor is read when the event loop
// says it is readable (a socket notifier on this thread's loop), so a quiet
// folder costs no wake-up at all.

#include "plat/FolderWatch.h"
#include "plat/SystemError.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace plat {

namespace {

// Written and closed, renamed in or out, created (a link or an empty file)
// or removed: what a writer in place, a sync tool and a user's file manager
// do to a file.
constexpr std::uint32_t WatchedEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;

class Linux_FolderWatchImp : public FolderWatchImp {
public:
    ~Linux_FolderWatchImp() override { Stop(); }

    bool Start(const String& folder, Changed changed) override {
        Stop();
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0) {
            return PushSystemError(errno);
        }
        if (::inotify_add_watch(fd_, folder.c_str(), WatchedEvents | IN_ONLYDIR) < 0) {
            const int error = errno;
            Stop();
            return PushSystemError(error);
        }
        changed_ = std::move(changed);
        if (QCoreApplication::instance() == nullptr) {
            return true; // no event loop: changes arrive through DispatchPending
        }
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                         [this] { DispatchPending(); });
        return true;
    }

    void Stop() override {
        notifier_.reset();
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    bool DispatchPending() override {
        bool any = false;
        // Aligned as the kernel's records are.
        alignas(inotify_event) std::array<char, 16 * 1024> buffer{};
        for (;;) {
            const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
            if (got <= 0) {
                return any; // EAGAIN: nothing more for now
            }
            std::size_t offset = 0;
            while (offset + sizeof(inotify_event) <= static_cast<std::size_t>(got)) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
                const std::size_t size = sizeof(inotify_event) + event->len;
                if (offset + size > static_cast<std::size_t>(got)) {
                    break;
                }
                if (changed_ && (event->len > 0 || (event->mask & IN_Q_OVERFLOW) != 0)) {
                    // After an overflow no name is known: anything may have
                    // changed, which an empty name says.
                    any = true;
                    changed_(event->len > 0 ? String(event->name) : String(""));
                }
                offset += size;
            }
        }
    }

private:
    int fd_ = -1;
    Changed changed_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace

std::unique_ptr<FolderWatchImp> FolderWatchImp::System() {
    return std::make_unique<Linux_FolderWatchImp>();
}

} // namespace plat
