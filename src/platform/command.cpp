// plat::system and plat::page_help: what every system does around the command,
// which shell_internal.h's run_command and run_help then run.
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/shell_internal.h"
#include "platform/surface_internal.h"

namespace plat {
namespace {

void blank_for_command() {
    internal::stop_command();
    internal::clear_text_screen();
    mark_dirty();
}

}  // namespace

int system(const char* command) { return system(command, nullptr); }

int system(const char* command, const char* folder) {
    if (command == nullptr) return -1;
    blank_for_command();
    return internal::run_command(command, folder);
}

int page_help(const char* folder) {
    blank_for_command();
    return internal::run_help(folder);
}

}  // namespace plat
