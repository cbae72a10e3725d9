/*
 * Copies a solved model's results into the caller's arrays and a SolutionContext, and later puts
 * them back so that queries can run without solving again. The context keeps matrices and group
 * lists as flat vectors without offsets, so both functions must walk rows, groups and members in
 * the same order. The arrays and the context must come from one save, and the model must still
 * have the structure it had then.
 */
#include <algorithm>

#include "core/model/Model.h"

bool Model::SaveSolution(double* pInf, double* taus, double** amps, double* effCurrents, SolutionContext& context) {
  if (!Solved || NF < 1 || (NF > 1 && !HasSteadyState())) return false;
  if (NF > 1) {
    // A time course without amplitudes (a defective generator) cannot be saved.
    if (!Markov::SaveSolution(pInf, taus, amps)) return false;
  } else {
    // A single effective state holds all the probability; taus and amps stay untouched.
    pInf[0] = 1.0;
  }
  for (int g = 0; g < NF; ++g) effCurrents[g] = EffectiveStates[g].I;

  context.NS = NS;
  context.NF = NF;
  context.V = V;
  context.JumpPrepared = JumpPrepared;
  context.ComplexEigenvalues = ComplexEigenvalues;
  context.ComplexEigen = NF > 1 && ComplexEigen;
  context.IsReal.assign(static_cast<std::size_t>(NF), true);
  context.EffectiveRates.clear();
  if (NF > 1) {
    for (int g = 0; g < NF; ++g) context.IsReal[g] = IsReal[g];
    // Rows follow each other, so with NF = 3 the rate from 1 to 2 lies at 1 * 3 + 2 = 5.
    for (int g = 0; g < NF; ++g) context.EffectiveRates.insert(context.EffectiveRates.end(), K[g], K[g] + NF);
  }
  context.StateRates.clear();
  for (int i = 0; i < NS; ++i) context.StateRates.insert(context.StateRates.end(), StateRates[i], StateRates[i] + NS);
  context.Fractions.clear();
  context.EffectiveSigmas.clear();
  for (int g = 0; g < NF; ++g) {
    const EffectiveState& group = EffectiveStates[g];
    // Groups differ in size and are packed end to end: groups of 2 and 3 members fill entries 0 to
    // 1 and 2 to 4.
    context.Fractions.insert(context.Fractions.end(), group.P, group.P + group.NMembers);
    context.EffectiveSigmas.push_back(group.Sigma);
  }
  context.StateCurrents.clear();
  context.StateSigmas.clear();
  for (int k = 0; k < NS; ++k) {
    context.StateCurrents.push_back(States[k].I);
    context.StateSigmas.push_back(States[k].Sigma);
  }
  context.Variables.assign(w, w + NV);
  context.Charges.clear();
  context.ChargeFractions.clear();
  // Otherwise Charges stays empty, which tells RestoreSolution to leave the model's charges alone.
  if (UseCurrentFunction && AutomaticCurrentFunction) {
    for (int i = 0; i < NS; ++i) {
      context.Charges.insert(context.Charges.end(), Charge[i], Charge[i] + NS);
      context.ChargeFractions.insert(context.ChargeFractions.end(), ChargeFraction[i], ChargeFraction[i] + NS);
    }
  }
  return true;
}

bool Model::RestoreSolution(const double* pInf, const double* taus, double** amps, const double* effCurrents,
                            const SolutionContext& context) {
  // These tests come before the first write, so a refused context leaves the model unchanged. They
  // compare counts only, not how the states are grouped.
  if (NF < 1 || context.NS != NS || context.NF != NF || static_cast<int>(context.Variables.size()) != NV)
    return false;
  V = context.V;
  if (NF > 1) {
    if (n != NF) InitMarkov(NF);
    Markov::RestoreSolution(pInf, taus, amps);
    for (int g = 0; g < NF; ++g) {
      std::copy_n(context.EffectiveRates.begin() + g * NF, NF, K[g]);
      IsReal[g] = context.IsReal[g];
    }
    ComplexEigen = context.ComplexEigen;
  }
  if (StateRates.Size() != NS) StateRates.Resize(NS);
  for (int i = 0; i < NS; ++i) std::copy_n(context.StateRates.begin() + i * NS, NS, StateRates[i]);
  auto fraction = context.Fractions.begin();
  for (int g = 0; g < NF; ++g) {
    EffectiveState& group = EffectiveStates[g];
    group.I = effCurrents[g];
    group.Sigma = context.EffectiveSigmas[g];
    // The iterator runs on from group to group, so each NMembers must equal its value at the save.
    for (int m = 0; m < group.NMembers; ++m) group.P[m] = *fraction++;
  }
  for (int k = 0; k < NS; ++k) {
    States[k].I = context.StateCurrents[k];
    States[k].Sigma = context.StateSigmas[k];
  }
  std::copy(context.Variables.begin(), context.Variables.end(), w);
  if (!context.Charges.empty()) {
    for (int i = 0; i < NS; ++i) {
      std::copy_n(context.Charges.begin() + i * NS, NS, Charge[i]);
      std::copy_n(context.ChargeFractions.begin() + i * NS, NS, ChargeFraction[i]);
    }
  }
  ComplexEigenvalues = context.ComplexEigenvalues;
  Solved = 1;
  JumpPrepared = context.JumpPrepared;
  // The context holds nothing for these two, so their flags are cleared rather than restored.
  AutocovariancePrepared = SubsetsDetermined = 0;
  return true;
}
