#include "photos/LibraryMessages.h"

#include <QString>
#include <QtCore/qlogging.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>

namespace {

// A damaged file may make a library repeat itself for every row; a few of
// its distinct messages say all there is.
constexpr std::size_t MOST_MESSAGES = 8;

thread_local CLibraryMessageScope* innermost = nullptr;

std::mutex unscopedMutex;
std::vector<std::string> unscoped;

void KeepOnce(std::vector<std::string>& messages, std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    if (text.empty() || messages.size() >= MOST_MESSAGES ||
        std::find(messages.begin(), messages.end(), text) != messages.end()) {
        return;
    }
    messages.push_back(std::move(text));
}

void OnQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        // Qt ends the program after this: the reason must be seen.
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    NoteLibraryMessage(message.toStdString());
}

} // namespace

void CatchLibraryMessages() {
    qInstallMessageHandler(OnQtMessage);
}

void NoteLibraryMessage(std::string text) {
    if (innermost != nullptr) {
        innermost->Note(std::move(text));
        return;
    }
    const std::lock_guard lock(unscopedMutex);
    KeepOnce(unscoped, std::move(text));
}

CLibraryMessageScope::CLibraryMessageScope() : outer(innermost) {
    innermost = this;
}

CLibraryMessageScope::~CLibraryMessageScope() {
    innermost = outer;
}

void CLibraryMessageScope::Note(std::string text) {
    KeepOnce(messages, std::move(text));
}

std::vector<std::string> TakeUnscopedLibraryMessages() {
    const std::lock_guard lock(unscopedMutex);
    return std::exchange(unscoped, {});
}
