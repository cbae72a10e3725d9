#include <cmath>

#include "core/model/Model.h"
#include "core/util/Alert.h"

namespace {

// The components of s from the eigen decomposition of the solver's generator
// and the spectral tensor; false when the decomposition failed.
bool DecomposeInto(Model& model, NoiseSpectrum& s) {
  const int n = model.NS;
  model.AllocSpectralTensor(n);
  if (!model.CalcComplexEigen(model.SpectralTensor, s.IsReal, s.Lambda, s.LambdaIm)) model.ComplexEigenvalues = 1;
  for (int k = 0; k < n; ++k)
    if (!std::isfinite(s.Lambda[k]) || !std::isfinite(s.LambdaIm[k])) return false;
  s.NComponents = n - 1;
  return true;
}

// Amplitude[k] = 4 sum_i sum_j left_i right_j T[i][j][k] for every component.
void FillAmplitudes(Model& model, NoiseSpectrum& s, const double* left, const double* right) {
  const int n = model.NS;
  double*** T = model.SpectralTensor;
  for (int k = 0; k < s.NComponents; ++k) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) sum += left[i] * right[j] * T[i][j][k];
    s.Amplitude[k] = 4.0 * sum;
  }
}

// The spectra take the solver's matrix as the rates between the states,
// which holds only when every state is its own effective state.
bool CheckSpectrumModel(Model& model) {
  if (model.NF == model.NS) return true;
  model.ShowError("The noise spectrum needs a model without fast-equilibrium transitions");
  return false;
}

}  // namespace

bool Model::PrepareChannelSpectrum() {
  if (!Solved || !CheckSpectrumModel(*this)) return false;
  double I = 0.0;
  double p[MAXSTATESMODEL];
  if (!GetSteadyStateAllStates(&I, p, nullptr)) return false;
  NoiseSpectrum s = ChannelSpectrum;
  if (!DecomposeInto(*this, s)) return false;
  double weighted[MAXSTATESMODEL];
  double currents[MAXSTATESMODEL];
  for (int i = 0; i < NS; ++i) {
    currents[i] = States[i].I;
    weighted[i] = States[i].I * p[i];
  }
  FillAmplitudes(*this, s, currents, weighted);
  s.WhiteNoise = 0.0;
  s.Prepared = true;
  ChannelSpectrum = s;
  return true;
}

bool Model::PrepareTransporterSpectrum() {
  if (!UseCurrentFunction || !AutomaticCurrentFunction || !Solved || !CheckSpectrumModel(*this)) return false;
  double I = 0.0;
  double p[MAXSTATESMODEL];
  if (!GetSteadyStateAllStates(&I, p, nullptr)) return false;
  NoiseSpectrum s = TransporterSpectrum;
  if (!DecomposeInto(*this, s)) return false;
  // The sums over the transitions m->l before and o->n after the delay
  // factor into the charge flux entering l and the charge rate leaving o.
  double** k = K;
  double entering[MAXSTATESMODEL] = {};
  double leaving[MAXSTATESMODEL] = {};
  double white = 0.0;
  for (int a = 0; a < NS; ++a)
    for (int b = 0; b < NS; ++b) {
      if (a == b) continue;
      const double z = GetCharge(a, b);
      entering[b] += z * k[a][b] * p[a];
      leaving[a] += z * k[a][b];
      white += z * z * k[a][b] * p[a];
    }
  FillAmplitudes(*this, s, leaving, entering);
  s.WhiteNoise = 2.0 * white;
  s.Prepared = true;
  TransporterSpectrum = s;
  return true;
}

double Model::GetChannelSpectrum(double f) { return ChannelSpectrum.Prepared ? ChannelSpectrum.GetValue(f) : 0.0; }

double Model::GetTransporterSpectrum(double f) {
  if (!TransporterSpectrum.Prepared) Alert("Not Prepared");
  return TransporterSpectrum.GetValue(f);
}

void Model::GetTransporterSpectrumFormula(std::string& out) const {
  if (TransporterSpectrum.Prepared) TransporterSpectrum.MakeFormula(out);
}

void Model::GetChannelSpectrumFormula(std::string& out) const {
  if (ChannelSpectrum.Prepared) ChannelSpectrum.MakeCompactFormula(out);
}
