// zefra.html: the program in a page.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/picture_notes.h"
#include "platform/utf8.h"
#include "platform/web/web_backend.h"
#include "shell/zefra_main.h"
#include "ui/catalog.h"
#include "ui/prepared_set.h"

using namespace zefra;

extern "C" {
// library_zefra.js: the query and the fragment of the page's address, joined by '&'
// (length returned, at most size - 1 bytes copied); a problem with it shown beside
// the canvas.
int zefra_js_address(char* text, int size);
void zefra_js_set_problem(const char* message);
// The language shown, whether the address chose one, the message for an unknown
// code, and the switch's languages as lines "CODE NAME" (UTF-8).
void zefra_js_language(const char* code, int chosen, const char* unknown, const char* languages);
}

namespace {

// The page's own answers, kept until the next call of one of the exports.
std::string answer;

}  // namespace

int main() {
    // A set in the address (?k1=12&mu=0,4); a bad one is shown and the program starts
    // with the defaults.
    parameter_set start;
    char text[4096];
    const int length = zefra_js_address(text, sizeof text);
    // The language first, so that what the page says of the set is in it too. An
    // address too long to read keeps Italian.
    std::string code;
    const bool chosen = length < static_cast<int>(sizeof text) &&
                        prepared::address_language(std::string_view(text, static_cast<std::size_t>(length)), &code);
    const std::string unknown = chosen ? choose_start_language(code.c_str(), nullptr) : std::string();
    std::string names;
    for (const std::string& c : languages()) {
        names += c + ' ' + plat::utf8::from_cp437(language_name(c)) + '\n';
    }
    zefra_js_language(language(), chosen ? 1 : 0, unknown.c_str(), names.c_str());
    prepared::problem p;
    parameter_set from_address;
    if (length >= static_cast<int>(sizeof text)) {
        p.why = "the address is too long";
        zefra_js_set_problem(p.why.c_str());
    } else if (prepared::read_address(std::string_view(text, static_cast<std::size_t>(length)),
                                      from_address, &p)) {
        start = from_address;
    } else {
        zefra_js_set_problem(prepared::message("", p).c_str());
    }
    plat::install_backend(&plat::web::browser_backend());
    plat::exit(zefra_main_from(start));
}

// For the page's tests: the n-th allocation from now fails, as the heap running out
// would make it (0: none).
extern "C" EMSCRIPTEN_KEEPALIVE void zefra_web_fail_allocation_after(long n) {
    plat::fail_allocation_after(n);
}

// The address items of the set of the moment ("k1=10&k2=20&..."), empty before the
// program has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zefra_web_set_address() {
    answer.clear();
    for (const plat::picture_note& n : plat::picture_notes()) {
        if (n.first == "Software") continue;
        if (!answer.empty()) answer += '&';
        answer += n.first + "=" + n.second;
    }
    return answer.c_str();
}

// The PNG text chunks of the set of the moment, to go after the picture's IHDR;
// *length their bytes.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zefra_web_picture_chunks(int* length) {
    answer = prepared::text_chunks(plat::picture_notes());
    *length = static_cast<int>(answer.size());
    return answer.data();
}

// The table (CSV) of the graph on the screen; empty when none is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zefra_web_table() {
    answer = plat::table_on_screen() ? plat::current_table() : std::string();
    return answer.c_str();
}

// The address items of the set a picture of the program carries; *ok 0 and the
// reason instead when it carries none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zefra_web_address_of_picture(const char* bytes, int size,
                                                                        int* ok) {
    parameter_set P;
    prepared::problem p;
    *ok = prepared::read_file_bytes(std::string_view(bytes, static_cast<std::size_t>(size)), P, &p) ? 1 : 0;
    answer = *ok ? prepared::address(P) : prepared::message("", p);
    return answer.c_str();
}

// A text of the page in the chosen language: the Italian as UTF-8 in, its translation
// as UTF-8 out (the Italian itself where the catalog has none, or where it holds a
// character code page 437 has not).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zefra_web_tr(const char* italian) {
    std::string cp437;
    for (char32_t u : plat::utf8::decode(italian, U'\uFFFD')) {
        const int c = plat::unicode_to_cp437(u);
        if (c <= 0) {
            answer = italian;
            return answer.c_str();
        }
        cp437 += static_cast<char>(c);
    }
    answer = plat::utf8::from_cp437(tr(cp437.c_str()));
    return answer.c_str();
}
