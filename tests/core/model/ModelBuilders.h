#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Model.h"

// A model of n states labelled S0, S1, ... and the given transitions, each
// with rate expression "1", active and slow.
inline std::unique_ptr<Model> MakeModel(int n, const std::vector<std::pair<int, int>>& transitions) {
  auto model = std::make_unique<Model>();
  for (int i = 0; i < n; ++i) {
    State s;
    s.Label = "S" + std::to_string(i);
    model->AddState(s);
  }
  for (const auto& [i, j] : transitions) model->SetRate(i, j, "1", 0, 1);
  return model;
}

// A chain 0-1-...-(n-1) with both directions of every link.
inline std::unique_ptr<Model> MakeChain(int n) {
  std::vector<std::pair<int, int>> transitions;
  for (int i = 0; i + 1 < n; ++i) {
    transitions.emplace_back(i, i + 1);
    transitions.emplace_back(i + 1, i);
  }
  return MakeModel(n, transitions);
}

// The transitions present, as (from, to) pairs in row order.
inline std::vector<std::pair<int, int>> Transitions(const Model& model) {
  std::vector<std::pair<int, int>> found;
  for (int i = 0; i < MAXSTATESMODEL; ++i)
    for (int j = 0; j < MAXSTATESMODEL; ++j)
      if (model.Rates[i][j]) found.emplace_back(i, j);
  return found;
}
