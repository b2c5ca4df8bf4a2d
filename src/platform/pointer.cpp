#include "platform/pointer.h"


#include "platform/backend.h"
#include <vector>

namespace plat {
namespace {

struct area {
    int x1, y1, x2, y2;
    int code, second;   // a tap's codes; for a drag area code is its id
    bool drag;
};

struct taps {
    std::vector<area> areas;
    int elsewhere = ' ';
    int elsewhere_second = no_key;
    drag_event dragged{};
    bool has_drag = false;
    bool used = false;
};

taps t;

bool inside(const area& a, int x, int y) { return x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2; }

int put(int code, int second, int codes[2]) {
    if (code == no_key) return 0;
    codes[0] = code;
    if (second == no_key) return 1;
    codes[1] = second;
    return 2;
}

}  // namespace

void tap_area(int x1, int y1, int x2, int y2, int code, int second) {
    t.areas.push_back({x1, y1, x2, y2, code, second, false});
}

void tap_elsewhere(int code, int second) {
    t.elsewhere = code;
    t.elsewhere_second = second;
}

void drag_area(int x1, int y1, int x2, int y2, int id) {
    t.areas.push_back({x1, y1, x2, y2, id, no_key, true});
}

void clear_tap_areas(int x1, int y1, int x2, int y2) {
    std::vector<area> kept;
    for (const area& a : t.areas)
        if (a.x2 < x1 || a.x1 > x2 || a.y2 < y1 || a.y1 > y2) kept.push_back(a);
    t.areas.swap(kept);
}

void clear_taps() {
    t.areas.clear();
    t.elsewhere = ' ';
    t.elsewhere_second = no_key;
}

bool last_drag(drag_event* out) {
    if (!t.has_drag) return false;
    *out = t.dragged;
    return true;
}

bool pointer_used() { return t.used; }

void forget_pointer() { t.used = false; }

int tap_codes(int x, int y, int codes[2]) {
    t.used = true;
    for (auto a = t.areas.rbegin(); a != t.areas.rend(); ++a)
        if (!a->drag && inside(*a, x, y)) return put(a->code, a->second, codes);
    return put(t.elsewhere, t.elsewhere_second, codes);
}

int drag_codes(int x1, int y1, int x2, int y2, int codes[2]) {
    t.used = true;
    for (auto a = t.areas.rbegin(); a != t.areas.rend(); ++a) {
        if (a->drag && inside(*a, x1, y1)) {
            t.dragged = {a->code, x1, y1, x2, y2};
            t.has_drag = true;
            return put(key::dragged, no_key, codes);
        }
    }
    return tap_codes(x1, y1, codes);
}

void number_entry(bool open) {
    if (backend().number_entry) backend().number_entry(open);
}

}  // namespace plat
