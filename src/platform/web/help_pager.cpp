// The help command, run by the backend. What the desktop shows for it is the
// output of `more -e` reading a pipe on a dumb 80x25 terminal:
//   - 24 lines, then "--More--" on the 25th (no percentage: a pipe has no length);
//   - Space: the next 24 lines, Return: the next one; the first line written over
//     the prompt is padded with blanks to the prompt's length, so none of it stays;
//   - q or Q: the prompt blanked, the pager ends; every other key does nothing;
//   - at the end of the text the pager ends by itself, with no prompt.
// The same bytes are written here into the text screen, the way the desktop's
// terminal puts them there, so that both show the same cells.
#include "platform/web/help_pager.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/shell_internal.h"
#include "platform/surface_internal.h"
#include "platform/text_terminal.h"
#include "platform/utf8.h"
#include "platform/web/web_backend.h"

namespace plat::web {
namespace {

using internal::text_cols;
using internal::text_rows;

constexpr char prompt[] = "--More--";
constexpr int prompt_length = sizeof prompt - 1;
constexpr int page_lines = text_rows - 1;

// The text screen as the desktop's terminal fills it.
class text_writer : public text_grid {
public:
    using text_grid::text_grid;
    using text_grid::put;
    void put(const std::string& glyphs) {
        for (char g : glyphs) put(static_cast<std::uint8_t>(g));
    }
};

// UTF-8 as code page 437 glyphs, as the desktop's terminal shows it: a character
// the code page has not, or a broken sequence, shows as '?'. Control bytes stay
// as they are (DEL goes: it shows nothing).
std::string glyphs_of(const unsigned char* text, std::size_t n) {
    std::string out;
    for (char32_t u : utf8::decode(std::string(reinterpret_cast<const char*>(text), n), U'?')) {
        if (u == 0x7F) continue;
        const int g = u < 0x80 ? static_cast<int>(u) : unicode_to_cp437(u);
        out += static_cast<char>(g > 0 ? g : '?');
    }
    return out;
}

// The help as screen rows: its lines, tabs expanded to the next multiple of 8
// columns, other control bytes dropped, a line longer than the screen folded
// every 80 columns.
std::vector<std::string> help_rows(const help_file& help) {
    std::vector<std::string> rows;
    const auto* text = help.text;
    std::size_t start = 0;
    while (start < help.size) {
        std::size_t end = start;
        while (end < help.size && text[end] != '\n') ++end;
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        std::string line;
        for (char g : glyphs_of(text + start, stop - start)) {
            if (g == '\t') line.append(8 - line.size() % 8, ' ');
            else if (static_cast<unsigned char>(g) >= 0x20) line += g;
        }
        do {
            rows.push_back(line.substr(0, text_cols));
            line.erase(0, std::min<std::size_t>(line.size(), text_cols));
        } while (!line.empty());
        start = end + 1;
    }
    return rows;
}

const help_file& help_named(const char* file) {
    for (std::size_t i = 0; i < help_file_count; ++i)
        if (std::strcmp(help_files[i].name, file) == 0) return help_files[i];
    return help_files[0];
}

}  // namespace

int page_help(const char* file) {
    const std::vector<std::string> rows = help_rows(help_named(file));
    text_writer screen(internal::text_cells());
    std::size_t next = 0;
    // Up to n rows; over the prompt, the first is padded to the prompt's length.
    auto show = [&](int n, bool over_prompt) {
        for (int i = 0; i < n && next < rows.size(); ++i, ++next) {
            std::string row = rows[next];
            if (i == 0 && over_prompt) {
                screen.carriage_return();
                if (row.size() < prompt_length) row.resize(prompt_length, ' ');
            }
            screen.put(row);
            screen.new_line();
        }
        mark_dirty();
    };

    show(page_lines, false);
    while (next < rows.size()) {
        screen.put(prompt);
        mark_dirty();
        for (;;) {
            const int code = read_key();
            if (code == key::extended) {
                read_key();  // the pager has no use for an extended key
                continue;
            }
            if (code == ' ') {
                show(page_lines, true);
            } else if (code == key::enter) {
                show(1, true);
            } else if (code == 'q' || code == 'Q') {
                screen.carriage_return();
                screen.put(std::string(prompt_length, ' '));
                screen.carriage_return();
                mark_dirty();
                return 0;
            } else {
                continue;
            }
            break;
        }
    }
    return 0;
}

}  // namespace plat::web

namespace plat {

namespace internal {

int run_help(const char*, const char* file) { return web::page_help(file); }

// Any other command is one the page's shell does not find.
int run_command(const char* command, const char*) {
    // The shell's word for the command it was asked to run: up to a blank or an
    // operator.
    const char* p = command;
    while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
    std::size_t n = std::strcspn(p, " \t\n;&|<>()");
    if (n == 0) return 0;
    web::text_writer screen(internal::text_cells());
    screen.put("sh: 1: ");
    screen.put(web::glyphs_of(reinterpret_cast<const unsigned char*>(p), n));
    screen.put(": not found");
    screen.new_line();
    mark_dirty();
    return 127;
}

// A page runs no process: none is ever left to stop.
bool command_running() { return false; }
void stop_command() {}
void stop_command_from_signal() {}

}  // namespace internal

}  // namespace plat
