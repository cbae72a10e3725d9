#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/model/Model.h"

struct TransitionText {
  int from;
  int to;
  std::string rate;
  int fast = 0;
};

// A model of currents.size() states with the given state currents and
// transitions, evaluated at V so that it counts as solved.
inline std::unique_ptr<Model> MakeSolvedModel(const std::vector<std::string>& currents,
                                              const std::vector<TransitionText>& transitions, double V = 0.0) {
  auto model = std::make_unique<Model>();
  for (std::size_t i = 0; i < currents.size(); ++i) {
    State s;
    s.Label = "S" + std::to_string(i);
    model->AddState(s);
  }
  for (const TransitionText& t : transitions) model->SetRate(t.from, t.to, t.rate, t.fast, 1);
  for (std::size_t i = 0; i < currents.size(); ++i) model->SetStateCurrent(static_cast<int>(i), currents[i]);
  model->SetVoltage(V, true);
  return model;
}
