// The language of the program: Italian unless --lang or ZEFRA_LANG choose another,
// the same screens whichever way Italian is chosen, a code the program does not know
// said once and Italian kept, F1 paging the help of the language; and the build's
// catalog generator refusing every text it cannot show where the text stands.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "ui/address_message.h"
#include "ui/catalog.h"
#include "ui/prepared_set.h"

using namespace test_support;
namespace fs = std::filesystem;

namespace {

const std::string source_dir = ZEFRA_SOURCE_DIR;
const std::string journey = source_dir + "/tests/e2e/scripts/english.txt";

void write(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

struct outcome {
    int status = -1;
    std::string err;
    std::vector<std::string> snaps;   // the bytes of each snapshot, by name
    std::string log;
};

// The runner in its own folder with an environment of its own (ZEFRA_LANG set to
// `lang_env`, or unset when null), bounded in time.
outcome run(const std::string& name, const char* lang_env, const std::vector<std::string>& args,
            const std::string& runner = ZEFRA_HEADLESS) {
    outcome o;
    const std::string dir = temp_folder("lang-" + name);
    std::string cmd = "cd " + quote(dir) + " && env -u ZEFRA_LANG ";
    if (lang_env != nullptr) cmd += "ZEFRA_LANG=" + quote(lang_env) + " ";
    cmd += "timeout -k 5 120 " + quote(runner) + " --log run.log";
    for (const std::string& a : args) cmd += " " + quote(a);
    cmd += " </dev/null >stdout.txt 2>stderr.txt";
    const int st = std::system(cmd.c_str());
    o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    o.err = read_text(dir + "/stderr.txt");
    o.log = read_text(dir + "/run.log");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".png") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) o.snaps.push_back(n + ":" + read_text(dir + "/" + n));
    fs::remove_all(dir);
    return o;
}

// The journey of the English golden screens, with the language left to the caller
// (the script's "#!" line is a comment to the runner).
std::vector<std::string> journey_with(std::vector<std::string> options) {
    options.push_back("--script");
    options.push_back(journey);
    return options;
}

}  // namespace

// Italian is the program's own language: no choice, --lang it, ZEFRA_LANG=it and an
// option that overrides another language in the environment all give the same run,
// snapshot for snapshot and log line for log line.
TEST(Language, ItalianIsTheSameRunWhicheverWayItIsChosen) {
    const outcome plain = run("plain", nullptr, journey_with({}));
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(plain.snaps.size(), 20u);
    EXPECT_EQ(plain.err, "");
    struct way {
        const char* name;
        const char* env;
        std::vector<std::string> options;
    };
    const way ways[] = {
        {"option", nullptr, {"--lang", "it"}},
        {"environment", "it", {}},
        {"option-over-environment", "en", {"--lang", "it"}},
        {"empty-environment", "", {}},
    };
    for (const way& w : ways) {
        SCOPED_TRACE(w.name);
        const outcome o = run(w.name, w.env, journey_with(w.options));
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(o.log, plain.log);
        EXPECT_TRUE(o.snaps == plain.snaps) << "a screen differs from the run without a choice";
    }
}

// English by the option or the environment, the option first; every screen of the
// journey differs from the Italian one but the scene's pictures keep their pixels
// outside the texts (checked by the golden screens).
TEST(Language, EnglishByTheOptionOrTheEnvironment) {
    const outcome italian = run("italian", nullptr, journey_with({}));
    const outcome option = run("en-option", nullptr, journey_with({"--lang", "en"}));
    ASSERT_EQ(option.status, 0) << option.err;
    EXPECT_EQ(option.err, "");
    ASSERT_EQ(option.snaps.size(), italian.snaps.size());
    for (std::size_t i = 0; i < option.snaps.size(); ++i)
        EXPECT_NE(option.snaps[i], italian.snaps[i]) << option.snaps[i].substr(0, 20) << " is not in English";
    const outcome env = run("en-env", "en", journey_with({}));
    const outcome over = run("en-over-it", "it", journey_with({"--lang", "en"}));
    EXPECT_TRUE(env.snaps == option.snaps);
    EXPECT_TRUE(over.snaps == option.snaps);
}

// "it, en, ...": Italian, then the languages of po/LINGUAS.
std::string known_languages() {
    std::string known = "it";
    std::istringstream in(read_text(source_dir + "/po/LINGUAS"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        for (std::string w; words >> w;) known += ", " + w;
    }
    return known;
}

// A code the program has no catalog of: one line on standard error, the status the
// run would have had, every screen Italian. A --lang without its value is a bad
// argument (status 2), as for every option.
TEST(Language, AnUnknownCodeIsSaidOnceAndItalianStays) {
    const std::vector<std::string> tokens = {"Space", "snap:main.png", "F2", "snap:f2.png", "Esc", "Esc", "s"};
    const outcome italian = run("it-short", nullptr, tokens);
    ASSERT_EQ(italian.status, 0);
    struct unknown {
        const char* name;
        const char* env;
        std::vector<std::string> options;
        std::string shown;   // the code as the message quotes it
    };
    const unknown cases[] = {
        {"option", nullptr, {"--lang", "fr"}, "fr"},
        {"environment", "de", {}, "de"},
        {"upper-case", nullptr, {"--lang", "EN"}, "EN"},
        {"locale-form", "en_US.UTF-8", {}, "en_US.UTF-8"},
        {"empty-option", nullptr, {"--lang", ""}, ""},
        {"control-characters", nullptr, {"--lang", "e\nn\x1b[2J"}, "e\\x0An\\x1B[2J"},
        {"long", nullptr, {"--lang", std::string(300, 'x')}, std::string(40, 'x') + "..."},
    };
    for (const unknown& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), tokens.begin(), tokens.end());
        const outcome o = run(std::string("unknown-") + c.name, c.env, args);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.err, "zefra-headless: unknown language \"" + c.shown + "\" (the languages are " +
                             known_languages() + "): Italian is used\n");
        EXPECT_TRUE(o.snaps == italian.snaps);
    }
    const outcome missing = run("no-value", nullptr, {"Space", "--lang"});
    EXPECT_EQ(missing.status, 2);
    // One line, not the whole usage.
    EXPECT_EQ(missing.err, "zefra-headless: --lang needs a value; try zefra-headless --help\n");
}

// The window programs read the language first: an unknown code is said before a
// bad set ends them (status 2, no window), and --lang wants its value.
TEST(Language, TheWindowProgramsTakeTheLanguageFirst) {
#ifdef ZEFRA_WINDOW
    for (const std::string program : {ZEFRA_WINDOW, ZEFRA_WINDOW87}) {
        SCOPED_TRACE(program);
        const std::string name = program.substr(program.rfind('/') + 1);
        const std::string dir = temp_folder("lang-window");
        const std::string out = dir + "/err.txt";
        const auto run_window = [&](const std::string& args) {
            const int st = std::system(("env -u ZEFRA_LANG -u DISPLAY -u WAYLAND_DISPLAY timeout -k 5 30 " +
                                        quote(program) + " " + args + " </dev/null >/dev/null 2>" + quote(out))
                                           .c_str());
            return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        };
        EXPECT_EQ(run_window("--lang fr --param kk=1"), 2);
        const std::string said = read_text(out);
        // A bad --param is one line too, and names the way to the usage.
        EXPECT_EQ(said, name + ": unknown language \"fr\" (the languages are " + known_languages() +
                            "): Italian is used\n" + name +
                            ": --param kk=1: kk: unknown name (the names are k1 k2 m Xs0 Xp0 Xu Vu Tu mu Vs0 Vp0 F0 wf); try " +
                            name + " --help\n");
        EXPECT_EQ(run_window("--lang"), 2);
        EXPECT_EQ(read_text(out), name + ": --lang needs a value; try " + name + " --help\n");
        // A lesson's file named without --params is not passed over: the window would
        // open with the defaults.
        EXPECT_EQ(run_window("lesson.zefra"), 2);
        EXPECT_EQ(read_text(out), name + ": \"lesson.zefra\" is no option (a set is opened with --params FILE); try " +
                                      name + " --help\n");
        fs::remove_all(dir);
    }
#else
    GTEST_SKIP() << "a build without the window programs";
#endif
}

// F1 pages zefra-en.hlp in English wherever the search finds it first, and zefra.hlp
// where no English help lies; in Italian always zefra.hlp.
TEST(Language, HelpOfTheLanguageElseTheItalianOne) {
    const std::string text_it = "AIUTO IN ITALIANO\n";
    const std::string text_en = "HELP IN ENGLISH\n";
    auto page = [](const std::string& name, const char* lang, const std::string& beside_it,
                   const std::string& beside_en) {
        const std::string bin = temp_folder("lang-bin-" + name);
        const std::string runner = bin + "/zefra-headless";
        fs::copy_file(ZEFRA_HEADLESS, runner, fs::copy_options::overwrite_existing);
        if (!beside_it.empty()) write(bin + "/zefra.hlp", beside_it);
        if (!beside_en.empty()) write(bin + "/zefra-en.hlp", beside_en);
        std::vector<std::string> args;
        if (lang != nullptr) args = {"--lang", lang};
        args.insert(args.end(), {"Space", "F1", "snap:page.png", "Space", "Esc", "s"});
        const outcome o = run("help-" + name, nullptr, args, runner);
        fs::remove_all(bin);
        EXPECT_EQ(o.status, 0) << o.err;
        return o.snaps.empty() ? std::string() : o.snaps[0];
    };
    const std::string italian_page = page("it", nullptr, text_it, text_en);
    const std::string english_page = page("en", "en", text_it, text_en);
    EXPECT_NE(italian_page, english_page);
    // The same pages, each from a folder holding only the text it shows.
    EXPECT_EQ(english_page, page("en-as-it", nullptr, text_en, ""));
    EXPECT_EQ(italian_page, page("en-without-its-help", "en", text_it, ""));
    EXPECT_EQ(italian_page, page("it-ignores-en", "it", text_it, text_en));
}

// The page's language from its address: the last "lang" item, decoded as the set's
// items are; the set's reading passes it over.
TEST(Language, ThePagesAddressNamesItsLanguage) {
    struct item {
        const char* address;
        bool found;
        const char* code;
    };
    const item cases[] = {
        {"k1=12&lang=en", true, "en"},   {"?lang=en", true, "en"},      {"#lang=en&mu=0,4", true, "en"},
        {"lang=it&k2=5&lang=en", true, "en"}, {"lang=en;k1=3", true, "en"}, {"%6Cang=e%6E", true, "en"},
        {"lang=", true, ""},             {"lang", true, ""},            {"k1=12", false, ""},
        {"", false, ""},                 {"language=en", false, ""},
    };
    for (const item& c : cases) {
        SCOPED_TRACE(c.address);
        std::string code;
        EXPECT_EQ(zefra::prepared::address_language(c.address, &code), c.found);
        EXPECT_EQ(code, c.code);
        zefra::parameter_set P;
        zefra::prepared::problem p;
        EXPECT_EQ(zefra::prepared::read_address(c.address, P, &p), std::string(c.address) != "language=en");
    }
}

// The page reads its whole address: the set only when every item is good, and one
// line in the page's language naming every item it did not use, why, and what
// follows.
TEST(Language, ThePageNamesEveryItemOfItsAddressItDidNotUse) {
    struct item {
        const char* address;
        const char* italian;   // "" when there is nothing to say
        const char* english;
    };
    const item cases[] = {
        {"?k1=12&mu=0,4&lang=en", "", ""},
        {"?k1=abc&kk=3",
         "Parametri dell'indirizzo non usati: k1: \"abc\" non \u00e8 un numero; kk: nome sconosciuto. "
         "I nomi sono k1 k2 m Xs0 Xp0 Xu Vu Tu mu Vs0 Vp0 F0 wf. ZEFRA parte con i valori iniziali.",
         "Address parameters not used: k1: \"abc\" is not a number; kk: unknown name. "
         "The names are k1 k2 m Xs0 Xp0 Xu Vu Tu mu Vs0 Vp0 F0 wf. ZEFRA starts with the defaults."},
        // Given twice, even under another of its names: named once, however often.
        {"k1=1&%C2%B5=2&mu=3&k2=4&mu=5",
         "Parametri dell'indirizzo non usati: mu: dato pi\u00f9 volte. ZEFRA parte con i valori iniziali.",
         "Address parameters not used: mu: given more than once. ZEFRA starts with the defaults."},
        {"=5&k2&Tu=" "99999999999999999999999999999999999999999999999999",
         "Parametri dell'indirizzo non usati: \"=5\": un valore senza nome; k2: \"\" non \u00e8 un numero; "
         "Tu: \"9999999999999999999999999999999999999999...\" non \u00e8 un numero finito. "
         "ZEFRA parte con i valori iniziali.",
         "Address parameters not used: \"=5\": a value without a name; k2: \"\" is not a number; "
         "Tu: \"9999999999999999999999999999999999999999...\" is not a finite number. "
         "ZEFRA starts with the defaults."},
        // Outside text: control and direction characters escaped, broken UTF-8 as bytes.
        {"k%1B%5B2J=1&m=%E2%80%AEx%C3",
         "Parametri dell'indirizzo non usati: k\\x1B[2J: nome sconosciuto; m: \"\\u202Ex\\xC3\" non \u00e8 un "
         "numero. I nomi sono k1 k2 m Xs0 Xp0 Xu Vu Tu mu Vs0 Vp0 F0 wf. ZEFRA parte con i valori iniziali.",
         "Address parameters not used: k\\x1B[2J: unknown name; m: \"\\u202Ex\\xC3\" is not a number. "
         "The names are k1 k2 m Xs0 Xp0 Xu Vu Tu mu Vs0 Vp0 F0 wf. ZEFRA starts with the defaults."},
    };
    for (const item& c : cases) {
        SCOPED_TRACE(c.address);
        for (const char* code : {"it", "en"}) {
            ASSERT_TRUE(zefra::choose_language(code));
            zefra::parameter_set P;
            std::vector<zefra::prepared::address_problem> problems;
            const bool taken = zefra::prepared::read_whole_address(c.address, P, &problems);
            EXPECT_EQ(taken, *c.italian == '\0');
            EXPECT_EQ(zefra::address_message(problems), std::string(code[0] == 'i' ? c.italian : c.english));
        }
    }
    // A good address gives its set; the page's own items alone are no problem.
    zefra::parameter_set P;
    std::vector<zefra::prepared::address_problem> problems;
    ASSERT_TRUE(zefra::prepared::read_whole_address("?k1=12&lang=xx&mu=0,4", P, &problems));
    EXPECT_EQ(P.k1, 12);
    EXPECT_EQ(P.mu, 0.4f);
    // An unknown language, said on the same line; the set is still taken.
    problems = {{zefra::prepared::address_problem::unknown_language, "lang", "xx"}};
    EXPECT_EQ(zefra::address_message(problems), "Address parameters not used: lang: \"xx\" is not a ZEFRA language (it, en).");
    // Many problems: the first twelve named, the rest counted.
    std::string many;
    for (int i = 0; i < 20; ++i) many += "&z" + std::to_string(i) + "=1";
    problems.clear();
    EXPECT_FALSE(zefra::prepared::read_whole_address(many, P, &problems));
    const std::string line = zefra::address_message(problems);
    EXPECT_NE(line.find("z11: unknown name; ... (8 more). The names"), std::string::npos) << line;
    EXPECT_EQ(line.find("z12"), std::string::npos) << line;
    // A file opened on the page that carries no set.
    zefra::prepared::problem p;
    p.line = 3;
    p.name = "k2";
    EXPECT_EQ(zefra::picture_message("lesson\x07.txt", p), "\"lesson\\x07.txt\": no ZEFRA set to open (line 3, k2)");
    ASSERT_TRUE(zefra::choose_language("it"));
    EXPECT_EQ(zefra::picture_message("shot.png", zefra::prepared::problem{}), "\"shot.png\": nessun insieme di ZEFRA da aprire");
}

// ---- the build's check of the catalogs -----------------------------------------------

namespace {

// A catalog folder: a template of one text with its room, po/LINGUAS with en, and
// the English catalog given.
struct catalog_fixture {
    std::string dir;
    explicit catalog_fixture(const std::string& name) : dir(temp_folder("catalog-" + name)) {
        fs::create_directories(dir + "/po");
        write(dir + "/po/LINGUAS", "en\n");
        write(dir + "/zefra.hlp", "AIUTO\n");
    }
    ~catalog_fixture() { fs::remove_all(dir); }
    // Runs embed_catalogs; its status and what it said.
    int run(std::string* said) const {
        const std::string cmd = "timeout -k 5 30 " + quote(ZEFRA_EMBED_CATALOGS) + " " +
                                quote(dir + "/po/zefra.pot") + " " + quote(dir + "/po/LINGUAS") + " " +
                                quote(dir + "/po") + " " + quote(dir) + " " + quote(dir + "/out.cpp") +
                                " >" + quote(dir + "/said.txt") + " 2>&1";
        const int st = std::system(cmd.c_str());
        *said = read_text(dir + "/said.txt");
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
};

const char po_header[] =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

std::string entry(const std::string& comment, const std::string& id, const std::string& str,
                  const std::string& flags = "") {
    std::string e;
    if (!comment.empty()) e += "#. " + comment + "\n";
    if (!flags.empty()) e += "#, " + flags + "\n";
    return e + "msgid \"" + id + "\"\nmsgstr \"" + str + "\"\n\n";
}

}  // namespace

// Every way a text could not be shown where it stands stops the build with the text,
// the file and what is wrong: longer than its room, missing, empty or fuzzy, a
// character code page 437 has not or the font draws blank, a printf conversion, a
// text without its room, a help file with a character the text screen cannot show.
TEST(CatalogCheck, RefusesEveryTextThatCannotBeShown) {
    const std::string room8 = "TRANSLATORS: room 8 (the menu bar from x 30 to F2 at x 100)";
    struct bad {
        const char* name;
        std::string pot;   // after the header
        std::string po;
        std::string help_en;
        std::string message;
    };
    const bad cases[] = {
        {"fits", entry(room8, "AIUTO.", ""), entry(room8, "AIUTO.", "HELP."), "", ""},
        {"too-long", entry(room8, "AIUTO.", ""), entry(room8, "AIUTO.", "HELP ME NOW."), "",
         "\"HELP ME NOW.\" (for \"AIUTO.\") needs 12 columns, its room is 8"},
        {"italian-too-long", entry(room8, "AIUTO E ALTRO.", ""), entry(room8, "AIUTO E ALTRO.", "HELP."), "",
         "\"AIUTO E ALTRO.\" needs 14 columns, its room is 8"},
        {"narrowest-room", entry(room8 + "\n#. TRANSLATORS: room 6", "AIUTO.", ""),
         entry("", "AIUTO.", "HELP ME"), "", "needs 7 columns, its room is 6"},
        {"missing", entry(room8, "AIUTO.", ""), "", "", "po/en.po: no translation of \"AIUTO.\""},
        {"empty", entry(room8, "AIUTO.", ""), entry(room8, "AIUTO.", ""), "",
         "the translation of \"AIUTO.\" is empty"},
        {"fuzzy", entry(room8, "AIUTO.", ""), entry(room8, "AIUTO.", "HELP.", "fuzzy"), "",
         "the translation of \"AIUTO.\" is marked fuzzy"},
        {"not-cp437", entry(room8, "AIUTO.", ""), entry(room8, "AIUTO.", "\xE2\x82\xAC 5"), "",
         "U+20AC (\xE2\x82\xAC) is not in code page 437"},
        {"blank-glyph", entry(room8, "AIUTO.", ""), entry(room8, "AIUTO.", "HELP \xE2\x88\x9E"), "",
         "U+221E (\xE2\x88\x9E) has no glyph in the 8x8 font"},
        {"conversion", entry(room8, "AIUTO.", ""), entry(room8, "AIUTO.", "%d HELP"), "",
         "holds a printf conversion"},
        {"no-room", entry("", "AIUTO.", ""), entry("", "AIUTO.", "HELP."), "",
         "\"AIUTO.\" has no room"},
        {"help-not-cp437", entry(room8, "AIUTO.", ""), entry(room8, "AIUTO.", "HELP."),
         "HELP \xE2\x80\x9Cquoted\xE2\x80\x9D\n", "zefra-en.hlp: U+201C"},
        {"help-blank-glyph", entry(room8, "AIUTO.", ""), entry(room8, "AIUTO.", "HELP."),
         "HELP \xE2\x98\xBA\n", "zefra-en.hlp: U+263A (\xE2\x98\xBA) has no glyph in the 8x16 font"},
    };
    for (const bad& c : cases) {
        SCOPED_TRACE(c.name);
        catalog_fixture f(c.name);
        write(f.dir + "/po/zefra.pot", po_header + c.pot);
        write(f.dir + "/po/en.po", po_header + c.po);
        if (!c.help_en.empty()) write(f.dir + "/zefra-en.hlp", c.help_en);
        std::string said;
        const int status = f.run(&said);
        if (c.message.empty()) {
            EXPECT_EQ(status, 0) << said;
            EXPECT_NE(read_text(f.dir + "/out.cpp").find("\"HELP.\""), std::string::npos);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_NE(said.find(c.message), std::string::npos) << said;
            EXPECT_FALSE(fs::exists(f.dir + "/out.cpp"));
        }
    }
}

// The program's own catalogs pass, and one English text made too long fails them,
// naming the text and its room.
TEST(CatalogCheck, TheProgramsCatalogsFailOnALongerText) {
    catalog_fixture f("program");
    fs::copy_file(source_dir + "/po/zefra.pot", f.dir + "/po/zefra.pot");
    fs::copy_file(source_dir + "/zefra.hlp", f.dir + "/zefra.hlp", fs::copy_options::overwrite_existing);
    std::string po = read_text(source_dir + "/po/en.po");
    write(f.dir + "/po/en.po", po);
    std::string said;
    ASSERT_EQ(f.run(&said), 0) << said;

    const std::string was = "msgstr \"HELP.\"";
    ASSERT_NE(po.find(was), std::string::npos);
    po.replace(po.find(was), was.size(), "msgstr \"HELP AND MANUAL.\"");
    write(f.dir + "/po/en.po", po);
    EXPECT_EQ(f.run(&said), 1);
    EXPECT_NE(said.find("\"HELP AND MANUAL.\" (for \"AIUTO.\") needs 16 columns, its room is 8"),
              std::string::npos)
        << said;
}

namespace {

// The English texts as a reader meets them: every msgstr of po/en.po, one a line,
// with the catalog's escapes undone.
std::string english_catalog_texts() {
    std::istringstream in(read_text(source_dir + "/po/en.po"));
    std::string texts;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("msgstr \"", 0) != 0) continue;
        const std::string quoted = line.substr(8, line.size() - 9);
        for (std::size_t i = 0; i < quoted.size(); ++i) {
            if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
            texts += quoted[i];
        }
        texts += '\n';
    }
    return texts;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The English screens and help as an English-speaking class reads them: one name for
// each quantity, the textbook's words, and none of the words carried over from the
// Italian (the first column says where each term must stand).
TEST(Glossary, EnglishTextsSayTheTextbooksWords) {
    const std::string catalog = english_catalog_texts();
    const std::string help = read_text(source_dir + "/zefra-en.hlp");
    const std::string italian_help = read_text(source_dir + "/zefra.hlp");
    ASSERT_NE(catalog.find("HELP."), std::string::npos);
    ASSERT_NE(help.find("THE PHYSICS"), std::string::npos);
    enum where { on_screen, in_help, in_italian_help };
    const struct {
        where in;
        const char* term;
    } required[] = {
        {on_screen, "Exit? [y = yes / n = no]"},
        {on_screen, "POSITION-TIME GRAPH"},
        {on_screen, "VELOCITY-TIME GRAPH"},
        {on_screen, "ENERGY-TIME GRAPH"},
        {on_screen, "PHASE PORTRAIT"},
        {on_screen, "Phase portrait"},
        {on_screen, "GRAPHS\n"},
        {on_screen, "DAMPING OF THE TWO SYSTEMS"},
        {on_screen, "critically damped"},
        {on_screen, "undamped"},
        {on_screen, "alpha (damped w)"},
        {on_screen, "MOTION TOO LARGE FOR THE SCALE"},
        {on_screen, "ADJUSTED"},
        {on_screen, "values calculated\nfrom the parameters you set"},
        {on_screen, "K kinetic"},
        {on_screen, "U potential"},
        {on_screen, "Q dissipated"},
        {on_screen, "E0 (t = 0)"},
        {on_screen, "ZEFRA set"},
        {on_screen, "ZEFRA language"},
        {on_screen, "five graphs"},
        {on_screen, "F1-F5"},
        {on_screen, "X0s = "},
        {on_screen, "New X0s: "},
        {in_help, "Exit? [y = yes / n = no]"},
        {in_help, "x_eq = m·g / k"},
        {in_help, "peak-to-peak"},
        {in_help, "damping coefficient"},
        {in_help, "damping rate"},
        {in_help, "decay constant"},
        {in_help, "w0 = √(k/m)"},
        {in_help, "critically damped"},
        {in_help, "undamped when µ = 0"},
        {in_help, "damped\nangular frequency"},
        {in_help, "phase portrait"},
        {in_help, "position-time graph"},
        {in_help, "initial extension"},
        {in_help, "gravitational"},
        {in_help, "DAMPING OF THE TWO SYSTEMS"},
        {in_help, "MOTION TOO LARGE FOR THE SCALE"},
        {in_help, "E0 at t = 0"},
        {in_help, ".csv"},
        {in_italian_help, ".csv"},
    };
    for (const auto& r : required) {
        const std::string& text = r.in == on_screen ? catalog : r.in == in_help ? help : italian_help;
        EXPECT_NE(text.find(r.term), std::string::npos)
            << (r.in == on_screen ? "po/en.po" : r.in == in_help ? "zefra-en.hlp" : "zefra.hlp")
            << " lacks \"" << r.term << "\"";
    }
    // Italianisms, other names for a quantity named above, and the old typos; in
    // either case, over the catalog and the help alike.
    const char* const unwanted[] = {
        "elongation", "alfa", "phase diagram", "height energy", "GRAPHICAL PROCESSING",
        "REGIME OF", "ADAPTED", "UNSUITABLE", "U stored", "E0 at the start", "set of ZEFRA",
        "language of ZEFRA", "full excursion", "excursion of the velocity",
        "Xs0", "Xp0", "A = m", "(x - A)", "Confirm exit", "[s/n]", "[s = yes", "w = √", "·w)",
        "the damping eps", "µ    damping [", "calculations on the data", "just different",
        "three bars a system", "four graphs", "F1-F4", "critical\n", "series.\n",
        "TIME GRAPH OF THE", "Graph of x", "Graph of v", "Graph of the", " ?",
    };
    for (const char* u : unwanted) {
        EXPECT_EQ(lower(catalog).find(lower(u)), std::string::npos) << "po/en.po says \"" << u << "\"";
        EXPECT_EQ(lower(help).find(lower(u)), std::string::npos) << "zefra-en.hlp says \"" << u << "\"";
    }
    // The help's "F1 HELP. ... ESC EXIT." leaves labels out; on the screens an
    // ellipsis follows its word.
    EXPECT_EQ(catalog.find(" ..."), std::string::npos);
}
