#pragma once

// Keeps the dense linear algebra (OpenBLAS) to the calling thread: at the
// sizes of kinetic models its own threads cost more than they give, and many
// times more on a loaded machine. Called once at start-up, before any solve.
void UseOneBlasThread();
