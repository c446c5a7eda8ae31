#pragma once

#include <string_view>

// An error the player must see: on standard error as UTF-8, one line per
// line of the message after the program's name; then the file it is about,
// when given (a path, as the file system has it).
void report_error(std::string_view cp1252_message, std::string_view path = {});

// Every load failure the game cannot go on from ends it the same way: the
// message (Windows-1252) and the file on standard error and in the desktop's message box,
// allegro_exit and exit code 1.
[[noreturn]] void fatal_error(std::string_view cp1252_message, std::string_view path = {});
