#pragma once

#include "plat/Timers.h"

#include <cstdint>
#include <map>
#include <vector>

// The system timers, firing only when a test says so. Installed for its
// lifetime.
class FakeTimers : public plat::TimerImp {
public:
    FakeTimers() { plat::Timers::Install(this); }
    ~FakeTimers() override { plat::Timers::Install(nullptr); }
    FakeTimers(const FakeTimers&) = delete;
    FakeTimers& operator=(const FakeTimers&) = delete;

    std::uint32_t Start(std::uint32_t milliseconds) override {
        running_[++lastId_] = milliseconds;
        return lastId_;
    }
    void Stop(std::uint32_t id) override { running_.erase(id); }

    bool Running() const { return !running_.empty(); }
    // The intervals of the running timers, in the order they were started.
    std::vector<std::uint32_t> Intervals() const {
        std::vector<std::uint32_t> intervals;
        for (const auto& [id, milliseconds] : running_) {
            intervals.push_back(milliseconds);
        }
        return intervals;
    }
    // Every timer running now fires once, as after a long enough wait.
    void Elapse() {
        std::vector<std::uint32_t> due;
        for (const auto& [id, milliseconds] : running_) {
            due.push_back(id);
        }
        for (const std::uint32_t id : due) {
            plat::Timers::Dispatch(id);
        }
    }

private:
    std::map<std::uint32_t, std::uint32_t> running_;
    std::uint32_t lastId_ = 0;
};
