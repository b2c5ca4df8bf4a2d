// The main menu bar: draws it and returns 27 (Esc) or 59..62 (F1..F4).
#pragma once

int command();
