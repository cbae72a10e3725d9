#pragma once

// Constants shared by the solvers and the model, written out to the digits
// the stored models and their published results were computed with.

inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kPi = kTwoPi / 2.0;
// (2 pi)^2; equal to kTwoPi * kTwoPi in doubles.
inline constexpr double kFourPiSquared = 39.47841760435743;

// The elementary charge (C).
inline constexpr double kElementaryCharge = 1.60218e-19;
// The elementary charge in pC: the current (pA) of one charge moved per second.
// Not kElementaryCharge * 1e12, which differs in the last place.
inline constexpr double kElementaryChargePicocoulomb = 1.60218e-7;
