// What the program tells the backends about the screen it shows, for the files they
// write of it: the text notes every picture carries (the parameter set), and the
// table of numbers (CSV) behind the graph on the screen. The program sets them; the
// platform knows nothing of what they say.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

using picture_note = std::pair<std::string, std::string>;   // keyword, text

// The notes of the present moment; none when no source is set.
void set_picture_notes(std::function<std::vector<picture_note>()> source);
std::vector<picture_note> picture_notes();

// The table of the present parameter set (the runner's csv: asks for it at any
// time); empty when no source is set.
void set_table_source(std::function<std::string()> source);
std::string current_table();

// While a graph is on the screen its table goes with a picture saved by F12.
void set_table_on_screen(bool on);
bool table_on_screen();

// The three reset at once: the program's run has ended.
void clear_picture_sources();

}  // namespace plat
