// The opening screen: growing frame, dots, name and credits, twinkle until a key.
#pragma once

namespace zefra {

void title_screen();

}  // namespace zefra
