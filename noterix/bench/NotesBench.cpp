// Load and save times of the notes file, next to the floor for the same
// bytes: a plain line-by-line read, and a plain write with fsync. Then the
// search of "Find a note..." among 10 000 notes: opening it (folding every
// note once, and the toolkit's list filled with every title) and each
// keystroke's filtering, next to a plain case-sensitive search of the same
// texts.
//
//   notes-bench [FOLDER]      (default: a new folder in /var/tmp)

#include "notes/NoteIndex.h"
#include "notes/NoteStore.h"
#include "notes/Resources.h"
#include "plat/ErrorStack.h"

#include <QApplication>
#include <QListWidget>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The fastest of several runs: on a shared machine the slower runs measure
// the neighbours, not the code.
double BestMilliseconds(int runs, const std::function<void()>& work) {
    // Each run is timed on its own and the smallest time is kept. Every caller passes 5 or 7 runs,
    // so there is always a minimum to return.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return *std::min_element(times.begin(), times.end());
}

// About 400 bytes of text in a few lines, different for every note.
std::string NoteText(std::mt19937& random) {
    // Twelve words, matching the `% 12` below.
    static const char* words[] = {"milk",   "call",   "meeting", "Tuesday", "remember", "the",
                                  "report", "before", "lunch",   "invoice", "garden",   "paint"};
    // A leading number below 100000 makes most notes start differently.
    std::string text = "Note " + std::to_string(random() % 100000);
    while (text.size() < 400) {
        // About one separator in eight is a CRLF break, so a note spans several lines. The loop
        // stops once 400 bytes are reached, so a text ends up to one word and one separator past
        // that.
        text += (random() % 8 == 0) ? "\r\n" : " ";
        text += words[random() % 12];
    }
    return text;
}

void Fill(NoteStore& store, const std::vector<std::string>& texts) {
    // Spread over years, as a real collection of notes is.
    std::int32_t stamp = 1000000000;
    for (const std::string& text : texts) {
        auto* note = new Note;
        note->SetText(plat::String(text.c_str()));
        note->SetCreated(plat::Time(stamp));
        note->SetModified(plat::Time(stamp + 86399));
        note->SetAccessed(plat::Time(stamp + 99999));
        stamp += 7919;
        // The guid is asked for before the note is added. The local copy is not used afterwards.
        plat::Guid guid;
        note->GetGuid(guid);
        store.Add(note);
    }
}

// One printed table line. The floors are the plain read and plain write of the bytes the save
// produced, and `goal` is text printed as it stands.
struct Row {
    std::string name;
    double load, save, readFloor, writeFloor;
    std::string goal;
};

Row Measure(const std::string& name, const std::vector<std::string>& texts,
            const std::string& folder, const std::string& goal) {
    // Every case uses the same file name, so each Measure overwrites the file of the case before
    // it.
    const std::string path = folder + "/Noterix.notes";
    const plat::FileSpec notesFile{plat::String(path.c_str())};
    // The 10000 and 40000 note rows get 7 runs; the two single-note rows get 5.
    const int runs = texts.size() > 1000 ? 7 : 5;
    NoteStore source;
    Fill(source, texts);
    // Aggregate order: name, load, save, readFloor, writeFloor, goal.
    Row row{name, 0, 0, 0, 0, goal};
    row.save = BestMilliseconds(runs, [&] {
        // The save comes first so that the load below has a file to read. A failed save prints the
        // top of the error stack and ends the program.
        if (!source.SaveToFile(notesFile, false)) {
            std::fprintf(stderr, "save failed: %s\n",
                         plat::ErrorStateStack::Get().Top().message.c_str());
            std::exit(1);
        }
    });
    // Only the load is timed; freeing the notes afterwards is not.
    std::vector<std::unique_ptr<NoteStore>> loaded;
    // Each run loads into a fresh store kept in `loaded`, so no earlier store is freed inside a
    // timed run. A count that differs from the texts written counts as a failure.
    row.load = BestMilliseconds(runs, [&] {
        loaded.push_back(std::make_unique<NoteStore>());
        if (!loaded.back()->LoadFromFile(notesFile) || loaded.back()->Count() != texts.size()) {
            std::fprintf(stderr, "load failed\n");
            std::exit(1);
        }
    });
    // All loaded stores are freed here, outside any timing.
    loaded.clear();
    std::string bytes;
    {
        // The saved file is read once, untimed, so the write floor writes exactly the bytes the
        // last save produced.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The read floor only splits the file into lines and adds up their lengths. A total of zero
    // ends the program.
    row.readFloor = BestMilliseconds(runs, [&] {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::size_t total = 0;
        while (std::getline(in, line)) {
            total += line.size();
        }
        if (total == 0) {
            std::exit(1);
        }
    });
    // The write floor uses its own file. O_TRUNC empties it on each run, and fsync makes each run
    // wait until the bytes are written out.
    const std::string floorPath = folder + "/floor";
    row.writeFloor = BestMilliseconds(runs, [&] {
        const int fd = ::open(floorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A failed open, a short write or a failed fsync ends the program with status 1.
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0) {
            std::exit(1);
        }
        ::close(fd);
    });
    return row;
}

// `open` builds the index, `openFloor` copies the texts as they are, and `fill` puts every title
// into the list widget.
struct SearchFigures {
    double open = 0, openFloor = 0, fill = 0;
    // The slowest keystroke of the word: the filtering and the list filled
    // again; the floor only searches.
    double keystroke = 0, keystrokeFloor = 0;
};

// "Find a note..." on 10 000 notes, typed a letter at a time.
SearchFigures MeasureSearch(const std::vector<std::string>& texts) {
    constexpr int runs = 5;
    // The word list only has "Tuesday", so the lowercase word is found only if the index matches
    // across case. A search that finds nothing ends the program.
    const char* typed = "remember tuesday";
    NoteStore store;
    Fill(store, texts);
    SearchFigures figures;
    std::unique_ptr<NoteIndex> index;
    // Assigning replaces the previous index, so from the second run on the time also includes
    // freeing the old one.
    figures.open = BestMilliseconds(runs, [&] { index = std::make_unique<NoteIndex>(store); });
    // The floor holds the texts as they are, without folding them.
    std::vector<std::string> plain;
    figures.openFloor = BestMilliseconds(runs, [&] {
        plain.clear();
        Note* note = nullptr;
        // GetAt returning false ends the loop after the last note.
        for (std::size_t i = 0; store.GetAt(i, note); ++i) {
            plain.emplace_back(note->PeekText().c_str());
        }
    });
    // The titles are converted once, untimed, so `fill` measures only clearing and filling the
    // widget.
    QStringList titles;
    for (std::size_t i = 0; i < index->Count(); ++i) {
        titles.append(QString::fromUtf8(index->Title(i).c_str()));
    }
    QListWidget list;
    list.setUniformItemSizes(true);
    figures.fill = BestMilliseconds(runs, [&] {
        list.clear();
        list.addItems(titles);
    });
    const std::string word = typed;
    // Each prefix of "remember tuesday", from one letter to all sixteen, counts as one keystroke.
    for (std::size_t length = 1; length <= word.size(); ++length) {
        const std::string search = word.substr(0, length);
        // Each run types the word from its first letter, as a person does;
        // only this letter's filtering and the list's refilling are timed.
        double best = -1;
        for (int run = 0; run < runs; ++run) {
            // The earlier prefixes are searched untimed, starting from the empty search. For a
            // length of 3 the calls are "", "r", "re", and only "rem" is timed.
            index->Find(plat::String(""));
            for (std::size_t before = 1; before < length; ++before) {
                index->Find(plat::String(word.substr(0, before).c_str()));
            }
            const auto start = Clock::now();
            // `hits` refers to the index's result and is used before the next Find call.
            const std::vector<std::size_t>& hits = index->Find(plat::String(search.c_str()));
            QStringList shown;
            shown.reserve(static_cast<qsizetype>(hits.size()));
            for (const std::size_t hit : hits) {
                shown.append(QString::fromUtf8(index->Title(hit).c_str()));
            }
            list.clear();
            list.addItems(shown);
            const std::size_t found = hits.size();
            const double took =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (found == 0) {
                std::fprintf(stderr, "the search for '%s' found nothing\n", search.c_str());
                std::exit(1);
            }
            // `best` starts at -1 as "no run yet" and then keeps the fastest run for this letter.
            best = best < 0 ? took : std::min(best, took);
        }
        // The figure kept is the slowest letter's best time.
        figures.keystroke = std::max(figures.keystroke, best);
        // The floor is a case-sensitive substring search over the unfolded texts. It is also the
        // slowest letter's best time.
        figures.keystrokeFloor = std::max(figures.keystrokeFloor, BestMilliseconds(runs, [&] {
                                              std::size_t found = 0;
                                              for (const std::string& text : plain) {
                                                  found += text.find(search) != std::string::npos;
                                              }
                                              if (found > plain.size()) {
                                                  std::exit(1);
                                              }
                                          }));
    }
    return figures;
}

constexpr const char* usage =
    "usage: notes-bench [FOLDER]\n"
    "Times loading and saving notes files in FOLDER (default: a new folder in\n"
    "/var/tmp, removed afterwards), beside a plain read and a plain write of\n"
    "the same bytes.\n";
// A bad argument exits with 2; failing to create the folder exits with 1.
constexpr int usageErrorStatus = 2;

} // namespace

int main(int argc, char** argv) {
    // A name that starts with '-' is an option, never a folder to write into.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::printf("notes-bench %s\n", NOTERIX_VERSION);
            return 0;
        }
        // Anything starting with '-' other than the two options is rejected, and so is any second
        // argument.
        if (argument.starts_with('-') || i > 1) {
            std::fprintf(stderr, "notes-bench: unknown argument '%s'\n%s", argument.c_str(), usage);
            return usageErrorStatus;
        }
    }
    InstallNoterixResources();
    // The list is measured as the toolkit fills it, with no screen needed.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt is shown only the program name, so the folder argument never reaches it. The count and
    // array live until main returns, outlasting `qt`.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication qt(qtArgc, qtArgv);
    std::string folder;
    if (argc > 1) {
        folder = argv[1];
    } else {
        // mkdtemp replaces the XXXXXX in place inside the string's own buffer, which is writable.
        std::string pattern = "/var/tmp/notes-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            return 1;
        }
        folder = pattern;
    }

    // The fixed seed gives the same texts on every run.
    std::mt19937 random(42);
    std::vector<std::string> ten, forty;
    for (int i = 0; i < 40000; ++i) {
        forty.push_back(NoteText(random));
    }
    // The 10000 row uses the first quarter of the 40000 notes, so the two rows differ only in
    // count.
    ten.assign(forty.begin(), forty.begin() + 10000);
    std::string bigNote;
    // At least 8 MiB (8 388 608 bytes) of note texts joined by CRLF. The single-line case is
    // exactly that many bytes with no line break at all.
    while (bigNote.size() < 8u * 1024 * 1024) {
        bigNote += NoteText(random) + "\r\n";
    }
    const std::string bigLine(8u * 1024 * 1024, 'w');

    std::vector<Row> rows;
    rows.push_back(Measure("10000 notes of ~400 B", ten, folder, "load <= 150, save <= 250"));
    rows.push_back(Measure("40000 notes of ~400 B", forty, folder, "<= 4.5x the 10000 row"));
    rows.push_back(Measure("one 8 MiB note", {bigNote}, folder, "linear"));
    rows.push_back(Measure("one 8 MiB single line", {bigLine}, folder, "linear"));

    std::printf("%-24s %10s %10s %12s %12s %9s %9s  %s\n", "case", "load ms", "save ms",
                "floor rd ms", "floor wr ms", "load x", "save x", "goal");
    for (const Row& r : rows) {
        std::printf("%-24s %10.1f %10.1f %12.1f %12.1f %9.2f %9.2f  %s\n", r.name.c_str(), r.load,
                    r.save, r.readFloor, r.writeFloor, r.load / r.readFloor, r.save / r.writeFloor,
                    r.goal.c_str());
    }
    // Four times as many notes may take at most 4.5 times as long.
    const double loadRatio = rows[1].load / rows[0].load;
    const double saveRatio = rows[1].save / rows[0].save;
    std::printf("\n40000 / 10000: load %.2fx, save %.2fx (goal <= 4.5x)\n", loadRatio, saveRatio);
    // Only the 10000 row's limits and the two ratios decide this. The 8 MiB rows' "linear" goal is
    // printed but not checked.
    const bool met =
        rows[0].load <= 150 && rows[0].save <= 250 && loadRatio <= 4.5 && saveRatio <= 4.5;
    const SearchFigures search = MeasureSearch(ten);
    constexpr double openGoal = 100, keystrokeGoal = 30;
    std::printf("\n%-36s %10s %10s %9s  %s\n", "Find a note, 10000 notes", "ms", "floor ms", "x",
                "goal");
    std::printf("%-36s %10.1f %10.1f %9.2f  %s\n", "open: fold every note", search.open,
                search.openFloor, search.open / search.openFloor, "");
    std::printf("%-36s %10.1f %10s %9s  %s\n", "open: the list filled", search.fill, "", "", "");
    std::printf("%-36s %10.1f %10s %9s  <= %.0f\n", "open: both", search.open + search.fill, "", "",
                openGoal);
    std::printf("%-36s %10.2f %10.2f %9.2f  <= %.0f\n", "slowest keystroke of 'remember tuesday'",
                search.keystroke, search.keystrokeFloor, search.keystroke / search.keystrokeFloor,
                keystrokeGoal);
    const bool searchMet =
        search.open + search.fill <= openGoal && search.keystroke <= keystrokeGoal;
    std::printf("goals %s\n", met && searchMet ? "met" : "NOT met");
    // Only a folder this program created is removed. A folder given on the command line keeps
    // Noterix.notes and floor.
    if (argc <= 1) {
        std::filesystem::remove_all(folder);
    }
    // The status is 0 whether or not the goals were met; the outcome is only printed.
    return 0;
}
