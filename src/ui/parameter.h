// The F2 dialog: edits the nine parameters of the set in place.
#pragma once

#include "physics/parameter_set.h"

namespace zefra {

void parameter(parameter_set& P);

}  // namespace zefra
