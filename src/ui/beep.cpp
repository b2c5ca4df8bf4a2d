/*
 * Sounds a tone that lasts until nosound(), so delay() sets its length.
 */
#include "ui/beep.h"

#include "platform/console.h"

namespace zefra {

void beep() {
    plat::sound(100);
    plat::delay(100);
    plat::nosound();
}

}  // namespace zefra
