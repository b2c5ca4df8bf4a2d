// The bar that shows one display unit on a scale: a segment between two ticks of
// 10 pixels across its ends (both ends included), in the current colour and line
// style.
#pragma once

namespace zefra {

void vertical_unit_bar(int x, int top, int bottom);
void horizontal_unit_bar(int y, int left, int right);

}  // namespace zefra
