// The opening screen: growing frame, dots, name and credits, twinkle until a key.
#pragma once

void title_screen();
