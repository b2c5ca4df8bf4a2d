// The F2 dialog: edits the nine parameters in place.
#pragma once

void parameter(float* m, float* k1, float* k2, float* Dl, float* Dl1, float* Xu,
               float* Vu, float* Tu, float* mu);
