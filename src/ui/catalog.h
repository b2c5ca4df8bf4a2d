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

// The help of the chosen language built into the program (zefra-CODE.hlp), UTF-8;
// null in Italian or for a language that has no help of its own.
const char* built_in_help(std::size_t* size);

// The choice made before the start: `--lang CODE` anywhere in the arguments, else
// the environment's ZEFRA_LANG, else Italian. An unknown code keeps Italian and
// gives the one line to say so in *warning; an option without its value is false
// with *warning the message.
bool choose_language_from(int argc, char** argv, const char* environment, std::string* warning);

// The message for a code the program has no catalog of.
std::string unknown_language_message(const std::string& code);

}  // namespace zefra
