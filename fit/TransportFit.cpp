/*
 * Fits the transporter model by writing each measured condition into the model's parameters and
 * taking its steady-state current there. CalcModel fills the data with model currents and reversal
 * potentials, the data's CalcCost turns them into one number, and OnFit feeds that number to the
 * simplex until the key is pressed. The current calculation leaves its conditions in the model, so
 * OnFit saves them first and puts them back. The export writes the reversal potentials that the
 * last CalcModel stored and computes nothing itself.
 */
#include "fit/TransportFit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/engine/HaveSameSign.h"
#include "core/engine/Simplex.h"
#include "core/util/Alert.h"
#include "core/util/FileFields.h"
#include "core/util/Keyboard.h"
#include "core/util/NumberText.h"
#include "core/util/RawFields.h"
#include "core/util/Sorry.h"
#include "core/util/TextHelpers.h"
#include "core/util/ValueBoxes.h"
#include "fit/FitProgress.h"
#include "fit/FitVector.h"
#include "fit/ParameterSearch.h"
#include "platform/Services.h"

namespace {
constexpr int kF11 = 122;
// Lies below the 1e300 of a rejected point or a failed cost, so neither can become the best.
constexpr double kNoBestYet = 1e299;

double SteadyCurrent(Model& m, int allStates, double V) {
  double I = 0.0;
  double p[MAXSTATESMODEL];
  m.SetVoltage(V, true);
  if (allStates != 0)
    m.GetSteadyStateAllStates(&I, p, nullptr);
  else
    m.GetSteadyState(&I, p);
  return I;
}
}  // namespace

void TransportFit::CalcCurrent(int randomOrientation, double V, double Clext, double Clint, double Hext,
                               double Hint, double* I) {
  Model& m = *pModel;
  const int allStates = pParams->AllStates;
  double* a = m.A + kClext;
  a[0] = Clext;
  a[1] = Clint;
  a[2] = Hext;
  a[3] = Hint;
  *I = SteadyCurrent(m, allStates, V);
  if (randomOrientation == 0) return;
  // A transporter sitting the other way round has the two sides swapped and the voltage reversed,
  // and its current counts with the opposite sign. At V = 40 the second current is taken at -40;
  // currents of 5 and 2 give 3.
  a[0] = Clint;
  a[1] = Clext;
  a[2] = Hint;
  a[3] = Hext;
  *I -= SteadyCurrent(m, allStates, -V);
}

double TransportFit::FindErev(int randomOrientation, const ErevPoint& point) {
  // The model takes proton concentrations, the data hold pH: pH 5 becomes 1e-5.
  const double hext = std::pow(10.0, -point.pHext), hint = std::pow(10.0, -point.pHint);
  auto current = [&](double v) {
    double I = 0.0;
    CalcCurrent(randomOrientation, v, point.Clext, point.Clint, hext, hint, &I);
    return I;
  };
  double x0 = pParams->VLeft, x1 = pParams->Vright;
  double dx = x1 - x0;
  // Two start voltages this close give no usable slope, so the right one is returned without
  // computing a current.
  if (std::fabs(dx) < 0.01) return x1;
  double I0 = current(x0);
  for (int step = 0; step < kMaxSecantSteps; ++step) {
    if (std::fabs(dx) < 0.01) return x1;
    const double I1 = current(x1);
    // dx is the distance between the last two voltages here and becomes the next step below. With
    // currents of -3 at -100 and 1 at 100 the slope is 0.02, the step -50 and the next voltage 50.
    const double slope = (I1 - I0) / dx;
    // A flat or non-finite slope gives no next voltage, so the search ends without a result.
    if (slope == 0.0 || !std::isfinite(slope)) return std::numeric_limits<double>::quiet_NaN();
    I0 = I1;
    dx = -I1 / slope;
    x1 += dx;
  }
  // The last step was taken after the loop's final test, so its size is tested once more.
  return std::fabs(dx) < 0.01 ? x1 : std::numeric_limits<double>::quiet_NaN();
}

bool TransportFit::ReversalPotentialsFound(int randomOrientation) {
  // Stops at the first point without a result. The search overwrites the model's concentration
  // parameters, which the caller has to put back.
  for (const ErevPoint& p : Settings.pData->Erevs.Points)
    if (!std::isfinite(FindErev(randomOrientation, p))) return false;
  return true;
}

void TransportFit::CalcModel(int randomOrientation) {
  TransportData& data = *Settings.pData;
  for (TransportGroup& g : data.Groups)
    for (IVExperiment& e : g.Exps) {
      const double hext = std::pow(10.0, -e.pHext), hint = std::pow(10.0, -e.pHint);
      for (int k = 0; k < e.NPoints; ++k) CalcCurrent(randomOrientation, e.V[k], e.Clext, e.Clint, hext, hint, &e.IModel[k]);
    }
  for (ErevPoint& p : data.Erevs.Points) p.ErevModel = FindErev(randomOrientation, p);
}

bool TransportFit::OnFit(CDC* dc) {
  if (pModel == nullptr) return Sorry("no model"), false;
  if (pParams == nullptr) return Sorry("no parameters"), false;
  Model& m = *pModel;
  if (!m.IsReady()) return Sorry("model not ready"), false;
  TransportData& data = *Settings.pData;
  if (data.NGroups < 1 && data.Erevs.NP < 1) return Sorry("no data 2"), false;

  double conditions[4];
  // Saved before anything below computes a current, because each computation overwrites these four
  // parameters.
  std::copy(m.A + kClext, m.A + kClext + 4, conditions);
  double start[MAXPARAMETERS];
  const int n = CollectFitVector(m, start);
  ShowInt(n, "NPARAMS");
  if (n == 0) return Sorry("no param to fit"), false;
  if (n > Simplex::MaxParameters)
    return Sorry("At most " + IntToString(Simplex::MaxParameters) + " params can be fitted; " + IntToString(n) +
                 " are flagged"),
           false;

  // A point whose currents cannot be computed is rejected; its reason is told once.
  AlertsShownOnce failures;
  // Not a number for a reversal potential makes every point's cost not a number.
  const bool erevsFound = Settings.ScaleErev == 0.0 || ReversalPotentialsFound(Settings.RandomOrientation);
  // The search for the reversal potentials has overwritten the conditions; they are put back
  // before the refusal below can return.
  std::copy(conditions, conditions + 4, m.A + kClext);
  if (!erevsFound)
    return Sorry("The model has no reversal potential between " + NumberText(pParams->VLeft, 5) + " and " +
                 NumberText(pParams->Vright, 5) + " mV"),
           false;

  // start stays unchanged as the reference for the signs, while x moves with the simplex.
  std::vector<double> x(start, start + n), best = x;
  auto simplex = std::make_unique<Simplex>();
  simplex->Init(Settings.StepSize, x.data(), n);
  double bestValue = kNoBestYet;
  WaitCursor wait;
  const int useScaleCurrent = m.UseScaleCurrent;
  // Held at 0 until the last CalcModel is done, then put back; the groups find their own Scale in
  // CalcCost.
  m.UseScaleCurrent = 0;
  const int limit = Settings.MaxIter;
  int counter = 0;
  FitProgress progress(dc, "F11");
  // Only the key ends the loop; there is no test for convergence. It is polled before each
  // evaluation, so the current one is always finished.
  while (PollKey() != kF11) {
    if (counter > limit) {
      x = best;
      counter = 0;
      simplex->Init(Settings.StepSize, x.data(), n);
      // The restart begins at the best point, whose value is computed again and then counts as an
      // improvement.
      bestValue = kNoBestYet;
    }
    double value = kRejectedPoint;
    // A point with a changed sign never reaches the model; it goes to the simplex with the
    // rejected value.
    if (HaveSameSign(x.data(), start, n)) {
      UnpackFitVector(x.data(), m);
      CalcModel(Settings.RandomOrientation);
      value = data.CalcCost(Settings.ScaleErev);
    }
    if (value < bestValue) {
      bestValue = value;
      progress.Offer(counter, value);
      best = x;
    }
    simplex->NextPoint(x.data(), value);
    ++counter;
  }
  // The model still holds the last point tried, which need not be the best. Unpacking best and
  // computing again makes the parameters, the model values and each group's Scale belong together.
  UnpackFitVector(best.data(), m);
  CalcModel(Settings.RandomOrientation);
  data.CalcCost(Settings.ScaleErev);
  m.UseScaleCurrent = useScaleCurrent;
  std::copy(conditions, conditions + 4, m.A + kClext);
  return true;
}

void TransportFit::OnExportErev() {
  const ErevList& erevs = Settings.pData->Erevs;
  if (erevs.NP < 1) return Sorry("no data ");
  FileDialogRequest request;
  request.initialName = "erev.asc";
  const std::optional<std::string> path = GetServices().SaveFileDialog(request);
  // Without a path the export ends silently, before any file is created.
  if (!path) return;
  CFile file;
  if (!file.Open(*path, CFile::modeCreate)) return Sorry("Could not create " + *path);
  for (const ErevPoint& p : erevs.Points) {
    if (!std::isfinite(p.ErevModel)) continue;
    for (double v : {p.Clext, p.Clint, p.pHext, p.pHint, p.Erev, p.ErevModel}) WriteValueTextOnFile(v, &file);
    WriteCRLFOnFile(&file);
  }
  file.Close();
}
