#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The order a set of pictures is shown in when shuffled: every picture once
// in a random order, then a new order, whose first quarter holds none of
// the last quarter shown (and never starts with the one shown last). The place is kept between runs
// as a short text, so that a saver started again goes on where it stopped instead of showing the
// first pictures of a new order again.
class CShuffleOrder {
public:
    // Draws a number below the bound.
    using Random = std::function<std::uint32_t(std::uint32_t bound)>;

    explicit CShuffleOrder(std::uint32_t count) : count(count) {}

    // The next picture's index, below the count.
    std::uint32_t Next(const Random& random);

    // The state as text ("count next i0 i1 ..."), and the state read back;
    // text for another count, or that is no order of all the pictures, is
    // ignored and the next draw starts a new order.
    std::string Save() const;
    void Restore(const std::string& text);

    const std::vector<std::uint32_t>& Order() const { return order; }
    std::uint32_t Position() const { return next; }

private:
    void Reshuffle(const Random& random);
    std::uint32_t GuardedPlaces() const;

    std::uint32_t count;
    std::vector<std::uint32_t> order;
    std::uint32_t next = 0;
};
