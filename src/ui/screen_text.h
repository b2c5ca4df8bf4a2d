// The text of each screen for those who cannot see it, built from the program's own
// texts and numbers as the picture shows them: code page 437 in, the platform's
// UTF-8 screen text out (platform/screen_text.h). Each screen says its text when it
// is drawn and again when what it shows changes.
#pragma once

#include <string>
#include <vector>

#include "platform/screen_text.h"

namespace zefra {

class screen_words {
public:
    explicit screen_words(const std::string& title);
    screen_words& line(const std::string& text);
    screen_words& row(const std::vector<std::string>& cells);
    screen_words& status(const std::string& text);
    // The text said: the backends show it (plat::describe).
    void say() const;
    const plat::screen_text& text() const { return text_; }

private:
    plat::screen_text text_;
};

// Text on the screen as one line: runs of blanks become one, the ends trimmed.
std::string squeezed(const std::string& text);

void describe_title_screen();
void describe_main_menu();
void describe_exit_question();
// The help on the text screen: its rows as they stand when it waits for a key.
void describe_help_page(const std::vector<std::string>& rows);
// A message on the menu strip and in the simulation window that waits for a key.
void describe_message(const std::vector<std::string>& lines);

}  // namespace zefra
