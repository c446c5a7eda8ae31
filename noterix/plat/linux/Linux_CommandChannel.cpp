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

// Waits at most the given time for the peer's next bytes: their count, 0
// when the peer closed, -1 when nothing came.
ssize_t Receive(int socket, char* buffer, std::size_t size, int timeoutMilliseconds) {
    for (;;) {
        pollfd wait{socket, POLLIN, 0};
        if (::poll(&wait, 1, timeoutMilliseconds) <= 0) {
            return -1;
        }
        const ssize_t got = ::recv(socket, buffer, size, 0);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

// The peer's request line, waiting at most the time given for each part.
bool ReadRequest(int socket, String& line, int timeoutMilliseconds) {
    RequestLineReader reader;
    char buffer[128];
    for (;;) {
        const ssize_t got = Receive(socket, buffer, sizeof buffer, timeoutMilliseconds);
        if (got < 0) {
            return false;
        }
        const RequestLineReader::State state =
            got > 0 ? reader.Feed(buffer, static_cast<std::size_t>(got)) : reader.End();
        if (state == RequestLineReader::State::Complete) {
            line = reader.Line();
            return true;
        }
        if (state == RequestLineReader::State::Refused || got == 0) {
            return false;
        }
    }
}

// Everything the peer sends until it closes, up to the limit.
bool ReadToEnd(int socket, String& text, std::size_t limit, int timeoutMilliseconds) {
    text.Empty();
    char buffer[4096];
    for (;;) {
        const ssize_t got = Receive(socket, buffer, sizeof buffer, timeoutMilliseconds);
        if (got <= 0) {
            return got == 0 && !text.IsEmpty();
        }
        if (text.Length() + static_cast<std::size_t>(got) > limit) {
            return false;
        }
        text.AppendBytes(buffer, static_cast<std::size_t>(got));
    }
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

bool CommandChannel::Serve(const std::function<String(const CommandRequest& request)>& handle) {
    if (listener_ < 0) {
        return false;
    }
    const int peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) {
        return false;
    }
    String line;
    CommandRequest request;
    bool served = false;
    if (!SameUser(peer)) {
        WriteAll(peer, String("refused: not the same user\n"));
    } else if (!ReadRequest(peer, line, requestWaitMilliseconds) || !request.Parse(line)) {
        WriteAll(peer, String("unknown request\n"));
    } else {
        String answer = handle(request);
        answer.Append('\n');
        WriteAll(peer, answer);
        served = true;
    }
    ::close(peer);
    return served;
}

bool CommandChannel::Send(const FileSpec& socket, const CommandRequest& request, String& answer,
                          int timeoutMilliseconds) {
    sockaddr_un address;
    if (!AddressOf(socket.Path(), address)) {
        return false;
    }
    const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer < 0) {
        return false;
    }
    String line = request.Line();
    line.Append('\n');
    const bool answered =
        ::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        SameUser(peer) && WriteAll(peer, line) &&
        ReadToEnd(peer, answer, LongestAnswer, timeoutMilliseconds);
    ::close(peer);
    // The answer's own line end, as the copy wrote it.
    answer.RemoveTrailing('\n');
    return answered;
}

} // namespace plat
