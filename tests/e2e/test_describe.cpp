// The text of each screen, as the runner's describe:FILE writes it: its numbers are
// the picture's and the table's, and saying it changes no screen and no log line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"

using namespace test_support;

namespace {

using tokens = std::vector<std::string>;

// What one run leaves behind. The exit status, log and standard error are read at once, while the
// files written by describe:, csv: and snap: tokens stay in the folder and are fetched by name
// through text().
struct described_run {
    int status;
    std::vector<std::string> log;
    std::string err;
    std::string folder;
    // Reads the file at each call and keeps no copy, so the result is what the folder holds at
    // that moment.
    std::string text(const std::string& name) const { return read_text(folder + "/" + name); }
};

// The runner under a bound of a minute, in a folder of its own.
described_run run(const std::string& name, const tokens& args) {
    described_run r;
    r.folder = temp_folder("describe-" + name);
    // The cd comes first, so relative names in the tokens ("describe:menu.txt") land in this run's
    // folder. Each argument is quoted because it passes through a shell.
    std::string cmd = "cd " + quote(r.folder) + " && timeout 60 " + quote(ZEFRA_HEADLESS) + " --log run.log";
    for (const auto& a : args) cmd += " " + quote(a);
    cmd += " </dev/null >stdout.txt 2>stderr.txt";
    const int st = std::system(cmd.c_str());
    // A run that exceeds the minute ends with timeout's own status, 124, and a shell killed by a
    // signal gives -1, so either fails a test that expects 0 or 2.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(r.folder + "/run.log");
    for (std::string line; std::getline(in, line);) r.log.push_back(line);
    r.err = r.text("stderr.txt");
    return r;
}

// The newline that ends a text adds no empty line, but blank lines inside it are kept and counted.
// An empty text gives an empty vector.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Empty cells between separators are kept ("a;;b" gives three), but a separator at the very end
// adds none ("a;b;" gives two). The column counts checked below depend on this.
std::vector<std::string> cells_of(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string c; std::getline(in, c, sep);) out.push_back(c);
    return out;
}

// The row of a text whose first cell starts with `label`.
std::vector<std::string> row_of(const std::string& text, const std::string& label) {
    // Needs a tab as well as the label, so a title or plain line that begins with the same word is
    // passed over. The first match wins.
    for (const std::string& l : lines_of(text))
        if (l.rfind(label, 0) == 0 && l.find('\t') != std::string::npos) return cells_of(l, '\t');
    return {};
}

// Compares whole lines, not parts: "Riga scelta: m = 2.500000 [kg]" does not satisfy a search for
// "m = 2.500000 [kg]".
bool has_line(const std::string& text, const std::string& line) {
    for (const std::string& l : lines_of(text))
        if (l == line) return true;
    return false;
}

}  // namespace

TEST(Describe, EachScreenSaysItsTitleAndWhatItOffers) {
    // One journey through five screens, each describe: taking the text as it stands at that point.
    // The first Esc closes F2, the next the graph menu, the third raises the exit question, and n
    // declines it.
    const described_run r = run("screens", {"describe:title.txt", "Space", "describe:menu.txt", "F2",
                                            "Down", "describe:f2.txt", "Esc", "F4", "describe:f4.txt",
                                            "Esc", "Esc", "describe:exit.txt", "n"});
    ASSERT_EQ(r.status, 0) << r.err;
    const struct {
        const char* file;
        const char* title;
        const char* line;
    } cases[] = {
        {"title.txt", "ZEFRA", "Premere un tasto per iniziare."},
        {"menu.txt", "Menu principale",
         "F1 aiuto, F2 parametri, F3 simulazione, F4 grafici, F5 regime dei due sistemi, ESC uscita."},
        {"f2.txt", "PARAMETRI MODIFICABILI", "Riga scelta: k2 = 20.000000 [N/m]"},
        {"f4.txt", "ELABORAZIONE GRAFICA", "[5] Grafico dell'energia."},
        {"exit.txt", "Uscita", "Confermi uscita [s/n] ?"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> l = lines_of(r.text(c.file));
        // Stops the test on an empty text, since l[0] is read next.
        ASSERT_FALSE(l.empty()) << c.file;
        EXPECT_EQ(l[0], c.title) << c.file;
        EXPECT_TRUE(has_line(r.text(c.file), c.line)) << c.file << ":\n" << r.text(c.file);
    }
    // The nine values of F2, each with its unit, and µ in UTF-8.
    EXPECT_TRUE(has_line(r.text("f2.txt"), "\u00b5 = 0.000000 [N*s/m]")) << r.text("f2.txt");
    // The title, the nine values and three more lines, the "Riga scelta" one among them. A line
    // added to the dialog's text changes this count.
    EXPECT_EQ(lines_of(r.text("f2.txt")).size(), 1u + 9u + 3u);
}

TEST(Describe, TheValueTypedInF2IsTheLineSaid) {
    // Two Downs from k1 reach m. typing.txt is taken after Enter has opened the field and before a
    // digit is typed. The decimal comma of "2,5" is read as 2.5, and the reopened dialog starts on
    // its first line again, hence the two Downs once more.
    const described_run r =
        run("typed", {"Space", "F2", "Down", "Down", "Enter", "describe:typing.txt", "text:2,5", "Enter", "Esc",
                      "F2", "Down", "Down", "describe:stored.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has_line(r.text("typing.txt"), "Nuova m:")) << r.text("typing.txt");
    EXPECT_TRUE(has_line(r.text("stored.txt"), "m = 2.500000 [kg]")) << r.text("stored.txt");
    EXPECT_TRUE(has_line(r.text("stored.txt"), "Riga scelta: m = 2.500000 [kg]")) << r.text("stored.txt");
}

// The card's table holds the numbers of the picture, seven digits each; checked here
// against the physics the table of samples starts from: E0 of each system is K + U
// at t = 0, the first row of csv:.
TEST(Describe, TheCardIsATableOfBothSystemsWithTheTablesNumbers) {
    // With mu=0.5 the expected eps of 0.25 follows from a mass of 1: 0.5 / (2 * 1). Both systems
    // share it because the springs do not enter the formula. The Space after the card closes it,
    // so that F4 reaches the main menu.
    const described_run r = run("card", {"--param", "mu=0.5", "--param", "Xs0=0.2", "Space", "F5",
                                         "describe:card.txt", "Space", "F4", "1", "csv:x.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string card = r.text("card.txt");
    EXPECT_EQ(row_of(card, "grandezza"), (std::vector<std::string>{"grandezza", "SERIE", "PARALLELO"}));
    EXPECT_EQ(row_of(card, "regime"), (std::vector<std::string>{"regime", "sottosmorzato", "sottosmorzato"}));
    EXPECT_EQ(row_of(card, "eps"), (std::vector<std::string>{"eps = \u00b5/(2m) [1/s]", "0.25", "0.25"}));
    EXPECT_EQ(row_of(card, "tau1")[1], "---") << "no time constant where the system oscillates";
    const std::vector<std::string> E0 = row_of(card, "E0 iniziale [J]");
    // The label and one cell for each system; E0[1] and E0[2] are read below.
    ASSERT_EQ(E0.size(), 3u) << card;

    const std::vector<std::string> csv = lines_of(r.text("x.csv"));
    ASSERT_GT(csv.size(), 5u);
    // Four lines precede the samples, so index 4 is the row at t = 0. Its decimal commas become
    // points because std::stod in the C locale would stop at the comma and read "0,25" as 0.
    std::vector<std::string> first = cells_of(csv[4], ';');
    for (std::string& c : first)
        for (char& ch : c)
            if (ch == ',') ch = '.';
    ASSERT_EQ(first.size(), 11u) << csv[4];
    // Columns 5 and 6 are the K and U of the series system, 8 and 9 those of the parallel one. A
    // column inserted in the table shifts these indices.
    const double Es = std::stod(first[5]) + std::stod(first[6]);
    const double Ep = std::stod(first[8]) + std::stod(first[9]);
    EXPECT_NEAR(std::stod(E0[1]), Es, 1e-5 * Es);
    // The bound is relative, wide enough for the rounding to seven digits; the 1e-12 keeps it
    // above zero when Ep itself is zero.
    EXPECT_NEAR(std::stod(E0[2]), Ep, 1e-5 * Ep + 1e-12);
}

// The cursor's readout says the sample the table holds at its row, to the picture's
// four decimals; the measured box comes with it.
TEST(Describe, TheCursorsReadoutIsTheTablesSample) {
    const described_run r = run("cursor", {"--param", "mu=0.3", "Space", "F4", "1", "describe:graph.txt",
                                           "PgDn", "PgDn", "Right", "describe:cursor.txt", "csv:x.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_of(r.text("graph.txt"))[0], "Grafico delle x(t).");
    const std::vector<std::string> said = lines_of(r.text("cursor.txt"));
    std::vector<std::string> csv = lines_of(r.text("x.csv"));
    // The three keys leave the cursor on sample 21, counted from 0, which is index 25 of the file
    // after its four leading lines. at() throws if the table is shorter.
    std::vector<std::string> row = cells_of(csv.at(4 + 21), ';');
    for (std::string& c : row)
        for (char& ch : c)
            if (ch == ',') ch = '.';
    char want[128];
    // Rounds the table's longer numbers as the readout does, three decimals for the time and four
    // for the elongations: 0.0123456 becomes 0.0123.
    std::snprintf(want, sizeof want, "t = %.3f s, xs = %.4f m, xp = %.4f m", std::stod(row[0]),
                  std::stod(row[1]), std::stod(row[3]));
    EXPECT_EQ(said.back(), want) << "the status is the readout";
    EXPECT_TRUE(has_line(r.text("cursor.txt"), want));
    bool measured = false;
    // Matches the beginning alone, so the measured period itself is left unchecked.
    for (const std::string& l : said) measured = measured || l.rfind("serie: misurato T = ", 0) == 0;
    EXPECT_TRUE(measured) << r.text("cursor.txt");
}

TEST(Describe, F3SaysItsStateAndWhenPausedOrAskedItsClocksAndElongations) {
    // Two presses of "-" bring the speed from x1 to x1/4. D asks for the numbers without stopping
    // the animation, and the Space after it pauses.
    const described_run r =
        run("f3", {"Space", "F3", "describe:waiting.txt", "Space", "wait:1", "describe:running.txt", "-",
                   "-", "D", "describe:asked.txt", "Space", "describe:paused.txt", "Esc"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has_line(r.text("waiting.txt"), "In attesa.")) << r.text("waiting.txt");
    const std::string running = r.text("running.txt");
    EXPECT_TRUE(has_line(running, "Animazione in corso, velocit\u00e0 x1")) << running;
    EXPECT_EQ(running.find("TEMPO REALE"), std::string::npos) << "a running F3 says no numbers unasked";
    const std::string asked = r.text("asked.txt");
    EXPECT_TRUE(has_line(asked, "Animazione in corso, velocit\u00e0 x1/4")) << asked;
    EXPECT_NE(asked.find("TEMPO REALE: "), std::string::npos) << asked;
    const std::string paused = r.text("paused.txt");
    EXPECT_TRUE(has_line(paused, "PAUSA, velocit\u00e0 x1/4")) << paused;
    EXPECT_NE(paused.find("SIMULAZIONE: "), std::string::npos) << paused;
    EXPECT_NE(paused.find("Allungamento serie: "), std::string::npos) << paused;
    EXPECT_NE(paused.find("Allungamento parallelo: "), std::string::npos) << paused;
}

TEST(Describe, InEnglishWithLang) {
    const described_run r = run("english", {"--lang", "en", "Space", "describe:menu.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_of(r.text("menu.txt"))[0], "Main menu");
}

// A side channel: the same keys with describe: tokens and without give the same
// pictures and the same log but for the describe lines, over random journeys.
TEST(Describe, SayingTheTextChangesNoScreenAndNoLogLine) {
    // A fixed seed and a plain remainder give the same journeys on every platform, since the
    // standard fixes the output of mt19937 but not that of its distributions. Adding or reordering
    // keys changes the journeys.
    std::mt19937 random(44);
    const char* keys[] = {"F2", "F3", "F4", "F5", "Esc", "Space", "1", "3", "5", "Right", "Down",
                          "Enter", "D", "-", "+", "n", "wait:0.3"};
    for (int journey = 0; journey < 6; ++journey) {
        // Both begin with Space to leave the title screen, and then get the same keys; the second
        // has a describe: after each one, with a file name of its own.
        tokens plain{"Space"}, said{"Space"};
        for (int i = 0; i < 14; ++i) {
            const std::string k = keys[random() % (sizeof keys / sizeof keys[0])];
            plain.push_back(k);
            said.push_back(k);
            said.push_back("describe:d" + std::to_string(i) + ".txt");
        }
        plain.push_back("snap:end.png");
        said.push_back("snap:end.png");
        const described_run a = run("plain", plain), b = run("said", said);
        std::string what;
        for (const auto& t : plain) what += t + " ";
        // The two statuses need only agree; neither is required to be 0.
        EXPECT_EQ(a.status, b.status) << what;
        // Drops the lines the describe: tokens log themselves. The rest must match whole and in
        // order, so a token that altered any other line would show here.
        std::vector<std::string> b_log;
        for (const std::string& l : b.log)
            if (l.find(" describe ") == std::string::npos) b_log.push_back(l);
        EXPECT_EQ(a.log, b_log) << what;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print the bytes of both pictures on
        // a mismatch.
        EXPECT_TRUE(a.text("end.png") == b.text("end.png")) << what;
    }
}

TEST(Describe, ABadFileIsRefusedWithTheSystemsReason) {
    // The folder does not exist under the run's own, so opening the file fails. The refusal is
    // status 2 with the name as typed and the system's text for the error.
    const described_run missing = run("bad", {"Space", "describe:no/such/folder/x.txt"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot write no/such/folder/x.txt: No such file or directory"),
              std::string::npos)
        << missing.err;
    // A token with nothing after the colon is refused with the same status but its own message.
    const described_run empty = run("empty", {"describe:"});
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("describe: needs a file name"), std::string::npos) << empty.err;
}
