#include <span>

#include "core/model/Model.h"

void Model::BuildParametersInForce() { GetParametersInForce(paramsInForce_); }

bool Model::RateInUse(int i, int j) const { return i != j && Rates[i][j] && Rates[i][j]->Active; }

double Model::EvaluateExpression(const FunctionNode* tree, double x, const double* p, double** R) const {
  if (!tree) return 0.0;
  const std::span<const double> probabilities =
      p ? std::span<const double>(p, static_cast<std::size_t>(NS)) : std::span<const double>();
  const RateMatrixRef rates = R ? RateMatrixRef(R, NS, NS) : RateMatrixRef();
  return tree->Eval(x, paramsInForce_, probabilities, w,
                    std::span<const FunctionEntry>(Functions, static_cast<std::size_t>(NFUNC)), rates);
}

double Model::EvaluateRate(int i, int j, double V) const {
  return EvaluateExpression(Rates[i][j]->Tree.get(), V / ScaleVRates);
}

void Model::EvaluateVariables(double V) {
  BuildParametersInForce();
  for (int k = 0; k < NV; ++k) {
    // A variable that reads itself sees 0.
    w[k] = 0.0;
    w[k] = EvaluateExpression(Variables[k].Tree.get(), V);
  }
}

void Model::EvaluateStates(double V) {
  BuildParametersInForce();
  const double x = V / ScaleVCurrent;
  for (int k = 0; k < NS; ++k) {
    State& state = States[k];
    state.I = EvaluateExpression(state.CurrentTree.get(), x);
    state.Sigma = EvaluateExpression(state.SigmaTree.get(), x);
  }
}

void Model::FillStateRates(double V) {
  if (StateRates.Size() != NS) StateRates.Resize(NS);
  double** k = StateRates;
  for (int i = 0; i < NS; ++i)
    for (int j = 0; j < NS; ++j) k[i][j] = RateInUse(i, j) ? EvaluateRate(i, j, V) : 0.0;
}

double Model::GetEffectiveRate(double V, int g, int h) {
  if (g < 0 || g >= NF || h < 0 || h >= NF) return 0.0;
  const EffectiveState& from = EffectiveStates[g];
  const EffectiveState& to = EffectiveStates[h];
  double rate = 0.0;
  for (int m = 0; m < from.NMembers; ++m) {
    const int a = from.Member[m];
    double exit = 0.0;
    for (int n = 0; n < to.NMembers; ++n) {
      const int b = to.Member[n];
      if (RateInUse(a, b)) exit += EvaluateRate(a, b, V);
    }
    rate += from.P[m] * exit;
  }
  return rate;
}

bool Model::SetVoltage(double voltage, bool solve) {
  V = voltage;
  TransporterSpectrum.Prepared = ChannelSpectrum.Prepared = false;
  JumpPrepared = AutocovariancePrepared = SubsetsDetermined = 0;
  ComplexEigenvalues = 0;
  if (!IsReady()) return false;
  EvaluateVariables(voltage);
  EvaluateStates(voltage);
  bool equilibrated = true;
  for (int g = 0; g < NF; ++g) equilibrated = CalcGroupEquilibrium(g, voltage) && equilibrated;
  FillStateRates(voltage);
  if (NF > 1) {
    InitMarkov(NF);
    ClearMatrix(K);
    for (int g = 0; g < NF; ++g)
      for (int h = 0; h < NF; ++h)
        if (g != h) K[g][h] = GetEffectiveRate(voltage, g, h);
    if (solve) SetRates(K);
  }
  CalcAutomaticCharges();
  EvaluateVariables(voltage);
  EvaluateStates(voltage);
  Solved = equilibrated ? 1 : 0;
  return equilibrated;
}

void Model::AllocSpectralTensor(int n) {
  if (n <= 0 || n == SpectralTensorSize) return;
  const std::size_t size = static_cast<std::size_t>(n);
  spectralValues_.reset(new double[size * size * size]());
  spectralRows_.reset(new double*[size * size]);
  spectralPlanes_.reset(new double**[size]);
  for (std::size_t i = 0; i < size; ++i) {
    spectralPlanes_[i] = spectralRows_.get() + i * size;
    for (std::size_t j = 0; j < size; ++j) spectralPlanes_[i][j] = spectralValues_.get() + (i * size + j) * size;
  }
  SpectralTensor = spectralPlanes_.get();
  SpectralTensorSize = n;
}

double Model::GetRateValue(double V, int i, int j) {
  if (!IsReady() || i < 0 || i >= NS || j < 0 || j >= NS || !RateInUse(i, j)) return 0.0;
  SetVoltage(V, true);
  return EvaluateRate(i, j, V);
}

double Model::GetEffectiveRateValue(double V, int g, int h) {
  if (!IsReady() || g < 0 || g >= NF || h < 0 || h >= NF || g == h) return 0.0;
  SetVoltage(V, true);
  return GetEffectiveRate(V, g, h);
}

double Model::GetEffectiveStateCurrent(double V, int g) {
  if (!IsReady() || !Solved || g < 0 || g >= NF) return 0.0;
  SetVoltage(V, true);
  return EffectiveStates[g].I;
}

double Model::GetStateCurrent(double V, int k) {
  if (!IsReady() || !Solved || k < 0 || k >= NS) return 0.0;
  SetVoltage(V, true);
  return EvaluateExpression(States[k].CurrentTree.get(), V / ScaleVCurrent);
}

double Model::GetStateSigma(double V, int k, bool setVoltage) {
  if (k < 0 || k >= NS) return 0.0;
  if (setVoltage) {
    if (!IsReady() || !Solved) return 0.0;
    SetVoltage(V, true);
  } else {
    BuildParametersInForce();
  }
  return EvaluateExpression(States[k].SigmaTree.get(), V / ScaleVCurrent);
}
