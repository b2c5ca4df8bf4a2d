// The 640x480 surface: drawing state, primitives and the text screen.
//
// Every primitive takes any int coordinate. Work is bounded by what is visible
// (a line or an ellipse reaching INT_MAX costs no more than one crossing the
// screen), and arithmetic that can exceed 32 bits is done in 64 bits or, where
// two 33-bit quantities meet, in exact 128-bit products.
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/fonts.h"
#include "platform/pointer.h"
#include "platform/surface_internal.h"

namespace plat {
namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

constexpr int W = screen_width;
constexpr int H = screen_height;
constexpr int vga_driver = 9;   // what initgraph reports for the detected adapter
constexpr int vga_hi = 2;       // its 640x480x16 mode
constexpr int err_no_display = -2;

// Fill pattern rows, top row first; bit 7 is the leftmost pixel of an 8-pixel tile.
constexpr std::uint8_t rows_empty[8] = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t rows_solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr std::uint8_t rows_bkslash[8] = {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1};
constexpr std::uint8_t rows_interleave[8] = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
constexpr std::uint8_t rows_wide_dot[8] = {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00};

// Dotted lines: on, on, off, off along the line, most significant bit first.
constexpr unsigned dotted_bits = 0xCCCC;

// All the surface's state. Zero-initialised (text mode, nothing open) until
// initgraph sets the default drawing state.
struct surface_state {
    std::uint8_t pixels[H][W];                     // colour numbers 0..15
    std::uint8_t text[internal::text_rows * internal::text_cols];
    bool graphics_on;                              // false: the text screen
    bool backend_open;
    bool dirty;
    std::uint8_t colour;
    std::uint8_t fill_colour;
    const std::uint8_t* fill_rows;
    bool dotted;
    bool thick;
    int cp_x, cp_y;                                // current position
    int mode;
    int result;
    std::string error_text;
};

surface_state s;

const std::uint8_t* pattern_rows(int pattern) {
    switch (pattern) {
        case EMPTY_FILL: return rows_empty;
        case BKSLASH_FILL: return rows_bkslash;
        case INTERLEAVE_FILL: return rows_interleave;
        case WIDE_DOT_FILL: return rows_wide_dot;
        default: return rows_solid;   // SOLID_FILL and patterns the surface does not have
    }
}

void reset_drawing_state() {
    s.colour = WHITE;
    s.fill_colour = WHITE;
    s.fill_rows = rows_solid;
    s.dotted = false;
    s.thick = false;
    s.cp_x = 0;
    s.cp_y = 0;
    std::memset(s.pixels, 0, sizeof s.pixels);
    s.dirty = true;
}

// A row's span in one colour. Kept out of line: inlined with the span's bound known
// (at most a row), the compiler writes it as a string store, several times slower on
// rows of a few hundred pixels than the library's vector stores.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void fill_span(std::uint8_t* p, std::uint8_t c, std::size_t n) {
    std::memset(p, c, n);
}


inline void plot(i64 x, i64 y, std::uint8_t c) {
    if (static_cast<u64>(x) < static_cast<u64>(W) && static_cast<u64>(y) < static_cast<u64>(H))
        s.pixels[y][x] = c;
}

// ---- exact wide arithmetic ----------------------------------------------------

struct u128 {
    u64 hi, lo;
};

u128 mul_wide(u64 a, u64 b) {
    const u64 a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const u64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u64 mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xFFFFFFFFu)};
}

bool le_wide(u128 a, u128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo <= b.lo); }

// n / d and n % d for a 128-bit n whose quotient fits in 64 bits (n.hi < d), d < 2^62.
void divmod_wide(u128 n, u64 d, u64* q, u64* r) {
    u64 rem = n.hi, quo = 0;
    for (int b = 63; b >= 0; --b) {
        rem = (rem << 1) | ((n.lo >> b) & 1);
        quo <<= 1;
        if (rem >= d) {
            rem -= d;
            quo |= 1;
        }
    }
    *q = quo;
    *r = rem;
}

// floor(sqrt(n)).
u64 isqrt(u64 n) {
    u64 r = static_cast<u64>(std::sqrt(static_cast<double>(n)));
    if (r > 0xFFFFFFFFu) r = 0xFFFFFFFFu;
    while (r * r > n) --r;
    while (r < 0xFFFFFFFFu && (r + 1) * (r + 1) <= n) ++r;
    return r;
}

u64 abs64(i64 v) { return static_cast<u64>(v < 0 ? -v : v); }

// ---- lines -----------------------------------------------------------------------

// Where step i of a line with a major length `major` and minor length `minor`
// (minor <= major) stands on the minor axis: q = floor((2 i minor + major) / (2 major)),
// i.e. i*minor/major rounded half up, and r the remainder that the incremental walk
// carries on from there. The first step, where most lines start, stays inline.
void minor_at_wide(i64 i, i64 minor, i64 major, i64* q, i64* r);

inline void minor_at(i64 i, i64 minor, i64 major, i64* q, i64* r) {
    if (i == 0) {
        // floor(major / (2 major)) = 0, remainder major: half a step.
        *q = 0;
        *r = major;
        return;
    }
    minor_at_wide(i, minor, major, q, r);
}

void minor_at_wide(i64 i, i64 minor, i64 major, i64* q, i64* r) {
    const u64 two_major = 2 * static_cast<u64>(major);
    if (i < (i64{1} << 31) && minor < (i64{1} << 31)) {
        const u64 n = 2 * static_cast<u64>(i) * static_cast<u64>(minor) + static_cast<u64>(major);
        *q = static_cast<i64>(n / two_major);
        *r = static_cast<i64>(n % two_major);
        return;
    }
    u128 n = mul_wide(2 * static_cast<u64>(i), static_cast<u64>(minor));
    const u64 lo = n.lo + static_cast<u64>(major);
    n.hi += lo < n.lo;
    n.lo = lo;
    u64 uq, ur;
    divmod_wide(n, two_major, &uq, &ur);
    *q = static_cast<i64>(uq);
    *r = static_cast<i64>(ur);
}

// A run of 1 to 16 pixels, the most of a slanted line: two stores that overlap in
// the middle, each of 1, 2, 4 or 8 pixels, and nothing read back.
inline void fill_short(std::uint8_t* p, std::uint64_t colour_bytes, std::size_t n) {
    if (n >= 8) {
        std::memcpy(p, &colour_bytes, 8);
        std::memcpy(p + n - 8, &colour_bytes, 8);
    } else if (n >= 4) {
        std::memcpy(p, &colour_bytes, 4);
        std::memcpy(p + n - 4, &colour_bytes, 4);
    } else if (n >= 2) {
        std::memcpy(p, &colour_bytes, 2);
        std::memcpy(p + n - 2, &colour_bytes, 2);
    } else {
        p[0] = static_cast<std::uint8_t>(colour_bytes);
    }
}

// Any span of one colour: the short ones stored inline, the long ones by the library.
inline void set_span(std::uint8_t* p, std::uint8_t c, std::size_t n) {
    if (n <= 16) {
        std::uint64_t colour_bytes;
        std::memset(&colour_bytes, c, sizeof colour_bytes);
        fill_short(p, colour_bytes, n);
    } else {
        fill_span(p, c, n);
    }
}

inline bool dot_on(i64 step) { return (dotted_bits >> (15 - (step & 15))) & 1; }

// A one-pixel line, both ends included, walked from the lexicographically smaller end
// so that exchanging the ends gives the same pixels and the same dotted phase. Only
// the steps that can land on the screen are walked (at most 640).
void raw_line(i64 x1, i64 y1, i64 x2, i64 y2, std::uint8_t c, bool dotted) {
    if (x2 < x1 || (x2 == x1 && y2 < y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const i64 dx = x2 - x1;   // >= 0
    const i64 dy = y2 - y1;
    const i64 ady = dy < 0 ? -dy : dy;
    const i64 sy = dy < 0 ? -1 : 1;

    if (dx >= ady) {
        if (dx == 0) {
            plot(x1, y1, c);
            return;
        }
        const i64 lo = std::max<i64>(0, -x1);
        const i64 hi = std::min<i64>(dx, W - 1 - x1);
        if (lo > hi) return;
        if (ady == 0) {
            // A row: the frames, the bars of the hatching, the grids.
            if (y1 < 0 || y1 > H - 1) return;
            std::uint8_t* row = s.pixels[y1] + x1;
            if (!dotted) {
                fill_span(row + lo, c, static_cast<std::size_t>(hi - lo + 1));
            } else {
                for (i64 i = lo; i <= hi; ++i)
                    if (dot_on(i)) row[i] = c;
            }
            return;
        }
        i64 q, r;
        minor_at(lo, ady, dx, &q, &r);
        i64 y = y1 + sy * q;
        const i64 two_major = 2 * dx, two_minor = 2 * ady;
        if (dotted) {
            for (i64 i = lo; i <= hi; ++i) {
                if (dot_on(i)) plot(x1 + i, y, c);
                r += two_minor;
                if (r >= two_major) {
                    r -= two_major;
                    y += sy;
                }
            }
            return;
        }
        // Solid: the steps that stay on one row are one run of the row, written at once.
        // A run ends at the step whose remainder reaches two_major: the first n >= 1
        // with r + n * two_minor >= two_major. Runs differ from two_major / two_minor
        // by at most one step, so one division serves the whole line.
        const i64 typical = two_major < (i64{1} << 32)
                                ? static_cast<std::uint32_t>(two_major) / static_cast<std::uint32_t>(two_minor)
                                : two_major / two_minor;
        std::uint64_t colour_bytes;
        std::memset(&colour_bytes, c, sizeof colour_bytes);
        for (i64 i = lo; i <= hi;) {
            i64 n = typical;
            if (r + n * two_minor >= two_major) {
                while (n > 1 && r + (n - 1) * two_minor >= two_major) --n;
            } else {
                while (r + n * two_minor < two_major) ++n;
            }
            r += n * two_minor - two_major;
            n = std::min(hi - i + 1, n);
            if (static_cast<u64>(y) < static_cast<u64>(H)) {
                std::uint8_t* dst = &s.pixels[y][x1 + i];
                if (n <= 16) {
                    fill_short(dst, colour_bytes, static_cast<std::size_t>(n));
                } else {
                    fill_span(dst, c, static_cast<std::size_t>(n));
                }
            } else if ((sy > 0) == (y >= H)) {
                return;   // walking away from the screen: no later run comes back
            }
            i += n;
            y += sy;
        }
    } else {
        // Steps run along y (down when sy is 1, up when -1).
        const i64 lo = sy > 0 ? std::max<i64>(0, -y1) : std::max<i64>(0, y1 - (H - 1));
        const i64 hi = sy > 0 ? std::min<i64>(ady, H - 1 - y1) : std::min<i64>(ady, y1);
        if (lo > hi) return;
        if (dx == 0) {
            // A column: the axes, the rods, the ticks of the time axis.
            if (x1 < 0 || x1 > W - 1) return;
            if (dotted) {
                for (i64 i = lo; i <= hi; ++i)
                    if (dot_on(i)) s.pixels[y1 + sy * i][x1] = c;
            } else {
                for (i64 i = lo; i <= hi; ++i) s.pixels[y1 + sy * i][x1] = c;
            }
            return;
        }
        i64 q, r;
        minor_at(lo, dx, ady, &q, &r);
        i64 x = x1 + q;
        const i64 two_major = 2 * ady, two_minor = 2 * dx;
        if (dotted) {
            for (i64 i = lo; i <= hi; ++i) {
                if (dot_on(i)) plot(x, y1 + sy * i, c);
                r += two_minor;
                if (r >= two_major) {
                    r -= two_major;
                    ++x;
                }
            }
            return;
        }
        // Solid: one pixel a row, the rows all on the screen; only x can leave it, and
        // once past the right edge it never returns.
        std::uint8_t* const px = &s.pixels[0][0];
        i64 at = (y1 + sy * lo) * W;
        const i64 stride = sy * W;
        for (i64 i = lo; i <= hi; ++i, at += stride) {
            if (static_cast<u64>(x) < static_cast<u64>(W)) px[at + x] = c;
            else if (x >= W) return;
            r += two_minor;
            if (r >= two_major) {
                r -= two_major;
                ++x;
            }
        }
    }
}

// A line in the current colour, style and thickness. A thick line is three one-pixel
// lines: rows y-1, y, y+1 when it is mostly horizontal (|dx| >= |dy|), columns x-1,
// x, x+1 otherwise.
void styled_line(i64 x1, i64 y1, i64 x2, i64 y2) {
    s.dirty = true;
    if (!s.thick) {
        raw_line(x1, y1, x2, y2, s.colour, s.dotted);
        return;
    }
    const bool horizontal = abs64(x2 - x1) >= abs64(y2 - y1);
    for (i64 o = -1; o <= 1; ++o) {
        if (horizontal) raw_line(x1, y1 + o, x2, y2 + o, s.colour, s.dotted);
        else raw_line(x1 + o, y1, x2 + o, y2, s.colour, s.dotted);
    }
}

// ---- ellipses -----------------------------------------------------------------------

// Half-width of row dy of the set dx^2 ry^2 + dy^2 rx^2 <= rx^2 ry^2: the largest w
// with w^2 ry^2 <= rx^2 (ry^2 - dy^2); -1 for rows outside it. A zero radius gives
// the segment the set shrinks to (|dx| <= rx on row 0, or one column |dy| <= ry).
i64 ellipse_half_width(u64 rx, u64 ry, i64 dy) {
    const u64 ady = abs64(dy);
    if (ady > ry) return -1;
    if (ry == 0) return static_cast<i64>(rx);
    if (rx == 0) return 0;
    const u64 q = ry * ry - ady * ady;   // < 2^62
    const u128 limit = mul_wide(rx * rx, q);
    auto fits = [&](u64 w) {
        const u64 a = w * ry;             // <= 2^62
        return le_wide(mul_wide(a, a), limit);
    };
    double est = static_cast<double>(rx) * std::sqrt(static_cast<double>(q)) / static_cast<double>(ry);
    u64 w = est <= 0 ? 0 : static_cast<u64>(std::min(est, static_cast<double>(rx)));
    if (w > rx) w = rx;
    while (w > 0 && !fits(w)) --w;
    while (w < rx && fits(w + 1)) ++w;
    return static_cast<i64>(w);
}

// ---- circles ---------------------------------------------------------------------

// The midpoint circle's octant in closed form: at step u (0 <= u < r) the walk stands
// on v = max{v : u^2 + (v - 1/2)^2 < r^2}; the octant is the steps with u <= v.
// -1 when there is no such v (u >= r).
i64 circle_v(u64 r, u64 u) {
    if (u >= r) return -1;
    const u64 d = 4 * (r * r - u * u);   // < 2^64 for r < 2^31
    return static_cast<i64>((isqrt(d - 1) + 1) / 2);
}

// Steps u >= 0 for which centre + sign*u lies in 0..size-1.
void visible_steps(i64 centre, int size, int sign, i64* lo, i64* hi) {
    if (sign > 0) {
        *lo = std::max<i64>(0, -centre);
        *hi = size - 1 - centre;
    } else {
        *lo = std::max<i64>(0, centre - (size - 1));
        *hi = centre;
    }
}

}  // namespace

// ---- modes ---------------------------------------------------------------------------

void initgraph(int* driver, int* mode, const char* /*driver files: none needed*/) {
    if (!s.backend_open) {
        std::string why;
        if (!backend().open(&why)) {
            s.result = err_no_display;
            s.error_text = "no display could be opened";
            if (!why.empty()) s.error_text += ": " + why;
            if (driver) *driver = err_no_display;
            return;
        }
        s.backend_open = true;
    }
    s.result = 0;
    s.graphics_on = true;
    s.mode = vga_hi;
    forget_pointer();
    reset_drawing_state();
    internal::console_home();
    if (driver) *driver = vga_driver;
    if (mode) *mode = vga_hi;
}

int graphresult() { return s.result; }

bool display_opened() { return s.backend_open; }

const char* grapherrormsg(int code) {
    if (code == 0) return "No error";
    if (code == err_no_display)
        return s.error_text.empty() ? "no display could be opened" : s.error_text.c_str();
    return "unknown graphics error";
}

void closegraph() {
    s.graphics_on = false;
    s.dirty = true;
    if (s.backend_open) {
        s.backend_open = false;
        backend().close();
    }
}

void restorecrtmode() {
    s.graphics_on = false;
    internal::clear_text_screen();
    internal::console_home();
}

int getgraphmode() { return s.mode; }

void setgraphmode(int mode) {
    s.graphics_on = true;
    s.mode = mode;
    reset_drawing_state();
    internal::console_home();
}

bool in_text_mode() { return !s.graphics_on; }

// ---- state ---------------------------------------------------------------------------

void clearviewport() {
    std::memset(s.pixels, 0, sizeof s.pixels);
    s.cp_x = 0;
    s.cp_y = 0;
    s.dirty = true;
}

void setcolor(int c) { s.colour = static_cast<std::uint8_t>(c & 15); }
int getcolor() { return s.colour; }

void setfillstyle(int pattern, int c) {
    s.fill_rows = pattern_rows(pattern);
    s.fill_colour = static_cast<std::uint8_t>(c & 15);
}

// The user bit pattern is not offered: styles other than dotted draw solid, and
// widths other than THICK_WIDTH draw one pixel.
void setlinestyle(int style, unsigned /*pattern*/, int thickness) {
    s.dotted = style == DOTTED_LINE;
    s.thick = thickness == THICK_WIDTH;
}

// ---- primitives ------------------------------------------------------------------------

void line(int x1, int y1, int x2, int y2) { styled_line(x1, y1, x2, y2); }

void moveto(int x, int y) {
    s.cp_x = x;
    s.cp_y = y;
}

void lineto(int x, int y) {
    styled_line(s.cp_x, s.cp_y, x, y);
    s.cp_x = x;
    s.cp_y = y;
}

void rectangle(int left, int top, int right, int bottom) {
    styled_line(left, top, right, top);
    styled_line(right, top, right, bottom);
    styled_line(right, bottom, left, bottom);
    styled_line(left, bottom, left, top);
}

namespace {

// 8 pixels of a pattern row from screen column x on, as they lie in memory.
std::uint64_t pattern_bytes(std::uint8_t bits, std::uint8_t colour, int x) {
    std::uint8_t bytes[8];
    for (int b = 0; b < 8; ++b) bytes[b] = ((bits >> (7 - ((x + b) & 7))) & 1) ? colour : 0;
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

// Columns x0..x1 (on the screen, x0 <= x1) of row y in the fill style.
void fill_row(int y, int x0, int x1) {
    std::uint8_t* row = &s.pixels[y][0];
    const std::uint8_t bits = s.fill_rows[y & 7];
    const std::size_t n = static_cast<std::size_t>(x1 - x0 + 1);
    if (bits == 0x00) {
        set_span(row + x0, 0, n);
    } else if (bits == 0xFF) {
        set_span(row + x0, s.fill_colour, n);
    } else if (n < 8) {
        for (int x = x0; x <= x1; ++x) row[x] = ((bits >> (7 - (x & 7))) & 1) ? s.fill_colour : 0;
    } else {
        // The pattern repeats every 8 pixels: 8-pixel stores from x0, and a last one
        // that ends at x1, overlapping the one before it, in the phase of where it starts.
        const std::uint64_t first = pattern_bytes(bits, s.fill_colour, x0);
        const std::uint64_t block[4] = {first, first, first, first};
        std::size_t k = 0;
        for (; k + 32 <= n; k += 32) std::memcpy(row + x0 + k, block, 32);
        for (; k + 8 <= n; k += 8) std::memcpy(row + x0 + k, &first, 8);
        const std::uint64_t last = pattern_bytes(bits, s.fill_colour, x1 - 7);
        std::memcpy(row + x1 - 7, &last, 8);
    }
}

}  // namespace

void bar(int left, int top, int right, int bottom) {
    s.dirty = true;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int x0 = std::max(left, 0), x1 = std::min(right, W - 1);
    const int y0 = std::max(top, 0), y1 = std::min(bottom, H - 1);
    if (x0 > x1 || y0 > y1) return;
    for (int y = y0; y <= y1; ++y) fill_row(y, x0, x1);
}

// Inside = pixel centres (x + 1/2, y + 1/2) with an odd number of edge crossings to
// their left (even-odd rule); the outline follows in the current line style.
void fillpoly(int npoints, const short* xy) {
    if (npoints <= 0 || !xy) return;
    s.dirty = true;
    const std::size_t n = static_cast<std::size_t>(npoints);
    auto px = [xy](std::size_t i) { return xy[2 * i]; };
    auto py = [xy](std::size_t i) { return xy[2 * i + 1]; };
    int ymin = py(0), ymax = py(0);
    for (std::size_t i = 1; i < n; ++i) {
        ymin = std::min<int>(ymin, py(i));
        ymax = std::max<int>(ymax, py(i));
    }
    ymin = std::max(ymin, 0);
    ymax = std::min(ymax, H - 1);
    std::vector<double> crossings;
    crossings.reserve(n);
    for (int y = ymin; y <= ymax; ++y) {
        // Vertices are pixel centres: pixel (x, y) is the point (x, y) itself.
        const double yc = y;
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = i + 1 == n ? 0 : i + 1;
            const double xa = px(i), ya = py(i), xb = px(j), yb = py(j);
            if ((ya < yc) == (yb < yc)) continue;
            crossings.push_back(xa + (yc - ya) * (xb - xa) / (yb - ya));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Centres in [c0, c1], the edges included; the outline goes on top.
            const double a = std::ceil(crossings[k]);
            const double b = std::floor(crossings[k + 1]);
            const int xa = static_cast<int>(std::max(a, 0.0));
            const int xb = static_cast<int>(std::min(b, static_cast<double>(W - 1)));
            if (xa <= xb) fill_row(y, xa, xb);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i + 1 == n ? 0 : i + 1;
        styled_line(px(i), py(i), px(j), py(j));
    }
}

void drawpoly(int npoints, const short* xy) {
    if (npoints <= 0 || !xy) return;
    s.dirty = true;
    const std::size_t n = static_cast<std::size_t>(npoints);
    for (std::size_t i = 0; i + 1 < n; ++i)
        styled_line(xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3]);
}

// The set's pixels with a 4-neighbour outside the set are the outline (current
// colour); the others take the fill style. With both radii 1 that is a plus: the
// centre filled, its four neighbours outlined.
namespace {

// The half-widths of the last small ellipse, row by row: the graphs draw thousands of
// dots of one size.
struct half_width_cache {
    static constexpr u64 largest = 64;
    u64 rx = ~u64{0}, ry = ~u64{0};
    i64 w[largest + 2];   // rows 0 .. ry + 1
};

half_width_cache widths;

i64 cached_half_width(u64 rx, u64 ry, i64 dy) {
    if (rx > half_width_cache::largest || ry > half_width_cache::largest)
        return ellipse_half_width(rx, ry, dy);
    if (widths.rx != rx || widths.ry != ry) {
        for (u64 row = 0; row <= ry + 1; ++row)
            widths.w[row] = ellipse_half_width(rx, ry, static_cast<i64>(row));
        widths.rx = rx;
        widths.ry = ry;
    }
    const u64 ady = abs64(dy);
    return ady > ry ? -1 : widths.w[ady];
}

}  // namespace

void fillellipse(int x, int y, int rx, int ry) {
    s.dirty = true;
    // The graphs' dot, thousands a graph: the plus, written directly where it lies
    // wholly on the screen (the rows below give the same five pixels).
    if ((rx == 1 || rx == -1) && (ry == 1 || ry == -1) && x >= 1 && x <= W - 2 && y >= 1 &&
        y <= H - 2) {
        s.pixels[y - 1][x] = s.colour;
        s.pixels[y][x - 1] = s.colour;
        fill_row(y, x, x);
        s.pixels[y][x + 1] = s.colour;
        s.pixels[y + 1][x] = s.colour;
        return;
    }
    const u64 arx = abs64(rx), ary = abs64(ry);
    const i64 cx = x, cy = y;
    const i64 dy_lo = std::max<i64>(-static_cast<i64>(ary), -cy);
    const i64 dy_hi = std::min<i64>(static_cast<i64>(ary), H - 1 - cy);
    if (dy_lo > dy_hi) return;
    i64 w_above = cached_half_width(arx, ary, dy_lo - 1);
    i64 w = cached_half_width(arx, ary, dy_lo);
    for (i64 dy = dy_lo; dy <= dy_hi; ++dy) {
        const i64 w_below = cached_half_width(arx, ary, dy + 1);
        const i64 w_inner = std::min(w_above, w_below);
        const int row = static_cast<int>(cy + dy);
        // Pixels at |dx| <= inner have all four neighbours in the set: the fill; the
        // rest of the row, out to w, is the outline.
        const i64 inner = std::min(w_inner, w - 1);
        auto outline = [row](i64 a, i64 b) {
            a = std::max<i64>(a, 0);
            b = std::min<i64>(b, W - 1);
            if (a <= b) set_span(&s.pixels[row][a], s.colour, static_cast<std::size_t>(b - a + 1));
        };
        if (inner < 0) {
            outline(cx - w, cx + w);
        } else {
            outline(cx - w, cx - inner - 1);
            outline(cx + inner + 1, cx + w);
            const i64 a = std::max<i64>(cx - inner, 0), b = std::min<i64>(cx + inner, W - 1);
            if (a <= b) fill_row(row, static_cast<int>(a), static_cast<int>(b));
        }
        w_above = w;
        w = w_below;
    }
}

void circle(int x, int y, int radius) {
    s.dirty = true;
    if (radius <= 0) {
        plot(x, y, s.colour);
        return;
    }
    const u64 r = static_cast<u64>(radius);
    const i64 cx = x, cy = y;
    const std::uint8_t c = s.colour;
    for (int sign = -1; sign <= 1; sign += 2) {
        i64 lo, hi;
        // Steps along x: pixels (cx ± u, cy ± v).
        visible_steps(cx, W, sign, &lo, &hi);
        hi = std::min<i64>(hi, radius);
        for (i64 u = lo; u <= hi; ++u) {
            const i64 v = circle_v(r, static_cast<u64>(u));
            if (u > v) break;
            plot(cx + sign * u, cy + v, c);
            plot(cx + sign * u, cy - v, c);
        }
        // Steps along y: pixels (cx ± v, cy ± u).
        visible_steps(cy, H, sign, &lo, &hi);
        hi = std::min<i64>(hi, radius);
        for (i64 u = lo; u <= hi; ++u) {
            const i64 v = circle_v(r, static_cast<u64>(u));
            if (u > v) break;
            plot(cx + v, cy + sign * u, c);
            plot(cx - v, cy + sign * u, c);
        }
    }
}

void putpixel(int x, int y, int c) {
    if (static_cast<unsigned>(x) < static_cast<unsigned>(W) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(H)) {
        s.pixels[y][x] = static_cast<std::uint8_t>(c & 15);
        s.dirty = true;
    }
}

int getpixel(int x, int y) {
    if (static_cast<unsigned>(x) < static_cast<unsigned>(W) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(H))
        return s.pixels[y][x];
    return 0;
}

namespace {

// A glyph row's 8 bits as 8 bytes in pixel order: 0xFF where the bit is set, the
// leftmost pixel from bit 7.
struct glyph_mask_table {
    std::uint8_t bytes[256][8];
};

constexpr glyph_mask_table make_glyph_masks() {
    glyph_mask_table t{};
    for (int bits = 0; bits < 256; ++bits)
        for (int b = 0; b < 8; ++b) t.bytes[bits][b] = ((bits >> (7 - b)) & 1) ? 0xFF : 0x00;
    return t;
}

constexpr glyph_mask_table glyph_masks = make_glyph_masks();

}  // namespace

void outtextxy(int x, int y, const char* text) {
    if (!text) return;
    s.dirty = true;
    const i64 top = y;
    if (top > H - 1 || top + 7 < 0) return;
    const int r0 = static_cast<int>(std::max<i64>(0, -top));
    const int r1 = static_cast<int>(std::min<i64>(7, H - 1 - top));
    i64 gx = x;
    std::uint64_t colour_bytes;
    std::memset(&colour_bytes, s.colour, sizeof colour_bytes);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p, gx += 8) {
        if (gx > W - 1) break;
        if (gx + 7 < 0) continue;
        const std::uint8_t* glyph = fonts::glyph8x8[*p];
        if (gx >= 0 && gx + 7 <= W - 1) {
            // The whole cell on the screen: each glyph row is one 8-pixel store.
            for (int r = r0; r <= r1; ++r) {
                const unsigned bits = glyph[r];
                if (!bits) continue;
                std::uint8_t* dst = &s.pixels[top + r][gx];
                std::uint64_t row, mask;
                std::memcpy(&row, dst, 8);
                std::memcpy(&mask, glyph_masks.bytes[bits], 8);
                row = (row & ~mask) | (colour_bytes & mask);
                std::memcpy(dst, &row, 8);
            }
            continue;
        }
        for (int r = r0; r <= r1; ++r) {
            const unsigned bits = glyph[r];
            if (!bits) continue;
            for (int b = 0; b < 8; ++b)
                if ((bits >> (7 - b)) & 1) plot(gx + b, top + r, s.colour);
        }
    }
}

// ---- image blocks ---------------------------------------------------------------------

namespace {

constexpr i64 max_block = 65535;

// Width and height of an area given by inclusive bounds in either order, and the
// block size; false when no block can hold it (over 64 KB, or wider or taller than
// the 16-bit header can say).
bool block_geometry(int left, int top, int right, int bottom, i64* w, i64* h, i64* size) {
    *w = static_cast<i64>(std::max(left, right)) - std::min(left, right) + 1;
    *h = static_cast<i64>(std::max(top, bottom)) - std::min(top, bottom) + 1;
    if (*w > 65536 || *h > 65536) return false;
    *size = 4 + *h * ((*w + 1) / 2);
    return *size <= max_block;
}

}  // namespace

int imagesize(int left, int top, int right, int bottom) {
    i64 w, h, size;
    if (!block_geometry(left, top, right, bottom, &w, &h, &size)) return -1;
    return static_cast<int>(size);
}

// Pixels off the screen are saved as 0. An area too large for a block saves nothing.
// The fuzzer learns nothing from a byte loop without branches: its coverage counters
// would only slow it down.
#if defined(__clang__) && __clang_major__ >= 13
#define ZEFRA_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define ZEFRA_NO_COVERAGE
#endif

namespace {

// n pairs of pixels into n bytes, the left one high.
ZEFRA_NO_COVERAGE void pack_pairs(std::uint8_t* out, const std::uint8_t* in, i64 n) {
    for (i64 k = 0; k < n; ++k) out[k] = static_cast<std::uint8_t>((in[2 * k] << 4) | in[2 * k + 1]);
}

ZEFRA_NO_COVERAGE void unpack_pairs(std::uint8_t* out, const std::uint8_t* in, i64 n) {
    for (i64 k = 0; k < n; ++k) {
        out[2 * k] = in[k] >> 4;
        out[2 * k + 1] = in[k] & 15;
    }
}

}  // namespace

void getimage(int left, int top, int right, int bottom, void* block) {
    i64 w, h, size;
    if (!block || !block_geometry(left, top, right, bottom, &w, &h, &size)) return;
    const i64 x0 = std::min(left, right), y0 = std::min(top, bottom);
    std::uint8_t* out = static_cast<std::uint8_t*>(block);
    out[0] = static_cast<std::uint8_t>((w - 1) & 0xFF);
    out[1] = static_cast<std::uint8_t>((w - 1) >> 8);
    out[2] = static_cast<std::uint8_t>((h - 1) & 0xFF);
    out[3] = static_cast<std::uint8_t>((h - 1) >> 8);
    const i64 row_bytes = (w + 1) / 2;
    std::uint8_t* data = out + 4;
    std::memset(data, 0, static_cast<std::size_t>(size - 4));
    for (i64 j = 0; j < h; ++j) {
        const i64 y = y0 + j;
        if (y < 0 || y > H - 1) continue;
        const i64 i_lo = std::max<i64>(0, -x0), i_hi = std::min<i64>(w - 1, W - 1 - x0);
        std::uint8_t* row = data + j * row_bytes;
        const std::uint8_t* src = s.pixels[y];
        // Two pixels a byte, the left one high; a row may start or end on a half byte.
        i64 i = i_lo;
        if (i <= i_hi && (i & 1)) {
            row[i / 2] |= src[x0 + i];
            ++i;
        }
        const i64 pairs = std::max<i64>(0, (i_hi - i + 1) / 2);
        pack_pairs(row + i / 2, src + x0 + i, pairs);
        i += 2 * pairs;
        if (i == i_hi) row[i / 2] |= static_cast<std::uint8_t>(src[x0 + i] << 4);
    }
}

// Every put operation copies. A header describing more than 64 KB cannot come from
// getimage and is refused rather than read past its end.
void putimage(int left, int top, const void* block, int /*op*/) {
    if (!block) return;
    const std::uint8_t* in = static_cast<const std::uint8_t*>(block);
    const i64 w = (in[0] | (in[1] << 8)) + 1;
    const i64 h = (in[2] | (in[3] << 8)) + 1;
    if (4 + h * ((w + 1) / 2) > max_block) return;
    s.dirty = true;
    const i64 row_bytes = (w + 1) / 2;
    const std::uint8_t* data = in + 4;
    const i64 x0 = left, y0 = top;
    const i64 j_lo = std::max<i64>(0, -y0), j_hi = std::min<i64>(h - 1, H - 1 - y0);
    const i64 i_lo = std::max<i64>(0, -x0), i_hi = std::min<i64>(w - 1, W - 1 - x0);
    for (i64 j = j_lo; j <= j_hi; ++j) {
        const std::uint8_t* row = data + j * row_bytes;
        std::uint8_t* dst = s.pixels[y0 + j];
        i64 i = i_lo;
        if (i <= i_hi && (i & 1)) {
            dst[x0 + i] = row[i / 2] & 15;
            ++i;
        }
        const i64 pairs = std::max<i64>(0, (i_hi - i + 1) / 2);
        unpack_pairs(dst + x0 + i, row + i / 2, pairs);
        i += 2 * pairs;
        if (i == i_hi) dst[x0 + i] = row[i / 2] >> 4;
    }
}

int getmaxx() { return W - 1; }
int getmaxy() { return H - 1; }

const std::uint8_t* framebuffer() { return &s.pixels[0][0]; }
const std::uint8_t* text_screen() { return s.text; }

bool take_dirty() {
    const bool was = s.dirty;
    s.dirty = false;
    return was;
}

void mark_dirty() { s.dirty = true; }

// ---- shared with the console and the backends ------------------------------------------

namespace internal {

std::uint8_t* text_cells() { return s.text; }
std::uint8_t* pixels() { return &s.pixels[0][0]; }

void clear_text_screen() {
    std::memset(s.text, ' ', sizeof s.text);
    s.dirty = true;
}

void render_text_screen(std::uint8_t* out) {
    for (int row = 0; row < text_rows; ++row)
        for (int col = 0; col < text_cols; ++col) {
            const std::uint8_t* glyph = fonts::glyph8x16[s.text[row * text_cols + col]];
            for (int r = 0; r < 16; ++r) {
                std::uint8_t* p = out + (row * 16 + r) * W + col * 8;
                for (int b = 0; b < 8; ++b) p[b] = ((glyph[r] >> (7 - b)) & 1) ? LIGHTGRAY : BLACK;
            }
        }
}

const std::uint8_t* shown_frame() {
    if (s.graphics_on) return &s.pixels[0][0];
    static std::uint8_t frame[H][W];
    constexpr int top = (H - text_rows * 16) / 2;
    std::memset(frame, 0, sizeof frame);
    render_text_screen(&frame[top][0]);
    return &frame[0][0];
}

}  // namespace internal
}  // namespace plat
