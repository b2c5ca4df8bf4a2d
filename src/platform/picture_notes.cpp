/*
 * Holds two callbacks and a flag in one shared record; the getters call the callbacks afresh each
 * time, so no result is cached here.
 */
#include "platform/picture_notes.h"

namespace plat {
namespace {

struct sources {
    std::function<std::vector<picture_note>()> notes;
    std::function<std::string()> table;
    bool table_on_screen = false;
};

// Built on first use, so a setter works even during another file's static initialisation.
sources& current() {
    static sources s;
    return s;
}

}  // namespace

void set_picture_notes(std::function<std::vector<picture_note>()> source) {
    current().notes = std::move(source);
}

std::vector<picture_note> picture_notes() {
    return current().notes ? current().notes() : std::vector<picture_note>{};
}

void set_table_source(std::function<std::string()> source) { current().table = std::move(source); }

std::string current_table() { return current().table ? current().table() : std::string(); }

void set_table_on_screen(bool on) { current().table_on_screen = on; }

// The flag alone is not enough: with no table source set this stays false.
bool table_on_screen() { return current().table_on_screen && current().table; }

void clear_picture_sources() { current() = sources{}; }

}  // namespace plat
