// The text of the screen in front, beside its picture: what a screen reader speaks in
// the page, what the window writes with --describe and the runner's describe:FILE.
// The program says it at the moments the screen changes; nothing here draws. Every
// text is UTF-8.
#pragma once

#include <string>
#include <vector>

namespace plat {

struct screen_text {
    std::string title;                            // the screen's name
    std::vector<std::string> lines;               // what it shows and what it offers
    std::vector<std::vector<std::string>> table;  // rows of cells, the first the heads
    std::string status;                           // what just changed, said at once
};

// The screen's text from now on; listeners hear it even when it is the same again.
void describe(const screen_text& text);
// The last text said (empty before the first).
const screen_text& described();
// How many texts have been said: a backend that polls shows the last one anew when
// the count is not the one it showed.
unsigned described_changes();

// One listener, told of every text as it is said (the window's --describe); null: none.
void on_describe(void (*listener)(const screen_text&));

// The text as a file holds it: the title, each line, each row of the table with its
// cells between tabs, the status last, every one ended by a newline.
std::string text_lines(const screen_text& text);
// The same on one line: its parts between " | ", a row's cells between " ; ".
std::string text_line(const screen_text& text);

}  // namespace plat
