#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// The shuffled order of a folder whose photos come and go: each draw is a
// photo not shown yet in this round, drawn at random from those the folder
// holds now, so a photo added half way through a round still comes in it and
// one taken away is simply never drawn. A round ends when every photo the
// whole walk found has been shown. The same photo never comes twice running
// while another can. The round is kept between runs as text: a hash of each
// photo's path shown in it.
class CFolderShuffle {
public:
    // Draws a number below the bound.
    using Random = std::function<std::uint32_t(std::uint32_t bound)>;

    // The photo to show next among the paths, or none when every one has
    // been shown in this round. A complete walk then starts a new round;
    // an unfinished one may still find photos for this round. A photo busy
    // says is on another screen comes only when every other that may is too.
    using Busy = std::function<bool(const std::string& path)>;
    std::optional<std::string> Draw(const std::vector<std::string>& paths, bool walkComplete,
                                    const Random& random, const Busy& busy = {});
    // The photo is on the screen: it counts as shown in this round.
    void Shown(const std::string& path);

    std::string Save() const;
    // Text that is not a saved round is ignored: a new round starts.
    void Restore(const std::string& text);

    std::size_t ShownCount() const { return shown.size(); }

private:
    std::unordered_set<std::uint64_t> shown;
    std::optional<std::uint64_t> last; // the photo shown last, in any round
};

// The hash a photo's path is kept under.
std::uint64_t PhotoPathHash(const std::string& path);
