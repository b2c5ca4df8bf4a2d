// F1's command without a process, for the fuzz targets: a shell and a pager started
// for every input would cost more than the rest of the run, and what the program does
// around the command (the windows closed, the text screen, the key after it, the
// graphics mode and the windows again) is the same whatever the command shows. It
// takes the place of posix/pty_command.cpp in the fuzz builds. The help pages a text
// of 30 lines as the desktop's pager does: 24 lines, "--More--", Space the next 24,
// Return the next one, q the end; other keys do nothing. Any other command is one the
// shell does not find.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/shell_internal.h"
#include "platform/surface_internal.h"

namespace plat::internal {

int run_help(const char*, const char*) {
    constexpr int lines = 30;
    std::uint8_t* cells = text_cells();
    int row = 0;
    const auto put_line = [&](const std::string& text) {
        if (row == text_rows) {
            std::memmove(cells, cells + text_cols, static_cast<std::size_t>(text_cols) * (text_rows - 1));
            row = text_rows - 1;
        }
        std::memset(cells + row * text_cols, ' ', text_cols);
        std::memcpy(cells + row * text_cols, text.data(),
                    text.size() < static_cast<std::size_t>(text_cols) ? text.size() : text_cols);
        ++row;
    };
    int next = 0;
    const auto show = [&](int n) {
        for (int i = 0; i < n && next < lines; ++i, ++next) put_line("riga " + std::to_string(next + 1));
    };
    show(text_rows - 1);
    while (next < lines) {
        put_line("--More--");
        --row;  // the next line is written over the prompt
        const int code = backend().read_key();
        if (code == key::extended) {
            backend().read_key();
        } else if (code == ' ') {
            show(text_rows - 1);
        } else if (code == key::enter) {
            show(1);
        } else if (code == 'q' || code == 'Q') {
            put_line("");
            return 0;
        }
    }
    return 0;
}

int run_command(const char*, const char*) { return 127; }
bool command_running() { return false; }
void stop_command() {}
void stop_command_from_signal() {}

}  // namespace plat::internal
