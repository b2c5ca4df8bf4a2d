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

const backend_ops null_backend = {
    [](std::string* error) {
        if (error) *error = "no backend installed";
        return false;
    },
    [] {},
    [] { return false; },
    [] { return key::esc; },
    null_wait,
    [](unsigned ms) {
        null_wait(ms);
        return false;
    },
    null_now_ms,
    [](unsigned) {},
    [] { return std::uint32_t{1}; },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

const backend_ops* current = &null_backend;

}  // namespace

void install_backend(const backend_ops* ops) { current = ops != nullptr ? ops : &null_backend; }

const backend_ops& backend() { return *current; }

}  // namespace plat
