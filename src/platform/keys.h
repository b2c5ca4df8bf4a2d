// The codes getch() gives for the keys of the PC keyboard: a printable character is
// its own code, four control keys have codes of their own, and an extended key comes
// as two codes, key::extended and then its second code in ext.
#pragma once

namespace plat {

namespace key {
constexpr int extended = 0;   // the first code of every extended key
constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int enter = 13;
constexpr int esc = 27;
}  // namespace key

// Second codes of the extended keys. They share their numbers with printable
// characters (59 is ';', 72 is 'H'): only what follows key::extended is one of them.
namespace ext {
constexpr int f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65, f8 = 66,
              f9 = 67, f10 = 68, f11 = 133, f12 = 134;
constexpr int home = 71, up = 72, pgup = 73, left = 75, right = 77, end = 79, down = 80,
              pgdn = 81, ins = 82, del = 83;
}  // namespace ext

}  // namespace plat
