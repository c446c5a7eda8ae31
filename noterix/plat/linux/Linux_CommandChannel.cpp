// The command channel on a Unix socket: a file of mode 0600 in a folder of
// the user's own, and the peer's credentials checked on every connection.

#include "plat/CommandChannel.h"

#include "plat/ErrorStack.h"
#include "plat/SystemError.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {

namespace {

// A request that has connected writes at once: a peer silent this long is
// dropped rather than hold up the running copy.
constexpr int requestWaitMilliseconds = 1000;
constexpr std::size_t longestAnswer = 256;

bool AddressOf(const String& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.Length() + 1 > sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.Length() + 1);
    return true;
}

// Reads up to a line end, EOF or the limit, waiting at most the time given
// for each part.
bool ReadLine(int socket, String& line, std::size_t limit, int timeoutMilliseconds) {
    line.Empty();
    char buffer[128];
    while (line.Length() < limit) {
        pollfd wait{socket, POLLIN, 0};
        const int ready = ::poll(&wait, 1, timeoutMilliseconds);
        if (ready <= 0) {
            return false;
        }
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0 && !line.IsEmpty();
        }
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                return true;
            }
            line.Append(buffer[i]);
        }
    }
    return false;
}

bool WriteAll(int socket, const String& text) {
    std::size_t sent = 0;
    while (sent < text.Length()) {
        const ssize_t wrote =
            ::send(socket, text.c_str() + sent, text.Length() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool SameUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

} // namespace

CommandChannel::~CommandChannel() {
    Close();
}

bool CommandChannel::Listen(const FileSpec& socket) {
    Close();
    sockaddr_un address;
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0 || !AddressOf(socket.Path(), address)) {
        const int error = errno;
        if (listener >= 0) {
            ::close(listener);
        }
        return ErrorStateStack::Get().Push(MapSystemError(error), SeverityError,
                                           std::strerror(error));
    }
    // Only the holder of the lock gets here: a socket file left by a copy
    // that died is ours to replace.
    ::unlink(address.sun_path);
    const mode_t before = ::umask(0177);
    const bool bound =
        ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(before);
    if (!bound || ::listen(listener, SOMAXCONN) != 0) {
        const int error = errno;
        ::close(listener);
        return ErrorStateStack::Get().Push(MapSystemError(error), SeverityError,
                                           std::strerror(error));
    }
    listener_ = listener;
    path_ = socket.Path();
    return true;
}

void CommandChannel::Close() {
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(path_.c_str());
        listener_ = -1;
    }
}

bool CommandChannel::Serve(const std::function<String(const String& request)>& handle) {
    if (listener_ < 0) {
        return false;
    }
    const int peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) {
        return false;
    }
    String request;
    bool served = false;
    if (!SameUser(peer)) {
        WriteAll(peer, String("refused: not the same user\n"));
    } else if (ReadLine(peer, request, LongestRequest, requestWaitMilliseconds)) {
        String answer = handle(request);
        answer.Append('\n');
        WriteAll(peer, answer);
        served = true;
    }
    ::close(peer);
    return served;
}

bool CommandChannel::Send(const FileSpec& socket, const String& request, String& answer,
                          int timeoutMilliseconds) {
    sockaddr_un address;
    if (!AddressOf(socket.Path(), address)) {
        return false;
    }
    const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer < 0) {
        return false;
    }
    String line = request;
    line.Append('\n');
    const bool answered =
        ::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        SameUser(peer) && WriteAll(peer, line) &&
        ReadLine(peer, answer, longestAnswer, timeoutMilliseconds);
    ::close(peer);
    return answered;
}

} // namespace plat
