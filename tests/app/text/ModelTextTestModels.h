#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Model.h"

// A model of n states labelled S0, S1, ... with the given transitions
// (active, rate A[0]) and the given variable texts.
inline std::unique_ptr<Model> MakeTextModel(int n, const std::vector<std::pair<int, int>>& transitions,
                                            const std::vector<std::string>& variables = {}) {
  auto model = std::make_unique<Model>();
  for (int k = 0; k < n; ++k) {
    State s;
    s.Label = "S" + std::to_string(k);
    model->AddState(s);
  }
  for (const auto& [from, to] : transitions) model->SetRate(from, to, "A[0]", 0, 1);
  for (const std::string& text : variables) model->AddVariable(text);
  model->A[0] = 1.0;
  return model;
}

// Closed and open with a transition each way: ready.
inline std::unique_ptr<Model> MakeTwoStateModel(const std::vector<std::string>& variables = {}) {
  return MakeTextModel(2, {{0, 1}, {1, 0}}, variables);
}
