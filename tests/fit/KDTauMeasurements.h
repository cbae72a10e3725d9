#pragma once

#include <utility>
#include <vector>

#include "fit/KDTauData.h"
#include "tests/fit/BlockModel.h"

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
