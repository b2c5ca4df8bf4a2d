// The main menu bar: draws it and returns key::esc, or the second code of F1 to F4
// (ext::f1 to ext::f4).
#pragma once

int command();
