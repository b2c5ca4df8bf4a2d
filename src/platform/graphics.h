// The 640x480, 16-colour drawing surface. Every coordinate is an absolute screen
// pixel (origin top left, y down); anything outside the screen is clipped silently.
#pragma once

#include <cstdint>

namespace plat {

enum colour : int {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};

enum fill_pattern : int {
    EMPTY_FILL = 0, SOLID_FILL = 1, BKSLASH_FILL = 5, INTERLEAVE_FILL = 9, WIDE_DOT_FILL = 10
};

enum line_style : int { SOLID_LINE = 0, DOTTED_LINE = 1 };
enum line_width : int { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum put_op : int { COPY_PUT = 0 };

constexpr int screen_width = 640;
constexpr int screen_height = 480;

// Graphics start and mode switches. initgraph records its result for graphresult();
// 0 is success, a negative code a failure whose text grapherrormsg gives.
void initgraph(int* driver, int* mode, const char* path);
int graphresult();
const char* grapherrormsg(int code);
void closegraph();
void restorecrtmode();           // the 80x25 text screen
int getgraphmode();
void setgraphmode(int mode);     // back to a cleared graphics screen, default state
bool in_text_mode();
// The display has been had once: the first initgraph opened the backend's window.
bool display_opened();

void clearviewport();
void setcolor(int c);            // colour numbers keep their low four bits
int getcolor();
void setfillstyle(int pattern, int c);
void setlinestyle(int style, unsigned pattern, int thickness);

void line(int x1, int y1, int x2, int y2);
void moveto(int x, int y);
void lineto(int x, int y);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void fillpoly(int npoints, const short* xy);
void drawpoly(int npoints, const short* xy);
void fillellipse(int x, int y, int rx, int ry);
void circle(int x, int y, int radius);
void putpixel(int x, int y, int c);
int getpixel(int x, int y);      // 0 outside the screen
void outtextxy(int x, int y, const char* text);   // code page 437 bytes, 8x8 font

// Image blocks: a 4-byte header (width-1, height-1, 16 bits each, little endian)
// and the pixels packed two to a byte, rows padded to a whole byte.
int imagesize(int left, int top, int right, int bottom);  // -1 above 65535 bytes
void getimage(int left, int top, int right, int bottom, void* block);
void putimage(int left, int top, const void* block, int op);

int getmaxx();
int getmaxy();

// The pixels as the backends show them: one colour number (0..15) per byte.
const std::uint8_t* framebuffer();
// Text screen of restorecrtmode: 80x25 code page 437 characters, row by row.
const std::uint8_t* text_screen();
// Set by every drawing operation; a backend clears it when it has shown the screen.
bool take_dirty();
void mark_dirty();

}  // namespace plat
