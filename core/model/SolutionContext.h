#pragma once

#include <cstdint>
#include <vector>

// What the queries after a solve read beside the solver's probabilities,
// amplitudes and time constants: the voltage, the rate matrices, the group
// fractions, the state values at that voltage and the eigenvalue flags.
// Model::SaveSolution fills it; Model::RestoreSolution puts it back.
struct SolutionContext {
  int NS = 0;
  int NF = 0;
  double V = 0.0;
  std::int32_t JumpPrepared = 0;
  std::uint8_t ComplexEigenvalues = 0;
  bool ComplexEigen = false;
  std::vector<bool> IsReal;
  // NF x NF effective rates, row by row.
  std::vector<double> EffectiveRates;
  // NS x NS state rates, row by row.
  std::vector<double> StateRates;
  // The members' fractions of every group in turn.
  std::vector<double> Fractions;
  std::vector<double> EffectiveSigmas;
  std::vector<double> StateCurrents;
  std::vector<double> StateSigmas;
  std::vector<double> Variables;
  // NS x NS, held only while the automatic current function is in use.
  std::vector<double> Charges;
  std::vector<double> ChargeFractions;
};
