#pragma once

#include <cassert>

#include "core/model/Model.h"
#include "core/util/ModelLimits.h"

// Parameter a[index] of a model set to a value for the life of the object,
// which puts the parameter's own value back when it ends.
class ScopedParameter {
 public:
  ScopedParameter(Model& model, int index, double value) : a_(Slot(model, index)), saved_(a_) { a_ = value; }
  ~ScopedParameter() { a_ = saved_; }
  ScopedParameter(const ScopedParameter&) = delete;
  ScopedParameter& operator=(const ScopedParameter&) = delete;

  void Set(double value) { a_ = value; }

 private:
  static double& Slot(Model& model, int index) {
    assert(index >= 0 && index < MAXPARAMETERS);
    return model.A[index];
  }

  double& a_;
  const double saved_;
};
