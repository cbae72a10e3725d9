#pragma once

#include <string>
#include <vector>

#include "data/ConditionSolution.h"
#include "data/ExportBinary.h"
#include "data/MeasuredData.h"

// The distinct voltage protocols of the exported-binary data: per condition
// number the holding potentials, per holding potential the conditioning
// voltages, per conditioning voltage the durations and per duration the test
// voltages, each list keeping the first of values closer than 0.01. Every
// sweep is given the indices of its protocol, and the fit solves the model
// once per protocol into the protocol's cache cell.
class ConditionTable {
 public:
  static constexpr int MaxConditions = 2;
  static constexpr int MaxVH = 2;
  static constexpr int MaxVC = 20;
  static constexpr int MaxTC = 40;
  static constexpr int MaxVT = 20;
  static constexpr int NCells = MaxConditions * MaxVH * MaxVC * MaxTC * MaxVT;
  // Data sets of a larger condition number are left out of the table.
  static constexpr int MaxConditionNumber = 20;
  static constexpr double SameValue = 0.01;

  ConditionTable();
  ConditionTable(const ConditionTable&) = delete;
  ConditionTable& operator=(const ConditionTable&) = delete;

  // Every count becomes 0.
  void ResetConditionTable();
  // Builds the table anew from every exported-binary file of the data and
  // returns the number of sweeps entered. A data set whose condition number
  // exceeds 20, and a file with a protocol beyond the table's capacities,
  // are left out after a message: their sweeps get the condition index -1
  // and no prediction.
  int BuildConditionTable(MeasuredData& data);
  // Enters every sweep of the file and writes its indices into CondIndex;
  // false, after a message naming the file, when a protocol does not fit,
  // and the table is then as it was before the file.
  bool ClassifyConditions(int condition, ExportBinary& file, const std::string& name);
  // Sizes every cell within the table's counts for a model of n states;
  // nothing for new-format data.
  void SetConditionSolutionSize(const MeasuredData& data, int n);

  // The cell of the table indices.
  static int CellIndex(int c, int vh, int vc, int tc, int vt) {
    return (((c * MaxVH + vh) * MaxVC + vc) * MaxTC + tc) * MaxVT + vt;
  }
  ConditionSolution& Cell(int c, int vh, int vc, int tc, int vt) {
    return CondAccumulators[static_cast<std::size_t>(CellIndex(c, vh, vc, tc, vt))];
  }
  // The cell of sweep i of a file the table holds.
  ConditionSolution& SweepCell(const ExportBinary& file, int i);

  int NConditions = 0;
  // The condition numbers in order of first appearance.
  int CondIds[MaxConditions] = {};
  int NVH[MaxConditions] = {};
  double VH[MaxConditions][MaxVH] = {};
  int NVC[MaxConditions][MaxVH] = {};
  double VC[MaxConditions][MaxVH][MaxVC] = {};
  int NTC[MaxConditions][MaxVH][MaxVC] = {};
  double TC[MaxConditions][MaxVH][MaxVC][MaxTC] = {};
  int NVT[MaxConditions][MaxVH][MaxVC][MaxTC] = {};
  double VT[MaxConditions][MaxVH][MaxVC][MaxTC][MaxVT] = {};
  // One cell per combination of the capacities; sized by
  // SetConditionSolutionSize, filled by every evaluation of the fit objective.
  std::vector<ConditionSolution> CondAccumulators;
};
