// libFuzzer harness: the runner's --script text and its tokens, no program run.
// The input is the text of a script file:
//   - next_script_token splits it into tokens that lie inside the text, hold no
//     white space and come in order; script_tokens finds the same ones;
//   - each token compiles (or is refused with a reason, adding nothing), and every
//     step it compiled to reads back from the compiled bytes: the steps end exactly
//     at the script's end and come out again unchanged when compiled a second time;
//   - the input is also read as raw steps (any key code, any wait, any file name)
//     added straight to a compiled script, each of which must read back as it went in.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/quoted.h"

namespace {

using plat::headless::compiled_script;
using plat::headless::script_step;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_script: %s\n", what);
        std::abort();
    }
}

bool same_step(const script_step& a, const script_step& b) {
    return a.kind == b.kind && a.code == b.code && a.seconds == b.seconds && a.file == b.file;
}

// The steps of a compiled script, walked from offset 0: each one's end lies past its
// start and within the bytes, the last one's end is the end.
std::vector<script_step> steps_of(const compiled_script& s, std::size_t from = 0) {
    std::vector<script_step> out;
    std::size_t at = from;
    while (at < s.size()) {
        const std::size_t next = s.after(at);
        check(next > at && next <= s.size(), "a step ends outside the compiled script");
        out.push_back(s.step(at));
        at = next;
    }
    check(at == s.size(), "the steps do not end at the script's end");
    return out;
}

void tokens_of(const std::string& text) {
    std::size_t at = 0, line = 1, length = 0, lines_in_text = 1;
    for (char c : text) lines_in_text += c == '\n';
    const char* token = nullptr;
    std::vector<std::string> seen;
    compiled_script whole;
    std::vector<script_step> expected;
    while (plat::headless::next_script_token(text, &at, &line, &token, &length)) {
        check(token >= text.data() && length > 0 &&
                  static_cast<std::size_t>(token - text.data()) + length == at && at <= text.size(),
              "a token outside the text");
        for (std::size_t i = 0; i < length; ++i)
            check(!std::isspace(static_cast<unsigned char>(token[i])), "white space in a token");
        check(token[0] != '#', "a comment taken for a token");
        check(line <= lines_in_text, "more lines counted than the text has");
        seen.emplace_back(token, length);

        const std::size_t before = whole.size();
        std::string why;
        if (!plat::headless::compile_token(token, length, &whole, &why)) {
            check(!why.empty(), "a token refused without a reason");
            check(whole.size() == before, "a refused token added steps");
            continue;
        }
        check(why.empty(), "a reason for a token taken");
        const std::vector<script_step> steps = steps_of(whole, before);
        // Only an empty text: types nothing.
        check(!steps.empty() || (length == 5 && std::memcmp(token, "text:", 5) == 0),
              "a token taken that gave no step");
        const std::string shown = plat::escaped(std::string_view(token, length), plat::longest_shown_token);
        check(shown.size() <= 4 * plat::longest_shown_token + 3, "a token shown at full length");
        // The same token through the older vector form gives the same steps.
        std::vector<script_step> parsed;
        check(plat::headless::parse_token(std::string(token, length), &parsed), "parse_token refused it");
        check(parsed.size() == steps.size(), "parse_token gave other steps");
        for (std::size_t i = 0; i < steps.size(); ++i) {
            check(same_step(parsed[i], steps[i]), "parse_token gave another step");
            const script_step& s = steps[i];
            if (s.kind == script_step::wait)
                check(s.seconds >= 0 && s.seconds <= plat::headless::longest_wait_seconds,
                      "a wait beyond a day");
            if (s.kind == script_step::snap || s.kind == script_step::csv || s.kind == script_step::describe)
                for (char c : s.file) check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F,
                                            "a control character in a file name");
        }
        expected.insert(expected.end(), steps.begin(), steps.end());
    }
    check(at == text.size(), "the tokens end before the text");
    check(seen == plat::headless::script_tokens(text), "script_tokens found other tokens");

    // The whole compiled script reads back as its tokens' steps, and compiling those
    // steps again gives the same steps.
    const std::vector<script_step> all = steps_of(whole);
    check(all.size() == expected.size(), "the compiled script lost or gained steps");
    compiled_script again;
    for (std::size_t i = 0; i < all.size(); ++i) {
        check(same_step(all[i], expected[i]), "a step changed in the compiled script");
        again.add(all[i]);
    }
    check(again.size() == whole.size(), "compiled twice, another size");
    const std::vector<script_step> twice = steps_of(again);
    for (std::size_t i = 0; i < all.size(); ++i) check(same_step(twice[i], all[i]), "compiled twice, another step");
}

std::uint64_t take(const std::uint8_t*& data, std::size_t& size, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes && size > 0; ++i, ++data, --size) v |= std::uint64_t(*data) << (8 * i);
    return v;
}

// Raw steps: a kind byte, then a 4-byte key code, an 8-byte wait or a length byte and
// that many bytes of a name.
void raw_steps(const std::uint8_t* data, std::size_t size) {
    compiled_script s;
    std::vector<script_step> added;
    while (size > 0) {
        script_step step{};
        const unsigned kind = static_cast<unsigned>(take(data, size, 1)) % 5;
        std::size_t at = s.size();
        if (kind <= 1) {
            step.kind = script_step::key;
            step.code = static_cast<int>(static_cast<std::uint32_t>(take(data, size, 4)));
            s.add_key(step.code);
        } else if (kind == 2) {
            step.kind = script_step::wait;
            const std::uint64_t ms = take(data, size, 8);
            s.add_wait_ms(ms);
            check(s.wait_ms(at) == ms, "a wait read back as another");
            step.seconds = static_cast<double>(ms) / 1000.0;
        } else {
            step.kind = kind == 3 ? script_step::snap : script_step::csv;
            const std::size_t n = static_cast<std::size_t>(take(data, size, 1));
            const std::size_t have = n < size ? n : size;
            step.file.assign(reinterpret_cast<const char*>(data), have);
            data += have;
            size -= have;
            if (kind == 3) s.add_snap(step.file.data(), step.file.size());
            else s.add_csv(step.file.data(), step.file.size());
        }
        check(s.kind(at) == step.kind, "a step read back as another kind");
        added.push_back(step);
    }
    const std::vector<script_step> back = steps_of(s);
    check(back.size() == added.size(), "raw steps lost or gained");
    for (std::size_t i = 0; i < back.size(); ++i) check(same_step(back[i], added[i]), "a raw step read back as another");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tokens_of(std::string(reinterpret_cast<const char*>(data), size));
    raw_steps(data, size);
    return 0;
}
