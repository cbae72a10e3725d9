#pragma once

#include "fit/EigenvalueWarning.h"

class KDTauData;
class Model;
class Params;

// The model's values of the KD and tau data under the settings, with the
// settings' dose parameter DoseConcParam set to each concentration and
// given its value back afterwards.

// *I = the steady-state current at V with the dose parameter set to c;
// false with *I = 0 when the model is not ready or not solved, or the dose
// parameter lies outside A (after an "Alert" box).
bool CurrentAtConcentration(Model& m, const Params& s, double V, double c, double* I);
// The model's relaxation time constants at V (mV) with the dose parameter
// set to c, fastest first, into taus (room for MAXSTATESMODEL values);
// returns their number, 0 when the model is not ready or not solved at V.
int TimeConstantsAtConcentration(Model& m, const Params& s, double V, double c, double* taus,
                                 const EigenvalueWarning& warn);
// Fills the model values of the data and marks them fitted.
void CalcKDTauModel(Model& m, KDTauData& data, const Params& s, const EigenvalueWarning& warn);
