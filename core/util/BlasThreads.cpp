/*
 * Sets OpenBLAS's thread count to one through its own call.
 */
#include "core/util/BlasThreads.h"

#include <cblas.h>

void UseOneBlasThread() { openblas_set_num_threads(1); }
