// zefra.html: the program in a page.
#include <emscripten.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/picture_notes.h"
#include "platform/utf8.h"
#include "platform/web/exception_room.h"
#include "platform/web/web_backend.h"
#include "shell/zefra_main.h"
#include "ui/address_message.h"
#include "ui/catalog.h"
#include "ui/prepared_set.h"

using namespace zefra;

extern "C" {
// library_zefra.js: the query and the fragment of the page's address, joined by '&'
// (length returned, at most size - 1 bytes copied); the line on what of it was not
// used (UTF-8) shown beside the canvas.
int zefra_js_address(char* text, int size);
void zefra_js_set_problem(const char* message);
// The language shown, whether the address chose one, whether the program has it,
// and the switch's languages as lines "CODE NAME" (UTF-8).
void zefra_js_language(const char* code, int chosen, int known, const char* languages);
}

namespace {

// The page's own answers, kept until the next call of one of the exports.
std::string answer;

}  // namespace

int main() {
    // A set in the address (?k1=12&mu=0,4); with any item it cannot take, the program
    // starts with the defaults, and every such item is named beside the canvas.
    parameter_set start;
    char text[4096];
    const int length = zefra_js_address(text, sizeof text);
    const bool whole = length < static_cast<int>(sizeof text);
    const std::string_view address(text, whole ? static_cast<std::size_t>(length) : 0);
    // The language first, so that what the page says of the set is in it too. An
    // address too long to read keeps Italian.
    std::string code;
    const bool chosen = whole && prepared::address_language(address, &code);
    const bool known = !chosen || choose_start_language(code.c_str(), nullptr).empty();
    std::string names;
    for (const std::string& c : languages()) {
        names += c + ' ' + plat::utf8::from_cp437(language_name(c)) + '\n';
    }
    zefra_js_language(language(), chosen ? 1 : 0, known ? 1 : 0, names.c_str());
    std::vector<prepared::address_problem> problems;
    if (!known) problems.push_back({prepared::address_problem::unknown_language, "lang", code});
    parameter_set from_address;
    if (!whole) problems.push_back({prepared::address_problem::too_long, "", ""});
    else if (prepared::read_whole_address(address, from_address, &problems)) start = from_address;
    if (!problems.empty()) zefra_js_set_problem(address_message(problems).c_str());
    plat::install_backend(&plat::web::backend_table());
    plat::exit(zefra_main_from(start));
}

// For the page's tests: the n-th allocation from now fails, as the heap running out
// would make it (0: none).
extern "C" EMSCRIPTEN_KEEPALIVE void zefra_web_fail_allocation_after(long n) {
    plat::fail_allocation_after(n);
}

// Each export answers null where memory runs out for its answer: the page says so,
// and the program goes on (the page is built to give null for a failed allocation).
template <class F>
const char* answered(F make) {
    if (plat::web::with_room_for_failure(make)) return answer.c_str();
    answer.clear();
    answer.shrink_to_fit();
    return nullptr;
}

// The address items of the set of the moment ("k1=10&k2=20&..."), empty before the
// program has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zefra_web_set_address() {
    return answered([] {
        answer.clear();
        for (const plat::picture_note& n : plat::picture_notes()) {
            if (n.first == "Software") continue;
            if (!answer.empty()) answer += '&';
            answer += n.first + "=" + n.second;
        }
    });
}

// The PNG text chunks of the set of the moment, to go after the picture's IHDR;
// *length their bytes.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zefra_web_picture_chunks(int* length) {
    *length = 0;
    const char* chunks = answered([] { answer = prepared::text_chunks(plat::picture_notes()); });
    if (chunks != nullptr) *length = static_cast<int>(answer.size());
    return chunks;
}

// The table (CSV) of the graph on the screen; empty when none is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zefra_web_table() {
    return answered([] { answer = plat::table_on_screen() ? plat::current_table() : std::string(); });
}

// The most bytes of a file the page gives the readers: beyond it only a table of the
// graphs, whose set comes first, is read, by its start.
extern "C" EMSCRIPTEN_KEEPALIVE double zefra_web_longest_file() { return prepared::longest_file; }

// A file opened on the page (dropped or chosen), of `file_size` bytes: `bytes` its
// first `size` (all of it up to the bound; beyond it the start of what may be a
// table, or none). The address items of the set it carries; *ok 0 and the page's line
// on the file `name` (UTF-8) instead when it gives none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zefra_web_address_of_file(const char* bytes, int size, double file_size,
                                                                     const char* name, int* ok) {
    *ok = 0;
    return answered([&] {
        const std::string_view start(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
        parameter_set P;
        prepared::problem p;
        if (file_size == 0) {
            answer = empty_file_message(name);
        } else if (file_size > prepared::longest_file && !prepared::is_table(start)) {
            answer = file_too_large_message(name, file_size, prepared::longest_file);
        } else if (prepared::read_file_bytes(start, P, &p)) {
            answer = prepared::address(P);
            *ok = 1;
        } else {
            answer = picture_message(name, p);
        }
    });
}

// A text of the page in the chosen language: the Italian as UTF-8 in, its translation
// as UTF-8 out (the Italian itself where the catalog has none, or where it holds a
// character code page 437 has not).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zefra_web_tr(const char* italian) {
    return answered([&] {
        std::string cp437;
        for (char32_t u : plat::utf8::decode(italian, U'\uFFFD')) {
            const int c = plat::unicode_to_cp437(u);
            if (c <= 0) {
                answer = italian;
                return;
            }
            cp437 += static_cast<char>(c);
        }
        answer = plat::utf8::from_cp437(tr(cp437.c_str()));
    });
}
