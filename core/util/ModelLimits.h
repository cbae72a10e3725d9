#pragma once

// Fixed capacities of a kinetic model.
constexpr int MAXSTATESMODEL = 100;
constexpr int MAXPARAMETERS = 500;
// A[NALTPARAMETERS + i] is the alternative value of A[i] for i below NALTPARAMETERS.
constexpr int NALTPARAMETERS = 64;
constexpr int MAXVARIABLES = 100;
constexpr int MAXFUNCTIONS = 100;
// The variable and function tables have more slots than may be in use.
constexpr int FUNCTIONTABLESIZE = 1000;
constexpr int NRESERVOIRS = 32;
