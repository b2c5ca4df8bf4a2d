/*
 * Decides when a frame is due and makes a seed from the clock.
 */
#include "platform/present_policy.h"

#include <sys/time.h>

#include "platform/graphics.h"

namespace plat {

bool present_policy::due(double now, bool force, bool* changed) {
    *changed = false;
    if (!force && now - last_ < interval_) return false;
    *changed = take_dirty();
    return *changed || repaint_;
}

std::uint32_t time_of_day_seed() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<std::uint32_t>(tv.tv_sec) * 1000003u ^ static_cast<std::uint32_t>(tv.tv_usec);
}

}  // namespace plat
