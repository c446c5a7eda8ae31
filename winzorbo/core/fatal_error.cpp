#include "core/fatal_error.h"

#include "core/cp1252.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <string>

void report_error(std::string_view cp1252_message, std::string_view path) {
    std::string text = cp1252_to_utf8(cp1252_message);
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    std::string line;
    for (char ch : text + "\n") {
        if (ch == '\n') {
            std::fprintf(stderr, "WinZorbo: %s\n", line.c_str());
            line.clear();
        } else {
            line += ch;
        }
    }
    if (!path.empty()) {
        std::fprintf(stderr, "WinZorbo: %.*s\n", static_cast<int>(path.size()), path.data());
    }
}

void fatal_error(std::string_view cp1252_message, std::string_view path) {
    report_error(cp1252_message, path);
    // Allegro hands the message to xmessage, which shows its bytes as
    // Latin-1; declared as plain 8-bit text, the message reaches it as a
    // copy.
    std::string text = cp1252_to_latin1(cp1252_message);
    if (!path.empty()) {
        text += "\n" + cp1252_to_latin1(utf8_to_cp1252(path));
    }
    set_uformat(U_ASCII);
    allegro_message("%s", text.c_str());
    allegro_exit();
    std::exit(1);
}
