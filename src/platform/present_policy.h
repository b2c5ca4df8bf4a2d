// When a display shows the screen, the same for every backend that has one: only
// when the picture changed (or the device lost it), and, unless forced, at most once
// per refresh of the display. Times are the backend's own milliseconds.
#pragma once

#include <cstdint>

namespace plat {

class present_policy {
public:
    // interval_ms: one refresh of the display; last_ms: when the last picture was
    // shown (far in the past: the first one is not held back).
    explicit present_policy(double interval_ms, double last_ms = 0)
        : interval_(interval_ms), last_(last_ms) {}

    void set_interval(double ms) { interval_ = ms; }
    double interval() const { return interval_; }
    double last_shown() const { return last_; }
    // A new device: nothing shown yet on it, since last_ms.
    void restart(double last_ms) {
        last_ = last_ms;
        repaint_ = false;
    }

    // The device lost its picture (exposed, resized): it is shown again even unchanged.
    void picture_lost() { repaint_ = true; }
    bool picture_lost_pending() const { return repaint_; }

    // Whether to show the screen at now. Too soon since the last picture (unless
    // forced): no, and the dirty flag stays for the next time. Otherwise the flag is
    // taken into *changed (the new picture is to be converted) and the answer is
    // whether there is anything to show. After showing, call shown(now).
    bool due(double now, bool force, bool* changed);
    void shown(double now) {
        last_ = now;
        repaint_ = false;
    }

private:
    double interval_;
    double last_;
    bool repaint_ = false;
};

// The seed of randomize() where nothing gives one: the time of day, microseconds
// mixed in, so that two runs a second apart differ.
std::uint32_t time_of_day_seed();

}  // namespace plat
