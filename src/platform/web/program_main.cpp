// zefra.html: the program in a page.
#include <emscripten.h>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/web/web_backend.h"
#include "shell/zefra_main.h"

int main() {
    plat::install_backend(&plat::web::browser_backend());
    plat::exit(zefra_main());
}

// For the page's tests: the n-th allocation from now fails, as the heap running out
// would make it (0: none).
extern "C" EMSCRIPTEN_KEEPALIVE void zefra_web_fail_allocation_after(long n) {
    plat::fail_allocation_after(n);
}
