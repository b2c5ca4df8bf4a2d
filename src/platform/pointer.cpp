/*
 * Keeps a stack of screens and turns a tap or a drag into key codes by the one in front. Areas,
 * bar buttons and the queues of unread drags and choices belong to a screen; the change count and
 * the used flag are shared. A choice or a drag gives a code that says only what happened, and its
 * details wait in the queue until take_choice or last_drag fetches them.
 */
#include "platform/pointer.h"

#include <algorithm>
#include <deque>

#include "platform/backend.h"
#include "platform/keys.h"

namespace plat {

namespace {

struct area {
    int x1, y1, x2, y2;
    int code, second;   // a tap's codes; for a drag area code is its id, for a choice its number
    enum kind_t { tap, drag, choice } kind;
};

}  // namespace

struct tap_screen::state {
    std::vector<area> areas;
    int elsewhere = ' ';
    int elsewhere_second = no_key;
    std::vector<bar_button> buttons;
    // What the key::dragged and key::chosen codes queued so far stand for, oldest first.
    std::deque<drag_event> drags;
    std::deque<int> choices;
};

namespace {

// The screens shown, the one in front last; the first is there before any other.
std::vector<tap_screen::state*>& screens() {
    // The base screen is never taken out, so back() has something to return before the first
    // tap_screen and after the last.
    static tap_screen::state base;
    static std::vector<tap_screen::state*> shown{&base};
    return shown;
}

tap_screen::state& front() { return *screens().back(); }

// Only a difference from an earlier value means anything. Making or destroying a screen raises it
// too, since another bar may then be in front.
unsigned changes = 0;

// A click, a tap or a drag has reached the picture in this run.
bool used = false;

bool inside(const area& a, int x, int y) { return x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2; }

// Returns how many codes it wrote: an extended key, code 0 with a second, gives 2.
int put(int code, int second, int codes[2]) {
    if (code == no_key) return 0;
    codes[0] = code;
    if (second == no_key) return 1;
    codes[1] = second;
    return 2;
}

}  // namespace

tap_screen::tap_screen() : mine(new state) {
    screens().push_back(mine);
    ++changes;
}

tap_screen::~tap_screen() {
    std::vector<state*>& shown = screens();
    // Found by pointer rather than popped, so a screen may go while another is in front of it.
    shown.erase(std::remove(shown.begin(), shown.end(), mine), shown.end());
    delete mine;
    ++changes;
}

void tap_area(int x1, int y1, int x2, int y2, int code, int second) {
    front().areas.push_back({x1, y1, x2, y2, code, second, area::tap});
}

void choice_area(int x1, int y1, int x2, int y2, int n) {
    front().areas.push_back({x1, y1, x2, y2, n, no_key, area::choice});
}

void tap_elsewhere(int code, int second) {
    front().elsewhere = code;
    front().elsewhere_second = second;
}

void drag_area(int x1, int y1, int x2, int y2, int id) {
    front().areas.push_back({x1, y1, x2, y2, id, no_key, area::drag});
}

void clear_tap_areas(int x1, int y1, int x2, int y2) {
    std::vector<area>& areas = front().areas;
    areas.erase(std::remove_if(areas.begin(), areas.end(),
                               [&](const area& a) {
                                   // Bounds are inclusive, so one shared pixel is enough: clearing
                                   // 0..10 across removes the whole of an area that starts at 10,
                                   // if their rows meet too.
                                   return !(a.x2 < x1 || a.x1 > x2 || a.y2 < y1 || a.y1 > y2);
                               }),
                areas.end());
}

void clear_taps() {
    front().areas.clear();
    front().elsewhere = ' ';
    front().elsewhere_second = no_key;
}

void add_bar_button(key_press k, const char* sign, const char* word) {
    std::vector<bar_button>& buttons = front().buttons;
    ++changes;
    for (bar_button& b : buttons) {
        if (b.key == k) {
            // Only the pointers are kept, so the strings must live as long as the button.
            b.sign = sign;
            b.word = word;
            return;
        }
    }
    // The way out stands last, whatever came after it.
    const key_press esc{key::esc};
    // With F1 and Esc on the bar, F2 goes in before Esc: F1, F2, Esc.
    auto at = buttons.end();
    if (!(k == esc) && !buttons.empty() && buttons.back().key == esc) --at;
    buttons.insert(at, {k, sign, word});
}

void remove_bar_buttons(const std::vector<key_press>& keys) {
    std::vector<bar_button>& buttons = front().buttons;
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [&](const bar_button& b) {
                                     return std::find(keys.begin(), keys.end(), b.key) != keys.end();
                                 }),
                  buttons.end());
    ++changes;
}

void clear_bar() {
    front().buttons.clear();
    ++changes;
}

std::vector<bar_button> bar() { return front().buttons; }

unsigned bar_changes() { return changes; }

bool last_drag(drag_event* out) {
    std::deque<drag_event>& drags = front().drags;
    if (drags.empty()) return false;
    *out = drags.front();
    // One entry leaves for each read, so reading once for each key::dragged keeps codes and drags
    // in step.
    drags.pop_front();
    return true;
}

int take_choice() {
    std::deque<int>& choices = front().choices;
    if (choices.empty()) return -1;
    const int n = choices.front();
    choices.pop_front();
    return n;
}

bool pointer_used() { return used; }

void forget_pointer() { used = false; }

int tap_codes(int x, int y, int codes[2]) {
    used = true;
    tap_screen::state& s = front();
    // Goes backwards so that the area added last wins; a drag area is passed over, and the tap
    // reaches what lies beneath it.
    for (auto a = s.areas.rbegin(); a != s.areas.rend(); ++a) {
        if (a->kind == area::drag || !inside(*a, x, y)) continue;
        if (a->kind == area::tap) return put(a->code, a->second, codes);
        s.choices.push_back(a->code);
        return put(key::chosen, no_key, codes);
    }
    return put(s.elsewhere, s.elsewhere_second, codes);
}

int drag_codes(int x1, int y1, int x2, int y2, int codes[2]) {
    used = true;
    tap_screen::state& s = front();
    for (auto a = s.areas.rbegin(); a != s.areas.rend(); ++a) {
        // Only the starting point is tested; the drag may end outside the area.
        if (a->kind == area::drag && inside(*a, x1, y1)) {
            s.drags.push_back({a->code, x1, y1, x2, y2});
            return put(key::dragged, no_key, codes);
        }
    }
    return tap_codes(x1, y1, codes);
}

void number_entry(bool open) {
    if (backend().number_entry) backend().number_entry(open);
}

}  // namespace plat
