// Why a command cannot run: yellow lines in the simulation window, the way back to F2
// and a key prompt on the menu strip; waits for one key.
#pragma once

class open_win;

void show_refusal(open_win* simul_win, const char* line1, const char* line2);
