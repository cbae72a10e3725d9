#include "core/model/Model.h"

void Model::FindEffectiveStates() {
  if (!IsReady()) return;
  bool assigned[MAXSTATESMODEL] = {};
  NF = 0;
  for (int s = 0; s < NS; ++s) {
    if (assigned[s]) continue;
    EffectiveState& group = EffectiveStates[NF];
    group.NMembers = 1;
    group.Member[0] = s;
    CollectFastGroup(group);
    for (int m = 0; m < group.NMembers; ++m) assigned[group.Member[m]] = true;
    ++NF;
  }
}

void Model::CollectFastGroup(EffectiveState& group) {
  bool member[MAXSTATESMODEL] = {};
  member[group.Member[0]] = true;
  const auto fast = [this](int a, int b) { return RateInUse(a, b) && Rates[a][b]->FastEquilibrium; };
  // A sweep visits members added earlier in the same sweep, so NS - 1 sweeps
  // reach the whole group; a sweep that adds nothing ends the search early.
  for (int sweep = 0; sweep < NS - 1; ++sweep) {
    bool added = false;
    for (int a = 0; a < NS; ++a) {
      if (!member[a]) continue;
      for (int b = 0; b < NS; ++b) {
        if (member[b] || b == a || !(fast(a, b) || fast(b, a))) continue;
        group.Member[group.NMembers++] = b;
        member[b] = true;
        added = true;
      }
    }
    if (!added) break;
  }
}

bool Model::CalcGroupEquilibrium(int g, double V) {
  EffectiveState& group = EffectiveStates[g];
  bool equilibrium = true;
  if (group.NMembers == 1) {
    group.P[0] = 1.0;
  } else {
    groupSolver_.InitMarkov(group.NMembers);
    double** k = groupSolver_.K;
    groupSolver_.ClearMatrix(k);
    for (int a = 0; a < group.NMembers; ++a)
      for (int b = 0; b < group.NMembers; ++b)
        if (RateInUse(group.Member[a], group.Member[b]))
          k[a][b] = EvaluateRate(group.Member[a], group.Member[b], V);
    equilibrium = groupSolver_.SetRates(k) && groupSolver_.GetSteadyState(group.P);
    // Without an equilibrium the members share equally, so that every number
    // stays finite while SetVoltage reports the failure.
    if (!equilibrium)
      for (int m = 0; m < group.NMembers; ++m) group.P[m] = 1.0 / group.NMembers;
  }
  group.I = group.Sigma = 0.0;
  for (int m = 0; m < group.NMembers; ++m) {
    group.I += group.P[m] * States[group.Member[m]].I;
    group.Sigma += group.P[m] * States[group.Member[m]].Sigma;
  }
  return equilibrium;
}
