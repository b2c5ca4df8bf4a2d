/*
 * Answers from the backend's optional hook; without one the answer is false.
 */
#include "platform/motion.h"

#include "platform/backend.h"

namespace plat {

bool reduced_motion() { return backend().reduced_motion != nullptr && backend().reduced_motion(); }

}  // namespace plat
