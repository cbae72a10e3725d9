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

// A model with one state per current expression and the given transitions,
// built through the model's editing operations.
inline std::unique_ptr<Model> BuildKineticModel(const std::vector<std::string>& currents,
                                                const std::vector<TransitionText>& transitions) {
  auto model = std::make_unique<Model>();
  for (const std::string& current : currents) {
    State s;
    s.Current = current;
    model->AddState(s);
  }
  for (const TransitionText& t : transitions) model->SetRate(t.from, t.to, t.rate, t.fast, 1);
  return model;
}

// Both directions of a link.
inline std::vector<TransitionText> Link(int i, int j, const std::string& forward, const std::string& backward,
                                        int fast = 0) {
  return {{i, j, forward, fast}, {j, i, backward, fast}};
}

inline std::vector<TransitionText> Join(std::initializer_list<std::vector<TransitionText>> links) {
  std::vector<TransitionText> all;
  for (const auto& link : links) all.insert(all.end(), link.begin(), link.end());
  return all;
}

// An n x n matrix with row pointers, for the operations that take double**.
class RowMatrix {
 public:
  explicit RowMatrix(int n) : values_(static_cast<std::size_t>(n * n)), rows_(static_cast<std::size_t>(n)) {
    for (int i = 0; i < n; ++i) rows_[i] = values_.data() + i * n;
  }
  operator double**() { return rows_.data(); }
  double* operator[](int i) { return rows_[i]; }

 private:
  std::vector<double> values_;
  std::vector<double*> rows_;
};
