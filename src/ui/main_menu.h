// The main menu bar: draws it and returns key::esc, or the second code of F1 to F5
// (ext::f1 to ext::f5; F5 is named on the bar once a pointer has been used).
#pragma once

namespace zefra {

int command();

}  // namespace zefra
