// The refusal of a key: 100 Hz for 100 ms.
#pragma once

namespace zefra {

void beep();

}  // namespace zefra
