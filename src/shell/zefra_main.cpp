#include "shell/zefra_main.h"

int zefra_main() { return 0; }
