// The program, or any part of it, run in process as a whole scripted run.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/headless/headless.h"
#include "support/script.h"

namespace test_support {

// Runs `program` on the scripted backend with the tokens as its keys, as the runner
// would, and returns the run's status: the program's own through plat::exit, or 0
// when the script is used up while it asks for a key.
inline int run_program(const std::vector<std::string>& tokens, const std::function<int()>& program,
                       plat::headless::options opts = {}) {
    opts.throw_at_end = true;
    plat::headless::start(opts, steps(tokens));
    try {
        plat::exit(program());
    } catch (const plat::headless::run_ended& e) {
        return e.status;
    }
}

}  // namespace test_support
