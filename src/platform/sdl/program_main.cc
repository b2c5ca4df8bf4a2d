/*
 * Runs zefra_main and returns its result as the exit status.
 */
#include "shell/zefra_main.h"

int main() { return zefra_main(); }
