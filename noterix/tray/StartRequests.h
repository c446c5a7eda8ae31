#pragma once

#include "wkit/CommandLine.h"

#include <cstdint>
#include <span>

// What a start of the program asks for: as an option on its command line,
// as the word it sends to the copy already running, and as the command that
// copy then runs.
struct StartRequest {
    const char* option; // "--new-note"; none for a plain start
    const char* word;   // sent over the channel
    std::int32_t command;
    const char* help;
    // With no copy running: the program starts and does it, or there is
    // nothing to do and the start ends, well or not, or the start reads the
    // notes file itself.
    enum Alone { Starts, EndsWell, EndsBadly, ReadsFile };
    Alone withoutRunningCopy = Starts;
    // The name of the option's value in the help; none when it takes none.
    const char* value = nullptr;
};

// Every request, the plain start first.
std::span<const StartRequest> StartRequests();
// The options of the command line, in the same order, without the plain start.
std::span<const wkit::ProgramOption> StartOptions();
// The request of an option (null: the plain start), and of a word (null when
// there is none such).
const StartRequest& RequestOfOption(const wkit::ProgramOption* option);
const StartRequest* RequestOfWord(const char* word);
