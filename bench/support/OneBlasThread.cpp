// Linked into every benchmark program: the dense linear algebra runs on one
// thread, as in the program, before the first benchmark starts.
#include "core/util/BlasThreads.h"

namespace {
const bool oneBlasThread = (UseOneBlasThread(), true);
}
