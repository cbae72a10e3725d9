#include <algorithm>
#include <array>
#include <cassert>
#include <span>

#include "core/model/Model.h"

bool Model::GetRateValues(double voltage, double** rates) const {
  assert(rates != nullptr);
  if (!IsReady()) return false;
  // Private copies of the parameters in force and the variables, evaluated
  // as EvaluateVariables does, so that the model itself stays as it was.
  std::array<double, MAXPARAMETERS> params;
  GetParametersInForce(params.data());
  std::array<double, FUNCTIONTABLESIZE> variables;
  std::copy(std::begin(w), std::end(w), variables.begin());
  const std::span<const FunctionEntry> functions(Functions, static_cast<std::size_t>(NFUNC));
  for (int k = 0; k < NV; ++k) {
    // A variable that reads itself sees 0.
    variables[k] = 0.0;
    if (Variables[k].Tree) variables[k] = Variables[k].Tree->Eval(voltage, params, {}, variables, functions);
  }
  const double x = voltage / ScaleVRates;
  for (int i = 0; i < NS; ++i) {
    for (int j = 0; j < NS; ++j) {
      const Rate* rate = Rates[i][j].get();
      const bool inUse = i != j && rate != nullptr && rate->Active && rate->Tree;
      rates[i][j] = inUse ? rate->Tree->Eval(x, params, {}, variables, functions) : 0.0;
    }
  }
  return true;
}
