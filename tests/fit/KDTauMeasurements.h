#pragma once

#include <utility>
#include <vector>

#include "fit/KDTauData.h"
#include "protocols/Params.h"
#include "tests/fit/BlockModel.h"

// The KD and tau settings of the block model: its concentration parameter
// swept over four decades, blocking doses, the model's own time constants.
inline void SetBlockKDTauSettings(Params& s) {
  s.DoseConcParam = BlockModel::kConcentration;
  s.c0 = 1e-6;
  s.c1 = 100.0;
  s.c2 = 0.01;
  s.nc = 40;
  s.DoseBlock = 1;
  s.TrueTaus = 1;
  s.TauToFit = 0;
}

// KD rows at the voltages and tau rows (c, V), measured on the block model.
inline void MeasureOnBlock(const BlockModel& block, KDTauData& data, const std::vector<double>& voltages,
                           const std::vector<std::pair<double, double>>& taus) {
  data.Clear();
  data.NKD = static_cast<int>(voltages.size());
  data.NTau = static_cast<int>(taus.size());
  data.Allocate();
  for (size_t j = 0; j < voltages.size(); ++j) {
    data.X[j] = voltages[j];
    data.KD[j] = static_cast<double>(block.KD(voltages[j]));
  }
  for (size_t i = 0; i < taus.size(); ++i) {
    data.C1[i] = taus[i].first;
    data.C2[i] = taus[i].second;
    data.Tau[i] = static_cast<double>(block.Tau(taus[i].second, taus[i].first));
  }
}
