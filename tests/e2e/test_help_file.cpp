// F1 from anywhere: the runner started from other folders, copied elsewhere or laid out
// like an installed prefix finds zefra.hlp and shows its first page, whichever folder
// it was started in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "shell/help_file.h"
#include "support/headless_run.h"

using namespace zefra;

using namespace test_support;
namespace fs = std::filesystem;

namespace {

// Three help texts that differ on their first page.
const char* const text_beside = "AIUTO ACCANTO AL PROGRAMMA\n";
const char* const text_share = "AIUTO NELLA CARTELLA DEI DATI\n";
const char* const text_here = "AIUTO NELLA CARTELLA CORRENTE\n";

class HelpFile : public ::testing::Test {
protected:
    std::string root;
    void SetUp() override {
        root = temp_folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(root); }

    std::string folder(const std::string& name) {
        fs::create_directories(root + "/" + name);
        return root + "/" + name;
    }
    static void write(const std::string& file, const std::string& text) {
        std::ofstream(file) << text;
    }
    // The build's runner copied into folder: it finds only what lies around the copy.
    static std::string copy_runner(const std::string& folder) {
        const std::string runner = folder + "/zefra-headless";
        fs::copy_file(ZEFRA_HEADLESS, runner, fs::copy_options::overwrite_existing);
        return runner;
    }
    // The first help page as runner shows it when started in cwd; the snapshot is
    // named relative to cwd, so it must land there whatever folder the pager ran in.
    static image first_page(const std::string& runner, const std::string& cwd) {
        run_result r = run_headless(runner, cwd, {"Space", "F1", "snap:page.png"});
        EXPECT_EQ(r.status, 0) << read_text(cwd + "/stderr.txt");
        image img;
        EXPECT_TRUE(read_png(cwd + "/page.png", &img)) << "no snapshot in " << cwd;
        return img;
    }
    // The page a text gives the way the program always found it: in the current folder,
    // with no copy beside the runner.
    image page_of(const std::string& text) {
        const std::string here = folder("reference-" + std::to_string(++references));
        write(here + "/zefra.hlp", text);
        return first_page(copy_runner(folder("reference-bin-" + std::to_string(references))), here);
    }
    int references = 0;
};

std::vector<std::string> read_lines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int lit(const image& img) {
    int n = 0;
    for (auto c : img.px) n += c != 0;
    return n;
}

}  // namespace

TEST_F(HelpFile, BuildRunnerFromAnEmptyFolderShowsTheSourceHelp) {
    const image expected = page_of(read_text(std::string(ZEFRA_SOURCE_DIR) + "/zefra.hlp"));
    ASSERT_EQ(expected.height, 400);
    ASSERT_GT(lit(expected), 2000);   // a full page of text, not a one-line message
    const std::string empty = folder("empty");
    const image page = first_page(ZEFRA_HEADLESS, empty);
    EXPECT_EQ(page.px, expected.px);
}

TEST_F(HelpFile, FirstCopyFoundWins) {
    // Where copies lie, relative to a runner in prefix/bin and a separate current folder.
    struct layout {
        const char* name;
        bool beside, share, here;
        const char* expected;
    };
    const layout layouts[] = {
        {"beside the runner before everything", true, true, true, text_beside},
        {"beside the runner before the current folder", true, false, true, text_beside},
        {"prefix data folder before the current folder", false, true, true, text_share},
        {"prefix data folder alone", false, true, false, text_share},
    };
    const image beside_page = page_of(text_beside), share_page = page_of(text_share);
    ASSERT_NE(beside_page.px, share_page.px);
    int n = 0;
    for (const layout& l : layouts) {
        SCOPED_TRACE(l.name);
        const std::string prefix = "prefix-" + std::to_string(++n);
        const std::string bin = folder(prefix + "/bin");
        const std::string share = folder(prefix + "/share/zefra");
        const std::string here = folder(prefix + "-cwd");
        if (l.beside) write(bin + "/zefra.hlp", text_beside);
        if (l.share) write(share + "/zefra.hlp", text_share);
        if (l.here) write(here + "/zefra.hlp", text_here);
        const image page = first_page(copy_runner(bin), here);
        EXPECT_EQ(page.px, (l.expected == text_beside ? beside_page : share_page).px);
        // Snapshots go where the user asked, not into the folder the pager ran in.
        EXPECT_FALSE(fs::exists(bin + "/page.png"));
        EXPECT_FALSE(fs::exists(share + "/page.png"));
    }
}

TEST_F(HelpFile, FolderNameWithQuoteAndSemicolonChangesNothingThatRuns) {
    const image expected = page_of(text_beside);
    const char* const names[] = {
        "it's; touch pwned; '",
        "a\"b; touch pwned #",
        "$(touch pwned) `touch pwned`",
        "x | touch pwned && cd ..",
    };
    int n = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string odd = folder(name);
        write(odd + "/zefra.hlp", text_beside);
        const std::string here = folder("cwd-" + std::to_string(++n));
        const image page = first_page(copy_runner(odd), here);
        EXPECT_EQ(page.px, expected.px);
        for (const std::string& f : {odd, here, root})
            EXPECT_FALSE(fs::exists(f + "/pwned")) << "a command ran in " << f;
    }
}

// ---- what the help says -------------------------------------------------------------------

namespace {

// The help's lines as the pager shows them, one a row (none is wider than the screen).
std::vector<std::string> rows_of(const std::string& text) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return rows;
}

// Characters, not bytes: the file is UTF-8.
std::size_t columns(const std::string& row) {
    std::size_t n = 0;
    for (unsigned char c : row) n += (c & 0xC0) != 0x80;
    return n;
}

// Rows first..last (text rows of 16 pixels) of a 640x400 text screen.
std::vector<std::uint8_t> text_rows(const image& img, int first, int last) {
    return std::vector<std::uint8_t>(img.px.begin() + first * 16 * 640,
                                     img.px.begin() + (last + 1) * 16 * 640);
}

// Each help file and what it must say in its own language: its sections, all of them in
// the order they come (the same place in every language means the same section), and
// the key back to the program on its last line.
struct help_text {
    const char* file;
    std::vector<std::string> required;
    const char* last_line;
};
const help_text help_texts[] = {
    {"zefra.hlp",
     {"CHE COSA SIMULA", "LA FISICA", "IL MENU PRINCIPALE", "F2 - PARAMETRI", "F3 - SIMULAZIONE",
      "F4 - GRAFICI", "F5 - REGIME DEI SISTEMI", "LA FINESTRA DATI", "LE UNITA'",
      "LA FINESTRA DEL PROGRAMMA", "QUESTA GUIDA"},
     "Premere un tasto qualsiasi per tornare al programma"},
    {"zefra-en.hlp",
     {"WHAT IT SIMULATES", "THE PHYSICS", "THE MAIN MENU", "F2 - PARAMETERS", "F3 - SIMULATION",
      "F4 - GRAPHS", "F5 - THE DAMPING CARD", "THE DATA WINDOW", "THE UNITS",
      "THE PROGRAM WINDOW", "THIS HELP"},
     "Press any key to return to the program"},
};

// The Unicode characters of a UTF-8 row; a broken sequence gives U+FFFD.
std::u32string characters(const std::string& row) {
    std::u32string out;
    for (std::size_t i = 0; i < row.size();) {
        const unsigned char lead = static_cast<unsigned char>(row[i]);
        int more = -1;   // continuation bytes after the lead byte; -1: not a lead byte
        if (lead < 0x80)
            more = 0;
        else if ((lead & 0xE0) == 0xC0)
            more = 1;
        else if ((lead & 0xF0) == 0xE0)
            more = 2;
        else if ((lead & 0xF8) == 0xF0)
            more = 3;
        char32_t c = more > 0 ? lead & (0x3F >> more) : lead;
        bool whole = more >= 0 && i + more < row.size();
        for (int k = 1; whole && k <= more; ++k) {
            const unsigned char next = static_cast<unsigned char>(row[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        out.push_back(whole ? c : U'\uFFFD');
        i += whole ? more + 1 : 1;
    }
    return out;
}

}  // namespace

TEST_F(HelpFile, FirstPageListsEverySectionAndTheLastLineNamesTheKeyBack) {
    constexpr std::size_t page = 24;   // rows before the pager's prompt
    // Per file: its sections, and where each one of its list stands among them.
    std::vector<std::vector<std::string>> sections;
    std::vector<std::vector<std::ptrdiff_t>> places;
    for (const help_text& help : help_texts) {
        SCOPED_TRACE(help.file);
        const std::vector<std::string> rows =
            rows_of(read_text(std::string(ZEFRA_SOURCE_DIR) + "/" + help.file));
        ASSERT_GT(rows.size(), 48u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_LE(columns(rows[i]), 78u) << "line " << i + 1;
            // The text screen has code page 437 glyphs only: any other character would
            // show as something else or as nothing.
            for (char32_t c : characters(rows[i]))
                EXPECT_GE(plat::unicode_to_cp437(c), 0)
                    << "line " << i + 1 << ": U+" << std::hex << std::uppercase << std::uint32_t(c);
        }

        // A section is a heading underlined with dashes; the first page names each one,
        // in the order the sections come.
        std::vector<std::string> headings;
        std::size_t listed_after = 0;
        for (std::size_t i = page; i + 1 < rows.size(); ++i) {
            const std::string& h = rows[i];
            if (h.empty() || rows[i + 1] != std::string(h.size(), '-')) continue;
            headings.push_back(h);
            std::size_t listed = page;
            for (std::size_t j = 0; j < page && listed == page; ++j)
                if (rows[j].find("  " + h + "  ") == 0) listed = j;
            EXPECT_LT(listed, page) << "\"" << h << "\" is not in the contents";
            if (listed == page) continue;
            EXPECT_GT(listed, listed_after) << "\"" << h << "\" is listed before the section above it";
            listed_after = listed;
        }
        std::vector<std::ptrdiff_t> at;
        for (const std::string& h : help.required) {
            const auto found = std::find(headings.begin(), headings.end(), h);
            EXPECT_TRUE(found != headings.end()) << "no section \"" << h << "\"";
            at.push_back(found - headings.begin());
        }
        EXPECT_NE(rows.back().find(help.last_line), std::string::npos) << rows.back();
        sections.push_back(headings);
        places.push_back(at);
    }
    // Every language has the same sections in the same order: as many of them, and each
    // one at the same place among them.
    for (std::size_t i = 1; i < sections.size(); ++i) {
        SCOPED_TRACE(help_texts[i].file);
        EXPECT_EQ(sections[i].size(), sections[0].size());
        EXPECT_EQ(places[i], places[0]);
    }

    const std::vector<std::string> rows =
        rows_of(read_text(std::string(ZEFRA_SOURCE_DIR) + "/zefra.hlp"));
    // Through the runner: the first page is the file's first 24 lines; paged to its
    // end, its last line stands on the last row above the cursor, and one key goes
    // back to the main screen.
    std::string first;
    for (std::size_t j = 0; j < page; ++j) first += rows[j] + "\n";
    const image contents = page_of(first);
    const image last_line = page_of(rows.back() + "\n");

    const std::string here = folder("whole");
    std::vector<std::string> tokens = {"Space", "snap:main.png", "F1", "snap:first.png"};
    for (std::size_t shown = page; shown < rows.size(); shown += page) tokens.push_back("Space");
    tokens.insert(tokens.end(), {"snap:end.png", "Space", "snap:back.png"});
    const run_result r = run_headless(ZEFRA_HEADLESS, here, tokens);
    ASSERT_EQ(r.status, 0);
    image shown, end, main, back;
    ASSERT_TRUE(read_png(here + "/first.png", &shown));
    ASSERT_TRUE(read_png(here + "/end.png", &end));
    ASSERT_TRUE(read_png(here + "/main.png", &main));
    ASSERT_TRUE(read_png(here + "/back.png", &back));
    EXPECT_EQ(text_rows(shown, 0, 23), text_rows(contents, 0, 23));
    EXPECT_EQ(text_rows(end, 23, 23), text_rows(last_line, 0, 0));
    EXPECT_EQ(text_rows(end, 24, 24), std::vector<std::uint8_t>(16 * 640, 0));
    EXPECT_EQ(back.px, main.px);
}

// The pager's shell escape (`!`, and `:!` the same way) finds nothing to run, nor
// does its editor key (which does nothing on a pipe anyway); the pager pages on.
TEST_F(HelpFile, PagerShellEscapeRunsNothing) {
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "riga " + std::to_string(i) + " della guida\n";
    const std::string bin = folder("bin");
    const std::string here = folder("cwd");
    write(bin + "/zefra.hlp", text);
    const std::string marker = root + "/ran";
    run_result r = run_headless(copy_runner(bin), here,
                                {"Space", "F1", "!", "text:touch " + marker, "Enter", "Space",
                                 "snap:next.png", "q", "Space", "snap:back.png"});
    EXPECT_EQ(r.status, 0) << read_text(here + "/stderr.txt");
    EXPECT_FALSE(fs::exists(marker)) << "the pager ran a command";
    // Space still went on through the text, q still ended the pager.
    image next, back;
    ASSERT_TRUE(read_png(here + "/next.png", &next));
    EXPECT_EQ(next.height, 400);
    EXPECT_GT(lit(next), 2000);
    ASSERT_TRUE(read_png(here + "/back.png", &back));
    EXPECT_EQ(back.height, 480);
}

// Only a regular file is ever taken for the help, wherever it lies: a FIFO (which would
// block the command in its open for good), a folder or nothing of that name sends the
// search on to the next place, and with no place left the help's screen says so.
TEST_F(HelpFile, OnlyARegularFileIsTakenInEachPlace) {
    const bool installed = !help_folder_among({installed_help_folder()}).empty();
    enum place { beside, share, here, places };
    const char* const texts[places] = {text_beside, text_share, text_here};
    const char* const place_names[places] = {"beside the runner", "prefix data folder", "current folder"};
    const char* const kinds[] = {"FIFO", "directory", "missing"};
    const image pages[places] = {page_of(text_beside), page_of(text_share), page_of(text_here)};
    int n = 0;
    for (int bad = beside; bad < places; ++bad)
        for (const char* kind : kinds) {
            SCOPED_TRACE(std::string(kind) + " in the " + place_names[bad]);
            if (bad == here && installed) continue;   // the installed copy would answer
            const std::string prefix = "prefix-" + std::to_string(++n);
            const std::string folders[places] = {folder(prefix + "/bin"), folder(prefix + "/share/zefra"),
                                                 folder(prefix + "-cwd")};
            const std::string help = folders[bad] + "/zefra.hlp";
            if (kind == kinds[0]) {
                ASSERT_EQ(::mkfifo(help.c_str(), 0644), 0);
            }
            if (kind == kinds[1]) fs::create_directory(help);
            for (int later = bad + 1; later < places; ++later)
                write(folders[later] + "/zefra.hlp", texts[later]);
            const std::string cwd = folders[here];
            // Bounded: a FIFO taken for the help would hold the run for good.
            const std::string cmd = "cd " + quote(cwd) + " && timeout -k 5 30 " +
                                    quote(copy_runner(folders[beside])) +
                                    " --log run.log Space F1 snap:page.png Space snap:back.png"
                                    " </dev/null >stdout.txt 2>stderr.txt";
            const int st = std::system(cmd.c_str());
            ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << read_text(cwd + "/stderr.txt");
            image page, back;
            ASSERT_TRUE(read_png(cwd + "/page.png", &page));
            ASSERT_TRUE(read_png(cwd + "/back.png", &back));
            EXPECT_EQ(back.height, 480);   // a key still brings the menu back
            if (bad + 1 < places) {
                EXPECT_EQ(page.px, pages[bad + 1].px);
                EXPECT_EQ(read_text(cwd + "/run.log").find("Guida non disponibile"), std::string::npos);
            } else {
                // What the text screen was given, wrapped rows joined again.
                std::string screen;
                for (const std::string& line : read_lines(cwd + "/run.log")) {
                    const auto at = line.find(" text ");
                    if (at == std::string::npos) continue;
                    const auto col = line.find(' ', at + 6), row = line.find(' ', col + 1);
                    screen += line.substr(row + 1);
                }
                EXPECT_EQ(screen.rfind("Guida non disponibile: nessun file zefra.hlp leggibile in  " +
                                       folders[beside] + "  ",
                                       0),
                          0u)
                    << screen;
                EXPECT_NE(screen.find("  " + fs::canonical(cwd).string() + " (la cartella corrente)"),
                          std::string::npos)
                    << screen;
            }
        }
}
