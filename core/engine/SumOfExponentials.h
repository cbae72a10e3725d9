#pragma once

#include <string>

// A term list of n terms: a real term k is amps[k] exp(-rates[k] t); a complex
// pair at k, k+1 (isReal false at both) is
// exp(-rates[k] t) (amps[k] cos(rates[k+1] t) + amps[k+1] sin(rates[k+1] t)).

// The value of the term list at t. A single term is exp(-rates[0] t), its
// amplitude unused; no terms give 0.
double SumOfExponentials(double t, int n, const double* rates, const double* amps, const bool* isReal);

// The formula text of the term list, numbers with four significant digits;
// maxTau receives the longest time constant (0 without terms).
void MakeSumOfExponentialsString(std::string& out, double* maxTau, int n, const double* rates, const double* amps,
                                 const bool* isReal);
