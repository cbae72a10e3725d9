#include <cmath>

#include "core/model/Model.h"
#include "core/util/Alert.h"

namespace {

// A mask has one bit per effective state of index below this.
constexpr int kMaskBits = 32;

unsigned MaskBit(int g) { return g < kMaskBits ? 1u << g : 0u; }

}  // namespace

bool Model::DetermineConductanceSubsets(int* nSubsets, unsigned* masks) {
  SubsetsDetermined = 0;
  nSubsets_ = 0;
  if (!IsReady() || NF < 1) return false;
  double largest = 0.0;
  for (int k = 0; k < NS; ++k) largest = std::fmax(largest, std::fabs(States[k].I));
  if (largest == 0.0) return false;
  const double tolerance = largest / 1e6;

  double reference[MAXSTATESMODEL];
  for (int g = 0; g < NF; ++g) {
    masks[g] = 0;
    subsetMasks_[g] = 0;
    subsetTruncated_[g] = false;
  }
  int count = 0;
  for (int g = 0; g < NF; ++g) {
    const double I = EffectiveStates[g].I;
    int s = 0;
    while (s < count && !(std::fabs(I - reference[s]) < tolerance)) ++s;
    if (s == count) reference[count++] = I;
    subsetMasks_[s] |= MaskBit(g);
    if (g >= kMaskBits) subsetTruncated_[s] = true;
  }
  for (int s = 0; s < count; ++s) masks[s] = subsetMasks_[s];
  *nSubsets = nSubsets_ = count;
  SubsetsDetermined = 1;
  return true;
}

bool Model::GetDwellTimeDistribution(int mask, double* rates, double* amps, bool* isReal) {
  if (!IsReady()) {
    ShowError("NOT READY");
    return false;
  }
  if (!SubsetsDetermined) {
    ShowError("NOT conductancesubsetsdetermined");
    return false;
  }
  // A solve that found no steady state leaves no entry distribution.
  if (!Solved || (NF > 1 && !HasSteadyState())) {
    ShowError("NOT INITIALIZED");
    return false;
  }
  for (int s = 0; s < nSubsets_; ++s) {
    if (subsetTruncated_[s] && subsetMasks_[s] == static_cast<unsigned>(mask)) {
      ShowError("The subset holds effective states beyond the first 32");
      return false;
    }
  }
  // With one effective state the channel never leaves the only subset.
  if (NF == 1) {
    Alert("Too many states selected");
    return false;
  }
  // The distribution is computed in the storage of the relaxation.
  JumpPrepared = 0;
  if (!CalcSubsetDwellTimes(mask, rates, amps, isReal)) return false;
  if (HasComplexEigenvalues()) ComplexEigenvalues = 1;
  return true;
}
