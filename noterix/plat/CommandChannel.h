#pragma once

#include "plat/CommandRequest.h"
#include "plat/FileSpec.h"
#include "plat/String.h"

#include <functional>

namespace plat {

// A request from a second start of the program to the copy that is running,
// over a socket only the same user may use: the running copy listens, a
// second start sends its request line and reads the answer, a status line
// and what the start should print, to the end.
// The operating system's side is defined in the back-end folder.
class CommandChannel {
public:
    CommandChannel() = default;
    CommandChannel(const CommandChannel&) = delete;
    CommandChannel& operator=(const CommandChannel&) = delete;
    ~CommandChannel();

    // Listens at the socket's path, replacing a socket a dead copy left
    // (only the holder of the program's lock listens). False (pushes) when
    // it cannot.
    bool Listen(const FileSpec& socket);
    void Close();
    bool IsListening() const { return listener_ >= 0; }
    // What the loop watches: readable when a request waits.
    int Descriptor() const { return listener_; }
    // Takes one waiting request and answers it with what handle returns.
    // A request from another user, or one no start sends, is refused and
    // never reaches handle. False when none could be taken.
    bool Serve(const std::function<String(const CommandRequest& request)>& handle);

    // Sends a request to the copy listening at the path and waits at most
    // the given time for each part of its answer. False when no copy
    // answered.
    static bool Send(const FileSpec& socket, const CommandRequest& request, String& answer,
                     int timeoutMilliseconds);

    // The longest answer read: the titles of a great many notes.
    static constexpr std::size_t LongestAnswer = 16u << 20;

private:
    int listener_ = -1;
    String path_;
};

} // namespace plat
