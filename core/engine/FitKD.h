#pragma once

// Fits a dissociation constant, and with fitScale nonzero an amplitude, to a
// dose-response curve of n points by a one-parameter simplex (500 evaluations
// from the mean concentration). block fits the unblocked fraction
// 1 / (1 + c / KD), otherwise the occupied fraction (c / KD) / (1 + c / KD).
// Writes the best KD (never negative), amplitude and fitted curve and returns
// the lowest sum of squares. n < 1 or a null conc gives 0.0 and a null data
// 9.0, with nothing written.
double FitKD(const double* conc, const double* data, double* fit, int n, int fitScale, double* KD, double* scale,
             bool block);
