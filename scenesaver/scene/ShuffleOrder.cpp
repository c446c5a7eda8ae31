#include "scene/ShuffleOrder.h"

#include <algorithm>
#include <sstream>
#include <utility>

void CShuffleOrder::Reshuffle(const Random& random) {
    const std::optional<std::uint32_t> last =
        order.size() == count && count > 0 ? std::optional(order.back()) : std::nullopt;
    order.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        order[i] = i;
    }
    // Fisher and Yates: every order equally likely.
    for (std::uint32_t i = count; i > 1; --i) {
        std::swap(order[i - 1], order[random(i)]);
    }
    // No picture twice in a row across the seam of two orders.
    if (last && count > 1 && order.front() == *last) {
        std::swap(order.front(), order[1 + random(count - 1)]);
    }
    next = 0;
}

std::uint32_t CShuffleOrder::Next(const Random& random) {
    if (count == 0) {
        return 0;
    }
    if (order.size() != count || next >= count) {
        Reshuffle(random);
    }
    return order[next++];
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
