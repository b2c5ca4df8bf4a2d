// The backend in use, and the one that answers before any is installed: nothing to
// show, no keys (Esc to whatever insists), a clock that runs, silence.
#include "platform/backend.h"

#include <chrono>
#include <thread>

#include "platform/keys.h"

namespace plat {
namespace {

using steady = std::chrono::steady_clock;
const steady::time_point null_start = steady::now();

std::uint64_t null_now_ms() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(steady::now() - null_start).count());
}

void null_wait(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

constexpr backend_ops null_backend = [] {
    backend_ops t{};
    t.open = [](std::string* error) {
        if (error) *error = "no backend installed";
        return false;
    };
    t.close = [] {};
    t.key_waiting = [] { return false; };
    t.read_key = [] { return key::esc; };
    t.wait = null_wait;
    t.wait_for_key = [](unsigned ms) {
        null_wait(ms);
        return false;
    };
    t.now_ms = null_now_ms;
    t.tone = [](unsigned) {};
    t.random_seed = [] { return std::uint32_t{1}; };
    return t;
}();

const backend_ops* current = &null_backend;

}  // namespace

void install_backend(const backend_ops* ops) { current = ops != nullptr ? ops : &null_backend; }

const backend_ops& backend() { return *current; }

}  // namespace plat
