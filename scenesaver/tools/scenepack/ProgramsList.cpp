#include "ProgramsList.h"

#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view PROGRAMS = "programs";
// How a new list starts: the resource's name, then the entries on lines of
// their own, as XScreenSaver writes it.
constexpr std::string_view NEW_LIST_HEAD = "programs:\t\\\n";
constexpr std::string_view ENTRY_INDENT = "  ";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

std::string_view Body(const std::string& line) {
    std::string_view body = line;
    if (body.ends_with('\n')) {
        body.remove_suffix(1);
    }
    return body;
}

// A value goes on over a line break escaped by a backslash; a doubled one is
// a backslash of the value itself.
bool GoesOn(const std::string& line) {
    const std::string_view body = Body(line);
    const std::size_t kept = body.find_last_not_of('\\');
    const std::size_t backslashes =
        kept == std::string_view::npos ? body.size() : body.size() - kept - 1;
    return backslashes % 2 == 1;
}

struct ProgramsSpan {
    std::size_t head = 0; // the programs: line
    std::size_t last = 0; // the line the value ends on
};

// Finds the programs: value, or says why the file cannot be read safely.
std::optional<ProgramsSpan> FindPrograms(const std::vector<std::string>& lines, bool& parsed,
                                         std::string& why) {
    parsed = false;
    std::optional<ProgramsSpan> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find('\0') != std::string::npos) {
            why = "line " + std::to_string(i + 1) + " holds a NUL byte";
            return std::nullopt;
        }
        const std::string_view body = Body(line);
        const std::size_t first = body.find_first_not_of(" \t");
        const bool blank = first == std::string_view::npos;
        std::size_t last = i;
        while (GoesOn(lines[last])) {
            if (++last == lines.size()) {
                why = "the setting on line " + std::to_string(i + 1) +
                      " goes on past the end of the file";
                return std::nullopt;
            }
        }
        if (blank || body[first] == '!' || body[first] == '#') {
            i = last;
            continue;
        }
        const std::size_t colon = body.find(':');
        if (colon == std::string_view::npos) {
            why = "line " + std::to_string(i + 1) + " is neither a setting nor a comment";
            return std::nullopt;
        }
        std::string_view name = body.substr(first, colon - first);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
            name.remove_suffix(1);
        }
        if (name == PROGRAMS) {
            if (found) {
                why = "it has two programs: lists (lines " + std::to_string(found->head + 1) +
                      " and " + std::to_string(i + 1) + ")";
                return std::nullopt;
            }
            found = ProgramsSpan{i, last};
        }
        i = last;
    }
    parsed = true;
    return found;
}

// Whether an entry on the line runs the command: the command as a word of
// its own, so that a hack whose name only starts with it is not taken.
bool Runs(const std::string& line, const std::string& hackCommand) {
    const auto apart = [](char c) {
        return c == ' ' || c == '\t' || c == '"' || c == '\\' || c == '\n';
    };
    for (std::size_t at = line.find(hackCommand); at != std::string::npos;
         at = line.find(hackCommand, at + 1)) {
        const std::size_t end = at + hackCommand.size();
        if ((at == 0 || apart(line[at - 1])) && (end == line.size() || apart(line[end]))) {
            return true;
        }
    }
    return false;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
    }
    return text;
}

} // namespace

ProgramsEdit AddToPrograms(const std::string& file, const std::string& entry,
                           const std::string& hackCommand) {
    ProgramsEdit edit;
    std::vector<std::string> lines = Lines(file);
    const std::optional<ProgramsSpan> span = FindPrograms(lines, edit.parsed, edit.why);
    if (!edit.parsed) {
        return edit;
    }
    const std::string entryLine = std::string(ENTRY_INDENT) + entry + "\n";
    if (!span) {
        edit.text = file;
        if (!edit.text.empty() && !edit.text.ends_with('\n')) {
            edit.text += '\n';
        }
        // The entry goes on into the blank line that ends the list.
        edit.text += std::string(NEW_LIST_HEAD) + entryLine + "\n";
        edit.changed = true;
        return edit;
    }
    for (std::size_t i = span->head; i <= span->last; ++i) {
        if (Runs(lines[i], hackCommand)) {
            edit.text = file;
            return edit;
        }
    }
    std::string& head = lines[span->head];
    if (GoesOn(head)) {
        lines.insert(lines.begin() + static_cast<long>(span->head) + 1, entryLine);
    } else {
        // The whole list on the programs: line: it moves below the entry.
        const std::string_view body = Body(head);
        std::string_view rest = body.substr(body.find(':') + 1);
        rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t")));
        std::string replaced = std::string(NEW_LIST_HEAD) + entryLine;
        replaced += rest.empty() ? "\n" : std::string(ENTRY_INDENT) + std::string(rest) + "\n";
        head = replaced;
    }
    edit.text = Joined(lines);
    edit.changed = true;
    return edit;
}

ProgramsEdit RemoveFromPrograms(const std::string& file, const std::string& hackCommand) {
    ProgramsEdit edit;
    std::vector<std::string> lines = Lines(file);
    const std::optional<ProgramsSpan> span = FindPrograms(lines, edit.parsed, edit.why);
    if (!edit.parsed) {
        return edit;
    }
    edit.text = file;
    if (!span) {
        return edit;
    }
    std::vector<std::string> kept(lines.begin(), lines.begin() + static_cast<long>(span->head) + 1);
    if (Runs(kept.back(), hackCommand)) {
        // An entry on the programs: line itself: the line keeps the name.
        kept.back() = GoesOn(kept.back()) ? std::string(NEW_LIST_HEAD) : "programs:\n";
        edit.changed = true;
    }
    bool lastRemoved = false;
    for (std::size_t i = span->head + 1; i <= span->last; ++i) {
        if (Runs(lines[i], hackCommand)) {
            edit.changed = true;
            lastRemoved = i == span->last;
        } else {
            kept.push_back(lines[i]);
            lastRemoved = false;
        }
    }
    if (!edit.changed) {
        return edit;
    }
    if (lastRemoved) {
        // The line before went on into the removed one: it ends the list now.
        std::string& end = kept.back();
        const bool newline = end.ends_with('\n');
        end = std::string(Body(end).substr(0, Body(end).size() - 1)) + (newline ? "\n" : "");
    }
    kept.insert(kept.end(), lines.begin() + static_cast<long>(span->last) + 1, lines.end());
    edit.text = Joined(kept);
    return edit;
}
