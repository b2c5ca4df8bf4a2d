// Script steps for in-process runs: keys by code, typed text, snapshots, and runner
// tokens turned into steps the way zefra-headless reads them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace test_support {

using plat::headless::script_step;
using steps_t = std::vector<script_step>;

inline script_step key(int code) {
    script_step s{};
    s.kind = script_step::key;
    s.code = code;
    return s;
}

// An extended key: key::extended, then `code`.
inline script_step ext(int code) { return key(script_step::extended + code); }

inline script_step snap(const std::string& file) {
    script_step s{};
    s.kind = script_step::snap;
    s.file = file;
    return s;
}

// Each character of text as its key.
inline steps_t typed(const std::string& text) {
    steps_t v;
    for (char c : text) v.push_back(key(static_cast<unsigned char>(c)));
    return v;
}

inline steps_t operator+(steps_t a, const steps_t& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runner tokens ("F3", "Space", "text:1.5", "wait:2", "snap:x.png") as steps; a token
// the runner would refuse fails the test.
inline steps_t steps(const std::vector<std::string>& tokens) {
    steps_t out;
    for (const std::string& t : tokens) EXPECT_TRUE(plat::headless::parse_token(t, &out)) << t;
    return out;
}

}  // namespace test_support
