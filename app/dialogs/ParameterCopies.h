#pragma once

class Model;

// For every parameter i whose use-alternative flag is set, in ascending
// order, A[i] takes its alternative value A[NALTPARAMETERS + i]; i runs as
// far as that index stays in the array.
void CopyUsedAltParams(Model& model);
// The alternative value of each of the NALTPARAMETERS parameters that have
// one takes the parameter's present value.
void CopyArrayToAltArray(Model& model);
