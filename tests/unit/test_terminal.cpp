// The help's terminal fed bytes directly: what a pager or a shell writes, the few
// VT100 sequences it keeps, the sequences it swallows, UTF-8 as code page 437 and
// the wrapping and scrolling of its 80x25 cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_terminal.h"
#include "platform/utf8.h"

namespace {

constexpr int cols = plat::text_grid::cols;
constexpr int rows = plat::text_grid::rows;

// One byte per cell, row after row from the top left, so row r begins at r * cols. The terminal
// gets a bare pointer to these cells and no size, so the vector must hold cols * rows bytes,
// outlive the terminal and not be reallocated while in use.
struct screen {
    std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(cols * rows, ' ');

    // Row r without its trailing blanks.
    std::string row(int r) const {
        std::string s(cells.begin() + r * cols, cells.begin() + (r + 1) * cols);
        // On a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // string goes and the row reads as "".
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    std::vector<std::string> first_rows(std::size_t n) const {
        std::vector<std::string> out;
        for (int r = 0; r < static_cast<int>(n); ++r) out.push_back(row(r));
        return out;
    }
};

// Feeds all the bytes in one call to a new terminal on a blank screen. Only the first n_rows rows
// come back, so whatever lands below them goes unseen.
std::vector<std::string> shown(const std::string& bytes, std::size_t n_rows) {
    screen s;
    plat::text_terminal term(s.cells.data());
    term.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return s.first_rows(n_rows);
}

TEST(Terminal, BytesToCells) {
    const std::string unterminated_osc = "\x1b]0;title with no end";
    // Some literals are split because a hex escape takes every hex digit after it: "\x07after"
    // would read the a and f as part of the number. In the cursor case, line2 leaves the cursor at
    // column 5; up 1 and forward 2 put "!" at column 7, then back 3 from column 8 puts "?" at
    // column 5, giving "line1? !".
    struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> rows;
    } cases[] = {
        {"text and line ends", "one\r\ntwo\nx\rthree", {"one", "two", "three"}},
        {"tab stops every 8 columns", "a\tb\tc", {"a       b       c"}},
        {"backspace overwrites", "ab\bX", {"aX"}},
        {"bell and other controls show nothing", "a\x07\x01\x7f" "b", {"ab"}},
        {"cursor to row and column", "\x1b[3;5Hx\x1b[Hy", {"y", "", "    x"}},
        {"cursor up, forward, back", "line1\r\nline2\x1b[1A\x1b[2C!\x1b[3D?", {"line1? !", "line2"}},
        {"a line feed keeps the column", "ab\ncd", {"ab", "  cd"}},
        {"erase to the end of the line", "abcdef\r\x1b[2C\x1b[K", {"ab"}},
        {"erase the line to the cursor", "abcdef\x1b[3D\x1b[1K", {"    ef"}},
        {"erase the screen, the cursor stays", "top\r\nrest\x1b[2Jz", {"", "    z"}},
        {"colours and private modes swallowed", "\x1b[1;31mred\x1b[0m\x1b[?25l!", {"red!"}},
        {"control byte inside CSI acts", "a\x1b[1\nb", {"a", " b"}},
        {"character set selection swallowed", "\x1b(Bok\x1b)0", {"ok"}},
        {"OSC to BEL", "\x1b]0;title\x07" "after", {"after"}},
        {"OSC to ESC backslash", "\x1b]8;;uri\x1b\\link", {"link"}},
        {"DCS, PM and APC to their end", "\x1bPq#0\x1b\\a\x1b^pm\x1b\\b\x1b_apc\x07" "c", {"abc"}},
        {"unterminated OSC ends at the line end", unterminated_osc + "\r\n--More--",
         {"", "--More--"}},
        {"ESC inside OSC starts a sequence", "\x1b]0;t\x1b[2Cx", {"  x"}},
        {"CAN cancels a string", "\x1b]0;t\x18shown", {"shown"}},
        {"unterminated OSC ends at its bound",
         "\x1b]" + std::string(plat::text_terminal::longest_string, 'x') + "shown",
         {"shown"}},
        {"UTF-8 to code page 437", "caff\xc3\xa8 \xc2\xb5 \xe2\x94\x80", {"caff\x8a \xe6 \xc4"}},
        {"a character the code page lacks", "\xe2\x82\xac|\xf0\x9f\x98\x80", {"?|?"}},
        {"cut short: one ?, the byte starts afresh", "\xc3" "A\xe2\x94" "B", {"?A?B"}},
        {"stray continuation and bad first bytes", "\x80\xbf\xf8\xff", {"????"}},
        {"overlong forms", "\xc0\xaf|\xe0\x80\xaf|\xf0\x80\x80\xaf|\xc1\xbf", {"?|?|?|?"}},
        {"surrogates", "\xed\xa0\x80|\xed\xbf\xbf", {"?|?"}},
        {"above U+10FFFF", "\xf4\x90\x80\x80", {"?"}},
        {"a full line wraps at the next glyph", std::string(cols, 'a') + "b",
         {std::string(cols, 'a'), "b"}},
        {"a full line and a line end: no blank row", std::string(cols, 'a') + "\r\nb",
         {std::string(cols, 'a'), "b"}},
        {"the tab holds at the last column", std::string(78, '.') + "\tX", {std::string(78, '.') + " X"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The length of a case's expected rows also sets how many are compared, so an effect
        // further down needs its empty rows listed too.
        EXPECT_EQ(shown(c.bytes, c.rows.size()), c.rows);
    }
}

TEST(Terminal, ScrollsAtTheBottomAndKeepsWithinItsCells) {
    // 30 numbered lines: the last 25 stay, the first five scrolled off; the cells
    // around the screen's are never written.
    std::vector<std::uint8_t> memory(cols * rows + 2 * cols, 0xA5);
    // One row of 0xA5 stays on each side of the screen as a guard; only the cells between are
    // blanked and given to the terminal.
    std::fill(memory.begin() + cols, memory.end() - cols, ' ');
    plat::text_terminal term(memory.data() + cols);
    std::string bytes;
    // Each number ends with a line feed: 24 of them reach the bottom row and the other 6 scroll.
    // So 7 to 30 stand in rows 0 to 23 and row 24 is blank.
    for (int i = 1; i <= 30; ++i) bytes += std::to_string(i) + "\r\n";
    // "!" lands in the last cell, row 24 column 79, and must not scroll by itself, or 30 would
    // leave row 23. The moves back stop at row 0 column 0, and one step right puts "^" beside the
    // 7.
    bytes += "\x1b[99;99H!\x1b[99A\x1b[99D\x1b[1C^";  // moves clamped to the screen
    term.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    auto cell_row = [&](int r) {
        // The + 1 skips the guard row in front of the screen.
        std::string s(memory.begin() + cols * (r + 1), memory.begin() + cols * (r + 2));
        return s.substr(0, s.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(cell_row(0), "7^");
    EXPECT_EQ(cell_row(23), "30");
    EXPECT_EQ(cell_row(24), std::string(cols - 1, ' ') + "!");
    for (int i = 0; i < cols; ++i) {
        EXPECT_EQ(memory[i], 0xA5);
        EXPECT_EQ(memory[memory.size() - 1 - i], 0xA5);
    }
}

TEST(Terminal, SequencesCutBetweenReads) {
    // A read may end anywhere in a sequence: fed a byte at a time, the screen is the
    // same as fed at once.
    const std::string bytes = "caff\xc3\xa8\x1b[2;3Hx\x1b]0;t\x07y\xe2\x94\x80";
    screen whole, bytewise;
    plat::text_terminal a(whole.cells.data()), b(bytewise.cells.data());
    a.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    for (char ch : bytes) {
        const auto u = static_cast<unsigned char>(ch);
        // The byte is a local of this pass, so an unfinished sequence has to be kept inside the
        // terminal from one call to the next.
        b.feed(&u, 1);
    }
    EXPECT_EQ(whole.cells, bytewise.cells);
    // Equal screens could both be wrong, so one row is also checked against known text: x at
    // column 2, the title swallowed, then y and the line glyph.
    EXPECT_EQ(whole.row(1), "  xy\xc4");
}

TEST(Utf8, EncodeDecodeAndLatin1) {
    // One character for each UTF-8 length, from one byte to four.
    for (char32_t u : {U'A', U'\u00e8', U'\u2500', U'\U0001F600'})
        EXPECT_EQ(plat::utf8::decode(plat::utf8::encode(u)), std::u32string(1, u));
    EXPECT_EQ(plat::utf8::encode(0xD800), "\xef\xbf\xbd");  // no surrogate is written
    // The long dash has no place in Latin-1 and comes out as "-", while the other two characters
    // become their single bytes.
    EXPECT_EQ(plat::utf8::to_latin1("Zefra \xc3\xa8 \xe2\x80\x94 \xc2\xb5"), "Zefra \xe8 - \xb5");
    EXPECT_EQ(plat::utf8::decode("a\xc3"), U"a?");  // the text ends inside a sequence
}

}  // namespace
