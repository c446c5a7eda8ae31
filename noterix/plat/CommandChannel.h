#pragma once

#include "plat/FileSpec.h"
#include "plat/String.h"

#include <functional>

namespace plat {

// One line of text from a second start of the program to the copy that is
// running, over a socket only the same user may use: the running copy
// listens, a second start sends its request and reads the one-line answer.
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
    // A request from another user is refused and never reaches handle.
    // False when none could be taken.
    bool Serve(const std::function<String(const String& request)>& handle);

    // Sends a request to the copy listening at the path and waits at most
    // the given time for its answer. False when no copy answered.
    static bool Send(const FileSpec& socket, const String& request, String& answer,
                     int timeoutMilliseconds);

    // The longest request taken: a command word and no more.
    static constexpr std::size_t LongestRequest = 256;

private:
    int listener_ = -1;
    String path_;
};

} // namespace plat
