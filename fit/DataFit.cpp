/*
 * Fills the predictions for the loaded data and rates them against it. Exported-binary data take
 * two steps: SaveConditionSolutions stores one solved relaxation per table cell, and
 * PredictOldData works from those cells; new-format data go straight to PredictNewData. ChiSquare
 * uses whatever predictions are in hand, so Predict has to come first. A failed model call in the
 * table walk does not end it but makes its result false.
 */
#include "fit/DataFit.h"

#include <utility>
#include <vector>

#include "core/model/Model.h"
#include "core/util/Sorry.h"
#include "data/ConditionTable.h"
#include "data/MeasuredData.h"
#include "fit/ChiSquare.h"
#include "protocols/Params.h"

namespace {
// Reports a failed model call; the filling goes on with what the model
// holds.
bool Check(bool succeeded, const char* text, bool& allSolved) {
  if (!succeeded) {
    Sorry(text);
    allSolved = false;
  }
  return succeeded;
}
}  // namespace

DataFit::DataFit(MeasuredData& data, ConditionTable& table, const Params& settings, EigenvalueWarning warn)
    : data_(data), table_(table), settings_(settings), warn_(std::move(warn)) {}

bool DataFit::Predict(Model& m) {
  if (data_.NewData) return PredictNewData(m);
  const bool solved = SaveConditionSolutions(m);
  // solved stands last so that the && cannot skip the prediction after a failed solution.
  return PredictOldData(m) && solved;
}

double DataFit::ChiSquare() {
  double objective = 0.0;
  for (Oocyte& oocyte : data_.Oocytes) {
    const double q = CalcOocyteChiSquare(oocyte, settings_.ScaleCond1);
    // Data all 0 give the scale 0 and so q = 0: nothing to normalise.
    const double m = oocyte.MaxAbsValue;
    // This makes the objective independent of an oocyte's size: doubling all its data doubles the
    // scale, so q and m * m both grow fourfold.
    objective += m > 0.0 ? q / (m * m) : q;
  }
  return objective;
}

bool DataFit::SaveConditionSolutions(Model& m) {
  ConditionTable& table = table_;
  const int n = m.GetNStates();
  ConditionSolution scratch;
  scratch.SetSize(n);
  if (table.NConditions == 0) return true;
  std::vector<double> p(static_cast<std::size_t>(n)), p2(static_cast<std::size_t>(n));
  double I = 0.0;
  bool allSolved = true;
  for (int c = 0; c < table.NConditions; ++c) {
    m.UseAltArray = table.CondIds[c] != 0 ? 1 : 0;
    for (int vh = 0; vh < table.NVH[c]; ++vh) {
      Check(m.SetVoltage(table.VH[c][vh], true), "Not init vh", allSolved);
      // p, the steady state at this vh, is the starting point of every vc jump below.
      Check(m.GetSteadyStateAllStates(&I, p.data(), nullptr), "Not pinf vh", allSolved);
      for (int vc = 0; vc < table.NVC[c][vh]; ++vc) {
        Check(m.SetVoltage(table.VC[c][vh][vc], true), "Not init vc", allSolved);
        Check(m.PrepareJumpAllStates(p.data()), "Not PrepareJumpAllStates vc", allSolved);
        WarnComplexEigenvalues(m);
        if (!scratch.Save(m)) allSolved = false;
        for (int tc = 0; tc < table.NTC[c][vh][vc]; ++tc) {
          // The vt jumps below replace the relaxation held in m, so the vc one is put back from
          // scratch for each tc. p2 then receives the states at time tc, from which all vt jumps
          // of this tc start.
          if (!scratch.Restore(m) || !m.GetTimeCourseAllStates(table.TC[c][vh][vc][tc], &I, p2.data()))
            allSolved = false;
          for (int vt = 0; vt < table.NVT[c][vh][vc][tc]; ++vt) {
            Check(m.SetVoltage(table.VT[c][vh][vc][tc][vt], true), "Not init vt", allSolved);
            Check(m.PrepareJumpAllStates(p2.data()), "Not PrepareJumpAllStates vt", allSolved);
            WarnComplexEigenvalues(m);
            // Each cell keeps its own copy of the solution, since the next jump overwrites the one
            // in m.
            if (!table.Cell(c, vh, vc, tc, vt).Save(m)) allSolved = false;
          }
        }
      }
    }
  }
  return allSolved;
}

void DataFit::WarnComplexEigenvalues(const Model& m) const {
  if (warn_) warn_(m.ComplexEigenvalues != 0);
}
