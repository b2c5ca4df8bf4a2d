// Where F1 finds zefra.hlp, so that the help shows whatever folder the program was
// started from: next to the executable (the build folder, an unpacked copy), in the
// data folder of an installed copy, and only then in the current folder.
#pragma once

#include <string>
#include <vector>

namespace zefra {

// The folders looked in before the current one, first choice first: the
// executable's own folder, <exe>/../share/zefra (a prefix moved after installing),
// then the data folder the program was built for.
std::vector<std::string> help_folders();

// The first of folders that holds a readable file of that name (zefra.hlp unless
// told); empty when none does, and the help command then runs in the current
// folder, as it always did.
std::string help_folder_among(const std::vector<std::string>& folders,
                              const std::string& file = "zefra.hlp");

inline std::string help_folder() { return help_folder_among(help_folders()); }

// Where F1's command is to run and the file it pages: the help of the chosen
// language (zefra-CODE.hlp) if some place holds it, else zefra.hlp. True with the
// first of help_folders() that holds a readable regular file of that name, or with
// "" when only the current folder does; false when no place holds either, and
// nothing is to run.
bool find_help(std::string* folder, std::string* file);

// Every place looked in, in order, for the message that none holds the help: the
// folders of help_folders(), then the current folder (empty when it has no name).
std::vector<std::string> help_places();

// The data folder of the installation the build was made for (<prefix>/share/zefra);
// empty when the build has none.
const char* installed_help_folder();

}  // namespace zefra
