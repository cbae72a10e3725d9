#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/model/Model.h"
#include "tests/core/model/KineticModels.h"

// A model of currents.size() states with the given state currents and
// transitions, evaluated at V so that it counts as solved.
inline std::unique_ptr<Model> MakeSolvedModel(const std::vector<std::string>& currents,
                                              const std::vector<TransitionText>& transitions, double V = 0.0) {
  auto model = BuildKineticModel(currents, transitions);
  model->SetVoltage(V, true);
  return model;
}
