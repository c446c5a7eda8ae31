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
    // The same, passing over the pictures busy says are on another screen:
    // the first of the order's rest that is not comes next, and the one in
    // its place moves to where it was. When every one left is busy a new
    // order starts early (the busy ones count in it once shown); when every
    // picture is, the next comes as it is.
    std::uint32_t Next(const Random& random, const std::function<bool(std::uint32_t)>& busy);
    // The picture, drawn by another order, is shown: it counts as shown in
    // this order too, and comes no more in it.
    void MarkShown(std::uint32_t index);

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
