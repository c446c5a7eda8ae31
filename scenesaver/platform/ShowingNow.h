#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

// What every saver showing one set of photos has on its screen now, so that
// savers on several monitors (one process with a window on each, or one
// process per monitor as a daemon starts them) never show the same photo at
// once. Each holder (this object) names its photos in a small file of the
// user's runtime folder, one line a holder, read and written under the
// file's lock; a holder whose process is gone counts no more.
class CShowingNow {
public:
    // key names the set of photos: letters, digits and '-'; the file is in
    // the folder (made if need be, ours alone).
    explicit CShowingNow(const std::string& key, const std::string& folder = Folder());
    ~CShowingNow();
    CShowingNow(const CShowingNow&) = delete;
    CShowingNow& operator=(const CShowingNow&) = delete;

    // Under the file's lock: choose is given what the other holders show
    // (photo ids: no spaces) and returns what this holder shows from now on.
    // Without a runtime folder choose is given nothing, as for a saver alone.
    using Choose = std::function<std::vector<std::string>(const std::set<std::string>& elsewhere)>;
    void Update(const Choose& choose);

    // The file's folder: $XDG_RUNTIME_DIR/SceneSaver, else one of our own in
    // the temporary folder.
    static std::string Folder();

private:
    std::string m_path;
    std::string m_holder; // "PID.SERIAL"
};

// The lines of a showing file (at most the first LARGEST bytes are read):
// each "HOLDER ID ID ...", a HOLDER being "PID.SERIAL"; a line of another
// shape is dropped.
struct ShowingLine {
    long pid = 0;
    std::string holder;
    std::vector<std::string> ids;
};
std::vector<ShowingLine> ParseShowing(const std::string& text);
std::string FormatShowing(const std::vector<ShowingLine>& lines);
