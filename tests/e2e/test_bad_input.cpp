// Whatever the parameter editor accepts, F3 and F4 either run or refuse with their
// message; nothing crashes, nothing is drawn outside the screen, the parameters stay
// as typed (F3 may only adapt Tu, to another positive value), and the program gets
// back to the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphs/graph_menu.h"
#include "physics/parameter_set.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "shell/zefra_main.h"
#include "simulation/simulation.h"
#include "support/headless_run.h"
#include "support/main_screen.h"
#include "support/program.h"
#include "support/script.h"
#include "ui/main_windows.h"

using namespace zefra;

namespace {

using plat::headless::script_step;

struct command_run {
    bool ended_by_script = false;   // the command still wanted keys when the script ran out
    bool graph_drawn = false;
};

// One F3 or F4 on the main screen's two windows, as main runs it.
command_run run_command(parameter_set& p, bool graphs_command, const char* graph_key) {
    using test_support::steps;
    main_windows w = test_support::start_main_screen(
        graphs_command ? steps({graph_key, "Space"}) : steps({"Space", "wait:0.5", "Esc", "Space"}),
        true, 37);
    const scene_layout L;
    command_run r;
    try {
        if (graphs_command)
            r.graph_drawn = graphs(run_state_of(p), w);
        else
            if (const std::optional<float> Tu = simulation(run_state_of(p), L, w.simul.get(), w.data.get()).Tunit)
                p.Tunit = *Tu;
    } catch (const plat::headless::run_ended&) {
        r.ended_by_script = true;
    }
    return r;
}

bool same_float(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct parameter_ref {
    const char* name;
    float parameter_set::*member;
};
const parameter_ref parameters[] = {
    {"k1", &parameter_set::k1},     {"k2", &parameter_set::k2},
    {"m", &parameter_set::m},       {"X0s", &parameter_set::Dl0s},
    {"X0p", &parameter_set::Dl0p},  {"Xu", &parameter_set::Xunit},
    {"Vu", &parameter_set::Vunit},  {"Tu", &parameter_set::Tunit},
    {"mu", &parameter_set::mu},
};
const float values[] = {0.0f,     -0.0f,    -1.0f,   1e30f,       -1e30f,  1e-30f, -1e-30f,
                        FLT_MAX,  -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 1e17f,  -7.5f,  1e-16f};

class BadInput : public ::testing::TestWithParam<parameter_ref> {};

}  // namespace

TEST_P(BadInput, EveryCommandRunsOrRefuses) {
    const parameter_ref ref = GetParam();
    for (float v : values) {
        SCOPED_TRACE(std::string(ref.name) + " = " + std::to_string(v));
        struct which {
            bool graphs;
            const char* key;
        };
        for (which w : {which{false, ""}, which{true, "1"}, which{true, "2"}, which{true, "3"},
                        which{true, "4"}}) {
            parameter_set p;
            p.*ref.member = v;
            const parameter_set typed = p;
            command_run r = run_command(p, w.graphs, w.key);
            // F3 ends on Esc and the warning's key; F4 on its closing key or at the
            // refusal's key: neither may still be waiting for keys.
            EXPECT_FALSE(r.ended_by_script) << (w.graphs ? w.key : "F3");
            for (const parameter_ref& other : parameters) {
                if (other.member == &parameter_set::Tunit && !w.graphs) continue;
                EXPECT_TRUE(same_float(p.*other.member, typed.*other.member)) << other.name;
            }
            if (!w.graphs && !same_float(p.Tunit, typed.Tunit)) {
                EXPECT_TRUE(std::isfinite(p.Tunit)) << p.Tunit;
                EXPECT_GT(p.Tunit, 0.0f);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Parameters, BadInput, ::testing::ValuesIn(parameters),
                         [](const auto& info) { return std::string(info.param.name); });

// The same through the keyboard: values typed in F2 (also texts that are no number),
// then F3 and two graphs, then F2 again to read the line back, then Esc s.
TEST(BadInputTyped, TypedValuesSurviveTheCommands) {
    using namespace test_support;
    struct line {
        const char* name;
        float parameter_set::*member;
        int downs;   // cursor-down presses from line 1
    };
    const line lines[] = {{"k1", &parameter_set::k1, 0},    {"k2", &parameter_set::k2, 1},
                          {"m", &parameter_set::m, 2},      {"X0s", &parameter_set::Dl0s, 3},
                          {"X0p", &parameter_set::Dl0p, 4}, {"Xu", &parameter_set::Xunit, 5},
                          {"Vu", &parameter_set::Vunit, 6}, {"Tu", &parameter_set::Tunit, 7},
                          {"mu", &parameter_set::mu, 8}};
    const char* const typed[] = {"--5", "99999999999999999", ".0000000000000001", "0", "-3"};
    const std::string dir = temp_folder("typed");
    for (const line& l : lines) {
        for (const char* text : typed) {
            SCOPED_TRACE(std::string(l.name) + " <- " + text);
            parameter_set defaults;
            float expected = defaults.*l.member;
            double d;
            if (std::sscanf(text, "%lf", &d) == 1) expected = static_cast<float>(d);

            std::vector<std::string> tokens = {"Space", "F2"};
            for (int i = 0; i < l.downs; ++i) tokens.push_back("Down");
            tokens.insert(tokens.end(), {"Enter", std::string("text:") + text, "Enter", "Esc",
                                         "F3", "Space", "wait:0.3", "Esc", "Space",
                                         "F4", "1", "Space", "F4", "4", "Space", "F2", "Esc",
                                         "Esc", "s"});
            run_result r = run_headless(ZEFRA_HEADLESS, dir, tokens);
            EXPECT_EQ(r.status, 0);
            ASSERT_FALSE(r.log.empty());
            EXPECT_NE(r.log.back().find(" exit 0"), std::string::npos);
            // The last time the line was written is the second F2's listing.
            const std::string row = " text 30 " + std::to_string(15 + l.downs) + " ";
            std::string last;
            for (const std::string& s : r.log)
                if (s.find(row) != std::string::npos) last = s;
            // Six decimals, of the value or of its exponent form when the value is
            // too wide for the line ("1.000000e+17").
            const std::size_t at = last.find("= ");
            ASSERT_NE(at, std::string::npos) << last;
            const double shown = std::strtod(last.c_str() + at + 2, nullptr);
            const double want = static_cast<double>(expected);
            if (l.member != &parameter_set::Tunit) {
                EXPECT_LE(std::fabs(shown - want), 5e-7 * std::max(1.0, std::fabs(want))) << last;
                EXPECT_NE(last.find(" ["), std::string::npos) << last;
            }
        }
    }
}

// A run that ends inside a command, as the runner's end of script or the fuzzer ends
// it, unwinds through everything the program holds: every window, the dialog's saved
// screen, the moving drawings, the warning's saved area, the orbits of graph 4. (The
// leak checker of the sanitizer build looks at what is left.)
TEST(BadInputEnds, ScriptEndingInsideACommandFreesWhatItHolds) {
    struct end_case {
        const char* where;
        std::vector<std::string> tokens;
        unsigned frame_ms;
    };
    const end_case cases[] = {
        {"exit question", {"Space", "Esc"}, 20},
        {"parameter dialog", {"Space", "F2", "Down"}, 20},
        {"number field", {"Space", "F2", "Enter", "1"}, 20},
        {"scene before the start key", {"Space", "F3"}, 20},
        {"animation", {"Space", "F3", "Space", "wait:1"}, 20},
        {"time scale warning", {"Space", "F3", "Space", "wait:3", "Esc"}, 200},
        {"refusal", {"Space", "F2", "Enter", "0", "Enter", "Esc", "F4"}, 20},
        {"graph menu", {"Space", "F4"}, 20},
        {"graph 4 at its closing key", {"Space", "F4", "4"}, 20},
        {"graph window after the graph", {"Space", "F4", "1", "Space", "F4", "3"}, 20},
    };
    for (const end_case& c : cases) {
        SCOPED_TRACE(c.where);
        plat::headless::options o;
        o.frame_ms = c.frame_ms;
        EXPECT_EQ(test_support::run_program(c.tokens, zefra_main, o), 0);
        const std::string& last = plat::headless::log_lines().back();
        EXPECT_EQ(last.substr(last.find(' ') + 1), "exit 0");
    }
}
