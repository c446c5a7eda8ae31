#pragma once

#include <string>
#include <vector>

// What the libraries scenepack reads through say on their own (Qt's image
// plugins with libpng and libjpeg, FFmpeg with libmp3lame) never goes to the
// terminal as they say it, where it would break into the progress line. It
// is kept with the file the saying thread is reading, for scenepack to say
// in its own words once the progress line is done.

// From now on, Qt's messages come here. FFmpeg's come when the formats
// module opens.
void CatchLibraryMessages();

// A library's message, from any thread: kept by the scope open on the
// thread, else with the messages of no file.
void NoteLibraryMessage(std::string text);

// Keeps the messages said on this thread while it lives, each once; scopes
// nest, and the innermost keeps them.
class CLibraryMessageScope {
public:
    CLibraryMessageScope();
    CLibraryMessageScope(const CLibraryMessageScope&) = delete;
    CLibraryMessageScope& operator=(const CLibraryMessageScope&) = delete;
    ~CLibraryMessageScope();

    void Note(std::string text);
    const std::vector<std::string>& Messages() const { return messages; }
    std::vector<std::string> Take() { return std::move(messages); }

private:
    std::vector<std::string> messages;
    CLibraryMessageScope* outer;
};

// The messages said where no scope was open (the libraries' own threads),
// each once; taken, so that each is said once.
std::vector<std::string> TakeUnscopedLibraryMessages();
