// Console text: cell positions, ignored positions, line breaks, wrapping, the
// bottom row, text mode, and the cell-by-cell report to the backend.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/surface_internal.h"

namespace {

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh log; start() also leaves the surface in text mode, as at program start.
        plat::headless::start(plat::headless::options{}, {});
        int driver = 0, mode = 0;
        plat::initgraph(&driver, &mode, "");
        ASSERT_EQ(plat::graphresult(), 0);
    }

    // The console reports since the log had `from` lines, without their time stamps
    // ("text COL ROW STRING").
    static std::vector<std::string> texts(std::size_t from = 0) {
        std::vector<std::string> out;
        const auto& log = plat::headless::log_lines();
        for (std::size_t i = from; i < log.size(); ++i) {
            const auto at = log[i].find(" text ");
            if (at != std::string::npos) out.push_back(log[i].substr(at + 1));
        }
        return out;
    }

    static std::size_t log_mark() { return plat::headless::log_lines().size(); }

    // True when the cell at (col, row) shows `code` grey on black, all 8x16 pixels.
    static bool cell_shows(int col, int row, unsigned char code) {
        for (int r = 0; r < 16; ++r)
            for (int b = 0; b < 8; ++b) {
                const bool set = (plat::fonts::glyph8x16[code][r] >> (7 - b)) & 1;
                if (plat::getpixel(8 * (col - 1) + b, 16 * (row - 1) + r) != (set ? 7 : 0)) return false;
            }
        return true;
    }

    static std::vector<std::uint8_t> screen() {
        const std::uint8_t* fb = plat::framebuffer();
        return {fb, fb + plat::screen_width * plat::screen_height};
    }
};

TEST_F(Console, CellsSitOnTheEightBySixteenGrid) {
    const struct { int col, row; } cases[] = {{1, 1}, {80, 25}, {41, 13}, {80, 1}, {1, 25}};
    for (const auto& c : cases) {
        plat::setfillstyle(plat::SOLID_FILL, plat::BLUE);
        plat::bar(0, 0, 639, 479);
        plat::gotoxy(c.col, c.row);
        plat::printf("A");
        EXPECT_TRUE(cell_shows(c.col, c.row, 'A')) << c.col << "," << c.row;
        // The cell's black background covers the blue; its neighbours stay blue.
        const int x = 8 * (c.col - 1), y = 16 * (c.row - 1);
        EXPECT_EQ(plat::getpixel(x, y), 0);
        // getpixel reads 0 off the screen, so the checks beyond the edges are skipped.
        if (x > 0) {
            EXPECT_EQ(plat::getpixel(x - 1, y), plat::BLUE);
        }
        if (x + 8 < 640) {
            EXPECT_EQ(plat::getpixel(x + 8, y + 15), plat::BLUE);
        }
        if (y + 16 < 480) {
            EXPECT_EQ(plat::getpixel(x, y + 16), plat::BLUE);
        }
        if (y > 0) {
            EXPECT_EQ(plat::getpixel(x + 7, y - 1), plat::BLUE);
        }
    }
}

TEST_F(Console, GlyphsComeFromTheEightBySixteenFont) {
    // All 16 rows of three glyphs: a letter and two code page 437 accented letters.
    const struct {
        unsigned char code;
        std::uint8_t rows[16];
    } cases[] = {
        {'A', {0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0}},
        {0x85, {0, 0, 0x60, 0x30, 0x00, 0x78, 0x0C, 0x7C, 0xCC, 0xCC, 0xCC, 0x76, 0, 0, 0, 0}},
        {0xE6, {0, 0, 0, 0, 0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xF6, 0xC0, 0xC0, 0xC0, 0}},
    };
    for (const auto& c : cases) {
        for (int r = 0; r < 16; ++r) EXPECT_EQ(plat::fonts::glyph8x16[c.code][r], c.rows[r]) << int(c.code);
        plat::gotoxy(3, 4);
        plat::printf("%c", c.code);
        EXPECT_TRUE(cell_shows(3, 4, c.code)) << int(c.code);
    }
}

TEST_F(Console, PositionsOutsideTheGridAreIgnored) {
    const struct { int col, row; } cases[] = {
        {0, 5}, {81, 5}, {5, 0}, {5, 26}, {-1, -1}, {INT_MAX, 1}, {1, INT_MIN},
    };
    for (const auto& c : cases) {
        plat::gotoxy(10, 10);
        plat::gotoxy(c.col, c.row);
        EXPECT_EQ(plat::wherex(), 10) << c.col << "," << c.row;
        EXPECT_EQ(plat::wherey(), 10) << c.col << "," << c.row;
    }
    // The text follows the previous output.
    plat::gotoxy(10, 10);
    plat::printf("ab");
    plat::gotoxy(0, 0);
    plat::printf("c");
    EXPECT_TRUE(cell_shows(12, 10, 'c'));
    EXPECT_EQ(plat::wherex(), 13);
}

TEST_F(Console, LineBreaksAndWrapping) {
    const struct {
        int col, row;
        const char* text;
        int end_col, end_row;
        std::vector<std::string> reports;
    } cases[] = {
        {5, 3, "ab", 7, 3, {"text 5 3 ab"}},
        {5, 3, "ab\ncd", 3, 4, {"text 5 3 ab", "text 1 4 cd"}},
        {5, 3, "ab\rc", 2, 3, {"text 5 3 ab", "text 1 3 c"}},
        {79, 2, "xyz", 2, 3, {"text 79 2 xy", "text 1 3 z"}},
        {80, 2, "x", 1, 3, {"text 80 2 x"}},
        {1, 7, "\n\n", 1, 9, {}},
        {1, 1, "\xE6" "F \x85", 5, 1, {"text 1 1 \xC2\xB5" "F \xC3\xA0"}},   // logged as UTF-8
    };
    for (const auto& c : cases) {
        const std::size_t mark = log_mark();
        plat::gotoxy(c.col, c.row);
        plat::printf("%s", c.text);
        EXPECT_EQ(plat::wherex(), c.end_col) << c.text;
        EXPECT_EQ(plat::wherey(), c.end_row) << c.text;
        EXPECT_EQ(texts(mark), c.reports) << c.text;
    }
    plat::clearviewport();
    plat::gotoxy(79, 2);
    plat::printf("xyz\ncd");
    EXPECT_TRUE(cell_shows(79, 2, 'x'));
    EXPECT_TRUE(cell_shows(80, 2, 'y'));
    EXPECT_TRUE(cell_shows(1, 3, 'z'));
    EXPECT_TRUE(cell_shows(1, 4, 'c'));
    EXPECT_TRUE(cell_shows(2, 4, 'd'));
}

TEST_F(Console, NothingIsDrawnBelowTheBottomRow) {
    plat::gotoxy(1, 25);
    plat::printf("ab");
    const auto before = screen();
    const std::size_t mark = log_mark();
    plat::printf("\ncd");
    EXPECT_EQ(screen(), before);
    EXPECT_TRUE(texts(mark).empty());
    EXPECT_EQ(plat::wherex(), 1);
    EXPECT_EQ(plat::wherey(), 25);
    plat::printf("more");   // still off the bottom: no scrolling on the graphics screen
    EXPECT_EQ(screen(), before);

    // Wrapping off the last cell too; gotoxy brings the text back.
    plat::gotoxy(79, 25);
    plat::printf("xyz");
    EXPECT_TRUE(cell_shows(79, 25, 'x'));
    EXPECT_TRUE(cell_shows(80, 25, 'y'));
    EXPECT_TRUE(cell_shows(1, 25, 'a'));
    EXPECT_EQ(plat::wherey(), 25);
}

TEST_F(Console, LongTextFillsTheScreenAndStops) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += static_cast<char>('A' + i % 26);
    plat::gotoxy(1, 1);
    EXPECT_EQ(plat::printf("%s", text.c_str()), 5000);
    EXPECT_TRUE(cell_shows(1, 1, 'A'));
    EXPECT_TRUE(cell_shows(1, 2, static_cast<unsigned char>('A' + 80 % 26)));
    EXPECT_TRUE(cell_shows(80, 25, static_cast<unsigned char>('A' + 1999 % 26)));
    const auto reports = texts();
    ASSERT_EQ(reports.size(), 25u);
    EXPECT_EQ(reports[24], "text 1 25 " + text.substr(1920, 80));
}

TEST_F(Console, AZeroCharacterIsABlankCell) {
    plat::setfillstyle(plat::SOLID_FILL, plat::WHITE);
    plat::bar(0, 0, 639, 479);
    plat::gotoxy(2, 2);
    EXPECT_EQ(plat::printf("%c", 0), 1);
    EXPECT_TRUE(cell_shows(2, 2, ' '));
    EXPECT_EQ(plat::wherex(), 3);
}

TEST_F(Console, TextModeWritesCellsAndScrolls) {
    const auto graphics = screen();
    plat::restorecrtmode();
    EXPECT_EQ(plat::wherex(), 1);
    EXPECT_EQ(plat::wherey(), 1);
    plat::printf("top");
    plat::gotoxy(1, 25);
    plat::printf("x\ny");
    const std::uint8_t* cells = plat::text_screen();
    EXPECT_EQ(cells[23 * 80 + 0], 'x');   // moved up from row 25
    EXPECT_EQ(cells[24 * 80 + 0], 'y');
    EXPECT_EQ(cells[24 * 80 + 1], ' ');
    EXPECT_EQ(cells[0], ' ');              // "top" went into row 1, now scrolled away
    EXPECT_EQ(cells[0 * 80 + 1], ' ');
    EXPECT_EQ(plat::wherey(), 25);
    EXPECT_EQ(plat::wherex(), 2);
    EXPECT_EQ(screen(), graphics);         // the graphics screen is untouched
    EXPECT_EQ(texts(), (std::vector<std::string>{"text 1 1 top", "text 1 25 x", "text 1 25 y"}));

    // Back to graphics: cleared, cursor home.
    plat::setgraphmode(plat::getgraphmode());
    EXPECT_EQ(plat::wherex(), 1);
    EXPECT_EQ(plat::wherey(), 1);
}

}  // namespace
