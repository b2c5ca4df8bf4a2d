/*
 * Holds the latest screen text and a count of the texts said, and formats such a text as lines or
 * as one line. The state is shared by plain globals without a lock, so calls belong on one thread.
 * The formatters use only their argument and flatten each part before joining.
 */
#include "platform/screen_text.h"

namespace plat {

namespace {

screen_text last;
unsigned changes = 0;
void (*listener)(const screen_text&) = nullptr;

std::string joined(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Empty parts keep their place: "a", "", "b" with a tab give "a\t\tb", so columns stay
        // aligned.
        if (i > 0) out += between;
        out += parts[i];
    }
    return out;
}

// A line break inside a part would split one record of --describe in two.
std::string one_line(std::string s) {
    // Tabs go too, as they separate cells in text_lines.
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return s;
}

}  // namespace

void describe(const screen_text& text) {
    last = text;
    ++changes;
    // Told last, so a listener calling described() already finds this text, counted.
    if (listener != nullptr) listener(last);
}

const screen_text& described() { return last; }

unsigned described_changes() { return changes; }

void on_describe(void (*l)(const screen_text&)) { listener = l; }

std::string text_lines(const screen_text& text) {
    std::string out = one_line(text.title) + "\n";
    for (const std::string& l : text.lines) out += one_line(l) + "\n";
    for (const auto& row : text.table) {
        std::vector<std::string> cells;
        for (const std::string& c : row) cells.push_back(one_line(c));
        out += joined(cells, "\t") + "\n";
    }
    // An empty status adds no line, while an empty title still leaves a blank first one.
    if (!text.status.empty()) out += one_line(text.status) + "\n";
    return out;
}

std::string text_line(const screen_text& text) {
    std::vector<std::string> parts{one_line(text.title)};
    for (const std::string& l : text.lines) parts.push_back(one_line(l));
    for (const auto& row : text.table) {
        std::vector<std::string> cells;
        for (const std::string& c : row) cells.push_back(one_line(c));
        parts.push_back(joined(cells, " ; "));
    }
    if (!text.status.empty()) parts.push_back(one_line(text.status));
    return joined(parts, " | ");
}

}  // namespace plat
