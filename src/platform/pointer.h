// Pointer and touch: where a tap on the picture stands for a key, and the buttons of
// the page's control bar. Each screen the user sees is a tap_screen, a value that
// lives as long as it is shown: it owns the areas of the 640x480 picture that type a
// key (a label of the menu strip, a line of a menu) and the bar's buttons, one for
// each key the screen takes. The one made last is in front; when it goes, the one
// before it is in front again with all it had. The backends turn a click or a tap
// into the codes of the screen in front as soon as it arrives, beside the keys, so
// that a screen reads a tap as the key it stands for. A tap on no area types the key
// the screen chose for the rest of the picture: the space bar unless it chose
// otherwise, the key every "press any key" wait takes and the one that pauses and
// resumes the animation.
#pragma once

#include <string>
#include <vector>

namespace plat {

// No key at all (a tap_elsewhere that types nothing).
constexpr int no_key = -1;

// A key as getch gives it: code, then second when code is an extended key's (0).
struct key_press {
    int code;
    int second = no_key;
};
inline bool operator==(const key_press& a, const key_press& b) {
    return a.code == b.code && a.second == b.second;
}

// Codes a tap gives beyond the keyboard's: getch() returns them only on a screen
// that made such an area, each once for each tap or drag, in the order they came.
namespace key {
constexpr int dragged = 0x100;   // a drag from a drag area: read it with last_drag()
constexpr int chosen = 0x101;    // a tap on a choice area: read it with take_choice()
}  // namespace key

// A button of the page's bar: the key it types, the key's sign as UTF-8 ("F1", "\u2191",
// "" for none) and what it does in Italian as the catalog holds it (code page 437,
// null for nothing), put in the page's language when shown.
struct bar_button {
    key_press key;
    const char* sign;
    const char* word;
};

class tap_screen {
public:
    tap_screen();
    ~tap_screen();
    tap_screen(const tap_screen&) = delete;
    tap_screen& operator=(const tap_screen&) = delete;

    struct state;

private:
    state* mine;
};

// What follows acts on the screen in front (with none made, a screen of its own that
// has no area and no button).

// From now on a tap inside x1..x2, y1..y2 (inclusive) types k. A later area wins where
// two overlap.
void tap_area(int x1, int y1, int x2, int y2, int code, int second = no_key);
// A tap there types key::chosen, and take_choice() then gives n.
void choice_area(int x1, int y1, int x2, int y2, int n);
// What a tap outside every area types: code no_key for nothing.
void tap_elsewhere(int code, int second = no_key);
// A drag that starts inside x1..x2, y1..y2 gives key::dragged, its area numbered id.
void drag_area(int x1, int y1, int x2, int y2, int id);
// The areas, of taps and drags, that touch x1..x2, y1..y2 go.
void clear_tap_areas(int x1, int y1, int x2, int y2);
// Every area goes, and a tap elsewhere is the space bar again; the bar stays.
void clear_taps();

// The bar's buttons, in the order they are added, but Esc, the way out, stays last; a
// key already there keeps its place and takes the new words.
void add_bar_button(key_press k, const char* sign, const char* word);
// The buttons of these keys go (those of other keys stay).
void remove_bar_buttons(const std::vector<key_press>& keys);
void clear_bar();
// The bar of the screen in front, and a count that changes whenever it does (a
// backend shows it again when the count is not the one it showed).
std::vector<bar_button> bar();
unsigned bar_changes();

struct drag_event {
    int id;               // of its drag area
    int x1, y1, x2, y2;   // where it began and where it was let go, picture pixels
};
// The drag the oldest key::dragged not yet read stood for; false when there was none.
bool last_drag(drag_event* out);
// The choice the oldest key::chosen not yet read stood for; -1 when there was none.
int take_choice();

// Whether a click, a tap or a drag has reached the picture since the graphics
// started: the screens may then name keys that a pointer has no other way to.
bool pointer_used();
// A new run: no pointer yet (initgraph).
void forget_pointer();

// For the backends: the codes a tap at (x, y) of the picture types on the screen of
// this moment, first code first, into codes (room for two); how many (0: nothing).
int tap_codes(int x, int y, int codes[2]);
// The same for a drag: key::dragged from a drag area; elsewhere the tap where it began.
int drag_codes(int x1, int y1, int x2, int y2, int codes[2]);

// A number is being typed (true) or no longer (false): a device without keys shows
// its own keyboard for numbers meanwhile (the page); elsewhere nothing happens.
void number_entry(bool open);

}  // namespace plat
