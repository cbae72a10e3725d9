#pragma once

#include <cstdint>

#include "core/util/ModelLimits.h"

// A group of states in fast equilibrium, treated as one state by the solver.
struct EffectiveState {
  std::int32_t NMembers = 0;
  double I = 0.0;
  double Sigma = 0.0;
  // Member[0] is the lowest state index of the group.
  std::int32_t Member[MAXSTATESMODEL] = {};
  // Equilibrium fraction of each member inside the group.
  double P[MAXSTATESMODEL] = {};
};
