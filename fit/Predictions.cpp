/*
 * Computes the model's current for the sweeps of the loaded files and writes it into their Fit
 * rows. Old-format sweeps start from a state that the condition table restores, while new-format
 * sweeps replay their voltage protocol on the model, one segment after another. Both paths end in
 * PredictSweep, which fills the row from one relaxation or, failing that, from one model call per
 * point. A failure turns the result false but does not stop the remaining sweeps.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/model/Model.h"
#include "data/ConditionTable.h"
#include "data/MeasuredData.h"
#include "data/NewDataFile.h"
#include "fit/CurrentRelaxation.h"
#include "fit/DataFit.h"

namespace {
// Steps between segments of a new-format protocol closer than this (mV) are none.
constexpr double kSameVoltage = 0.001;
// The parameter that the concentration of a new-format file is written to.
constexpr int kConcentrationParameter = 31;

// Fit row i of the file from the relaxation the model holds, at the file's
// point times shifted by offset.
bool PredictSweep(Model& m, DataFile& file, int i, double offset, double* p) {
  double* F = file.Fit.Rows()[i];
  CurrentRelaxation relaxation;
  // One relaxation serves the whole sweep. Compressed files need the time of each point; for the
  // others the first time and the interval are enough.
  if (relaxation.Take(m)) {
    if (file.Compressed)
      for (int k = 0; k < file.NPoints; ++k) F[k] = relaxation.At(file.PointTime(k) + offset);
    else
      relaxation.AtEvenTimes(file.PointTime(0) + offset, file.SampleInterval, file.NPoints, F);
    return true;
  }
  bool ok = true;
  for (int k = 0; k < file.NPoints; ++k) {
    double I = 0.0;
    // A failed point does not end the sweep: the later points are still computed and only the
    // result turns false.
    if (!m.GetTimeCourseAllStates(file.PointTime(k) + offset, &I, p)) ok = false;
    F[k] = I;
  }
  return ok;
}
}  // namespace

bool DataFit::PredictOldData(Model& m) {
  std::vector<double> p(static_cast<std::size_t>(m.GetNStates()));
  bool ok = true;
  for (Oocyte& oocyte : data_.Oocytes) {
    for (DataSet& set : oocyte.DataSets) {
      if (set.NewData) continue;
      for (ExportBinary& file : set.Files) {
        // A file that the condition table left out gets no prediction.
        if (file.CondIndex[ExportBinary::CondC].empty() || file.CondIndex[ExportBinary::CondC][0] < 0) continue;
        file.Computed = 1;
        for (int j = 0; j < file.NTraces; ++j) {
          if (!table_.SweepCell(file, j).Restore(m)) {
            // The row is zeroed so that no earlier prediction stays in it.
            std::fill_n(file.Fit.Rows()[j], file.NPoints, 0.0);
            ok = false;
            continue;
          }
          if (!PredictSweep(m, file, j, 0.0, p.data())) ok = false;
        }
      }
    }
  }
  return ok;
}

bool DataFit::PredictNewData(Model& m) {
  bool ok = true;
  for (Oocyte& oocyte : data_.Oocytes) {
    for (DataSet& set : oocyte.DataSets) {
      if (!set.NewData) continue;
      for (NewDataFile& file : set.NewFiles) {
        file.Computed = 1;
        for (int i = 0; i < file.NTraces; ++i)
          if (!PredictNewDataTrace(m, set.Condition, i, file)) ok = false;
      }
    }
  }
  return ok;
}

// Leaves UseAltArray, the concentration parameter and the voltage of the model as this trace set
// them.
bool DataFit::PredictNewDataTrace(Model& m, int condition, int i, NewDataFile& file) {
  m.UseAltArray = condition != 0 ? 1 : 0;
  m.A[kConcentrationParameter] = file.Concentration;
  std::vector<double> p(static_cast<std::size_t>(m.GetNStates()));
  double I0 = 0.0;
  bool ok = m.SetVoltage(file.VH, true) && m.GetSteadyStateAllStates(&I0, p.data(), nullptr);
  double lastV = file.VH;
  bool started = false;
  double t0 = 0.0;
  auto startStep = [&](double V) {
    // The model call stands before && so that it runs even after an earlier failure. The voltage
    // is set first because the jump from the occupancies in p is prepared for the new voltage.
    ok = m.SetVoltage(V, true) && ok;
    ok = m.PrepareJumpAllStates(p.data()) && ok;
    WarnComplexEigenvalues(m);
    lastV = V;
    started = true;
  };
  const int last = file.NSegments - 1;
  for (int k = 0; k < last; ++k) {
    const double V = file.V[k] + i * file.DV[k];
    const double D = file.T[k] + i * file.DT[k];
    if (std::fabs(V - lastV) > kSameVoltage) {
      startStep(V);
      // t0 is the time since the last voltage step. From a holding voltage of -80, segments of -80
      // for 5, 20 for 10 and 20 for 15 give no step, then t0 = 10, then t0 = 25.
      t0 = D;
    } else if (started) {
      t0 += D;
    } else {
      // Still at the holding voltage in steady state, so the passing time changes nothing.
      continue;
    }
    double I = 0.0;
    // Brings p to the end of the segment, where the next step starts.
    ok = m.GetTimeCourseAllStates(t0, &I, p.data()) && ok;
  }
  // Without a step into the last segment its points continue the running relaxation at t0; after a
  // step they count from 0.
  double offset = t0;
  const double V = file.V[last] + i * file.DV[last];
  if (std::fabs(V - lastV) > kSameVoltage) {
    startStep(V);
    offset = 0.0;
  }
  if (!started) {
    std::fill_n(file.Fit.Rows()[i], file.NPoints, I0);
    return ok;
  }
  return PredictSweep(m, file, i, offset, p.data()) && ok;
}
