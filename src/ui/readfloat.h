// Numeric entry field at a screen pixel; 1 when ended with Return (*n set),
// 0 when ended with Esc (*n unchanged).
#pragma once

namespace zefra {

int readfloat(int x, int y, float* n);

}  // namespace zefra
