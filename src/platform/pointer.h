// Pointer and touch: where a tap on the picture stands for a key. The screens say,
// as they draw, which areas of the 640x480 picture type which key (a label of the
// menu strip, a line of a menu); the backends turn a click or a tap into those
// codes as soon as it arrives, beside the keys, so that a screen reads a tap as the
// key it stands for. A tap on no area types the key a screen chose for the rest of
// the picture: the space bar unless it chose otherwise, the key every "press any
// key" wait takes and the one that pauses and resumes the animation.
#pragma once

namespace plat {

// Codes a tap gives beyond the keyboard's: getch() returns them only on a screen
// that asked for them.
namespace key {
constexpr int dragged = 0x100;   // a drag from a drag area: read it with last_drag()
constexpr int tapped = 0x200;    // + n: a tap on the area the screen numbered n
}  // namespace key

// No key at all (a tap_elsewhere that types nothing).
constexpr int no_key = -1;

// From now on a tap inside x1..x2, y1..y2 (inclusive) types code, and then second
// when it is an extended key's (code 0). A later area wins where two overlap.
void tap_area(int x1, int y1, int x2, int y2, int code, int second = no_key);
// What a tap outside every area types: code no_key for nothing.
void tap_elsewhere(int code, int second = no_key);
// A drag that starts inside x1..x2, y1..y2 gives key::dragged, its area numbered id.
void drag_area(int x1, int y1, int x2, int y2, int id);
// The areas, of taps and drags, that touch x1..x2, y1..y2 go.
void clear_tap_areas(int x1, int y1, int x2, int y2);
// Every area goes, and a tap elsewhere is the space bar again (a new screen).
void clear_taps();

struct drag_event {
    int id;               // of its drag area
    int x1, y1, x2, y2;   // where it began and where it was let go, picture pixels
};
// The drag the last key::dragged stood for; false when there was none.
bool last_drag(drag_event* out);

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
