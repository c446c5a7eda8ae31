#include "scene/ShuffleOrder.h"

#include <algorithm>
#include <sstream>
#include <utility>

// How many places at the start of a new order are kept from the pictures
// shown last: a quarter of them, and at least the very last.
std::uint32_t CShuffleOrder::GuardedPlaces() const {
    return count > 1 ? std::max<std::uint32_t>(1, count / 4) : 0;
}

void CShuffleOrder::Reshuffle(const Random& random) {
    const std::uint32_t guarded = GuardedPlaces();
    // The last quarter of the order that ends, when there is one.
    std::vector<bool> recent(count, false);
    if (order.size() == count) {
        for (std::uint32_t i = count - guarded; i < count; ++i) {
            recent[order[i]] = true;
        }
    }
    order.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        order[i] = i;
    }
    // Fisher and Yates: every order equally likely.
    for (std::uint32_t i = count; i > 1; --i) {
        std::swap(order[i - 1], order[random(i)]);
    }
    // No picture of the last quarter of the order that ends comes in the
    // first quarter of the next: each there trades places with one drawn
    // from the rest that is not recent, of which there are always enough.
    for (std::uint32_t i = 0; i < guarded; ++i) {
        if (!recent[order[i]]) {
            continue;
        }
        std::vector<std::uint32_t> free;
        for (std::uint32_t j = guarded; j < count; ++j) {
            if (!recent[order[j]]) {
                free.push_back(j);
            }
        }
        std::swap(order[i], order[free[random(static_cast<std::uint32_t>(free.size()))]]);
    }
    next = 0;
}

std::uint32_t CShuffleOrder::Next(const Random& random) {
    return Next(random, [](std::uint32_t) { return false; });
}

std::uint32_t CShuffleOrder::Next(const Random& random,
                                  const std::function<bool(std::uint32_t)>& busy) {
    if (count == 0) {
        return 0;
    }
    if (order.size() != count || next >= count) {
        Reshuffle(random);
    }
    const auto isFree = [&busy](std::uint32_t index) { return !busy(index); };
    auto free = std::find_if(order.begin() + next, order.end(), isFree);
    if (free == order.end() && next > 0 && std::any_of(order.begin(), order.end(), isFree)) {
        Reshuffle(random);
        free = std::find_if(order.begin(), order.end(), isFree);
    }
    if (free != order.end()) {
        std::iter_swap(order.begin() + next, free);
    }
    return order[next++];
}

void CShuffleOrder::MarkShown(std::uint32_t index) {
    if (order.size() != count) {
        return;
    }
    const auto at = std::find(order.begin() + next, order.end(), index);
    if (at != order.end()) {
        std::iter_swap(order.begin() + next, at);
        ++next;
    }
}

std::string CShuffleOrder::Save() const {
    std::ostringstream text;
    text << count << ' ' << next;
    for (std::uint32_t index : order) {
        text << ' ' << index;
    }
    return text.str();
}

void CShuffleOrder::Restore(const std::string& text) {
    std::istringstream in(text);
    std::uint64_t storedCount = 0;
    std::uint64_t storedNext = 0;
    if (!(in >> storedCount >> storedNext) || storedCount != count || storedNext > count) {
        return;
    }
    std::vector<std::uint32_t> read;
    std::vector<bool> seen(count, false);
    std::uint64_t index = 0;
    while (read.size() < count && in >> index) {
        if (index >= count || seen[index]) {
            return;
        }
        seen[index] = true;
        read.push_back(static_cast<std::uint32_t>(index));
    }
    if (read.size() != count) {
        return;
    }
    order = std::move(read);
    next = static_cast<std::uint32_t>(storedNext);
}
