// F5 at the main menu: the regime of each system and the numbers that decide it, on a
// card over the main screen, which comes back as it was after one key.
#pragma once

#include "physics/run_state.h"

namespace zefra {

// The card's window, (40,100)-(600,446); its text is placed from (x0, y0 + 15). A
// refusal takes the card of before its energy rows, to y 380.
constexpr int regime_card_x0 = 40, regime_card_y0 = 100, regime_card_x1 = 600,
              regime_card_y1 = 446, regime_refusal_y1 = 380;

void regime_card(const run_state& R);

}  // namespace zefra
