#pragma once

#include <memory>

#include "core/model/Model.h"
#include "core/model/SolutionContext.h"
#include "core/util/NumericArrays.h"

// One cache cell of the condition table: the model's relaxation from the
// start of one protocol's test step, in the layout of Model::SaveSolution.
class ConditionSolution {
 public:
  // Allocates room for a model of n states when n > 0 and differs from N;
  // otherwise nothing.
  void SetSize(int n);
  void Free();

  // Stores the model's prepared relaxation; false when the model holds none
  // or the cell is not sized for it.
  bool Save(Model& model);
  // Puts the stored relaxation back into the model; false when the cell
  // holds none for a model of this size.
  bool Restore(Model& model) const;

  // The size the arrays are allocated for, 0 when none.
  int N = 0;

 private:
  struct Arrays {
    explicit Arrays(int n);
    NumVector<double> PInf;
    NumVector<double> Taus;
    NumVector<double> EffCurrents;
    NumMatrix<double> Amplitudes;
    SolutionContext Context;
  };
  // Owned while N > 0; overwritten by Save, which sets saved_.
  std::unique_ptr<Arrays> arrays_;
  bool saved_ = false;
};
