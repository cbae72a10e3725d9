#pragma once

class Params;

// "Max coeffs in filter" must lie in this range.
constexpr int MINFILTERCOEFFS = 1;
constexpr int MAXFILTERCOEFFS = 1000;
// The dose-response concentration is one of the parameters that have an
// alternative value.
constexpr int MAXDOSECONCPARAM = 63;

// The switch to the alternative parameters comes first: the two times are
// exchanged when the switch back is the earlier one.
void OrderSwitchTimes(Params& settings);
// DoseConcParam into 0..MAXDOSECONCPARAM, and at least one concentration.
void ClampDoseResponse(Params& settings);
