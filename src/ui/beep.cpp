#include "ui/beep.h"

#include "platform/console.h"

void beep() {
    plat::sound(100);
    plat::delay(100);
    plat::nosound();
}
