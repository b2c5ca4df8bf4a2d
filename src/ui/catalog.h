// The program's texts in the language chosen at the start. Italian is the program's
// own language: its texts are written in the sources, and with no other language
// chosen tr() gives them back as they are. Another language is po/CODE.po, built
// into the program.
//
// Every text shown goes through tr() where it is written, with a comment on the line
// before saying how many 8-pixel columns its place leaves it:
//     // TRANSLATORS: room 9 (F1's label, up to F2 at x 100)
//     outtextxy(30, 0, tr("AIUTO."));
// xgettext copies that comment into po/zefra.pot, and the build refuses any
// translation longer than its room (tools/embed_catalogs).
#pragma once

#include <string>
#include <vector>

namespace zefra {

// Marks a text for the catalog where it cannot be translated yet (a table made
// before the language is chosen); tr() translates it where it is shown.
constexpr const char* N_(const char* italian) { return italian; }

// The text in the chosen language; the text itself in Italian, or when the
// language's catalog does not hold it.
const char* tr(const char* italian);

// Chooses the language by its code ("it", "en", ...): false for a code the program
// has no catalog of, and Italian stays.
bool choose_language(const std::string& code);

// The language chosen: "it" until choose_language() changes it.
const char* language();

// "it" and the codes of the catalogs built in.
std::vector<std::string> languages();

// A language's name in that language ("Italiano", "English"), code page 437, for a
// switch between them; the code itself for one the program has no catalog of.
std::string language_name(const std::string& code);

// The help files to look for, first choice first: zefra-CODE.hlp of the chosen
// language, then zefra.hlp (Italian, the one every installation has).
std::vector<std::string> help_file_names();

// The choice made before the start: the value of `--lang` (null when none was
// given), else the environment's ZEFRA_LANG (null or empty: not set), else Italian.
// An unknown code keeps Italian and gives back the one line that says so; a known
// one gives "".
std::string choose_start_language(const char* option, const char* environment);

// The message for a code the program has no catalog of.
std::string unknown_language_message(const std::string& code);

}  // namespace zefra
