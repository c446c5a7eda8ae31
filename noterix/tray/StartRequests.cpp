/*
 * Keeps one table of start requests, each row tying a command-line option, the word sent to a
 * running copy, the command that copy runs and its help text. Row 0 is the plain start and has no
 * option. The option list for the command-line parser is copied from rows 1 onward on first use,
 * so both lists keep the same order. Lookups by option name and by word search the same table.
 */
#include "tray/StartRequests.h"

#include "tray/TrayResources.h"

#include <cstring>

namespace {

// A plain start shows every note and brings the notes forward.
const StartRequest requests[] = {
    {nullptr, "show", CommandShowAll, ""},
    {"--new-note", "new-note", CommandNewNote, "make a new note"},
    {"--show-all", "show-all", CommandShowAll, "show every note"},
    {"--hide-all", "hide-all", CommandHideAll, "hide every note", StartRequest::EndsBadly},
    {"--toggle", "toggle", CommandShowOrHide,
     "show every note, or hide them all when some are shown"},
    {"--save", "save", CommandSaveNow, "save the notes now", StartRequest::EndsBadly},
    {"--quit", "quit", CommandExit, "save the notes and end the program", StartRequest::EndsWell},
    {"--list", "list", 0, "print the titles of the notes", StartRequest::ReadsFile},
    {"--find", "find", CommandShowFound, "show the notes whose title or text holds TEXT",
     StartRequest::Starts, "TEXT"},
};

// This counts the plain start too: with the nine rows here it is 9, which gives 8 options.
constexpr std::size_t requestCount = sizeof requests / sizeof requests[0];

// The array is filled on the first call, with row i landing at i - 1, so --new-note (row 1)
// becomes option 0.
const wkit::ProgramOption* Options() {
    static wkit::ProgramOption options[requestCount - 1];
    static bool made = false;
    if (!made) {
        for (std::size_t i = 1; i < requestCount; ++i) {
            options[i - 1] =
                wkit::ProgramOption{requests[i].option, requests[i].help, requests[i].value};
        }
        made = true;
    }
    return options;
}

} // namespace

std::span<const StartRequest> StartRequests() {
    return requests;
}

std::span<const wkit::ProgramOption> StartOptions() {
    return {Options(), requestCount - 1};
}

// Matches on the option's name; a null option or a name with no row gives row 0, the plain start.
const StartRequest& RequestOfOption(const wkit::ProgramOption* option) {
    if (option != nullptr) {
        for (const StartRequest& request : requests) {
            if (request.option != nullptr && std::strcmp(request.option, option->name) == 0) {
                return request;
            }
        }
    }
    return requests[0];
}

// Row 0's word is searched too, so "show" finds the plain start; an unknown word gives null.
const StartRequest* RequestOfWord(const char* word) {
    for (const StartRequest& request : requests) {
        if (std::strcmp(request.word, word) == 0) {
            return &request;
        }
    }
    return nullptr;
}
