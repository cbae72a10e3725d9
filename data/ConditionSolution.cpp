/*
 * Keeps a copy of a model's prepared solution and hands it back on request. The cell must be sized
 * before Save, and Restore needs a Save that succeeded; changing the size or freeing the cell
 * drops the stored solution.
 */
#include "data/ConditionSolution.h"

ConditionSolution::Arrays::Arrays(int n)
    : PInf(0, n - 1), Taus(0, n - 1), EffCurrents(0, n - 1), Amplitudes(dmatrix(0, n - 1, 0, n - 1)) {}

void ConditionSolution::SetSize(int n) {
  if (n <= 0 || n == N) return;
  Free();
  arrays_ = std::make_unique<Arrays>(n);
  N = n;
}

void ConditionSolution::Free() {
  arrays_.reset();
  N = 0;
  saved_ = false;
}

bool ConditionSolution::Save(Model& model) {
  // Cleared first, so that after a failed save no earlier solution can be restored.
  saved_ = false;
  if (!arrays_ || model.GetNStates() > N) return false;
  saved_ = model.SaveSolution(arrays_->PInf.Data(), arrays_->Taus.Data(), arrays_->Amplitudes.Rows(),
                              arrays_->EffCurrents.Data(), arrays_->Context);
  return saved_;
}

bool ConditionSolution::Restore(Model& model) const {
  if (!saved_) return false;
  return model.RestoreSolution(arrays_->PInf.Data(), arrays_->Taus.Data(), arrays_->Amplitudes.Rows(),
                               arrays_->EffCurrents.Data(), arrays_->Context);
}
