/*
 * Guid keeps 16 bytes and asks the installed generator, or the system's, for fresh ones.
 */
#include "plat/Guid.h"

#include <algorithm>

namespace plat {

namespace {
GuidImp* installed = nullptr;
} // namespace

bool Guid::IsSet() const {
    return std::any_of(bytes_.begin(), bytes_.end(), [](std::uint8_t b) { return b != 0; });
}

bool Guid::Create() {
    // Generated into a local, so a failure keeps the old value.
    std::array<std::uint8_t, 16> fresh{};
    if (!GuidImp::Get().Generate(fresh)) {
        return false;
    }
    bytes_ = fresh;
    return true;
}

GuidImp& GuidImp::Get() {
    return installed ? *installed : System();
}

void GuidImp::Install(GuidImp* generator) {
    installed = generator;
}

} // namespace plat
