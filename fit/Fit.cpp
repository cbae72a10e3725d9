#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "core/engine/HaveSameSign.h"
#include "core/engine/Simplex.h"
#include "core/util/Alert.h"
#include "core/util/InputPrompt.h"
#include "core/util/Keyboard.h"
#include "core/util/NumberText.h"
#include "core/util/TextHelpers.h"
#include "core/util/ValueBoxes.h"
#include "runs/Sorry.h"
#include "fit/FitVector.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"

namespace {
constexpr int kEscape = 27;
// The value of a point that is not accepted, above the best value at every
// start, so that it never becomes the best.
constexpr double kRejected = 1e300;
constexpr double kNoBestYet = 1e299;
}  // namespace

void PlotView::Fit() {
  PlotRun run(*this);
  Model& m = *pModel;
  if (!m.IsReady()) return Sorry("Model not ready");
  ProgramState& state = GetProgramState();
  if (state.DataSets.NOocytes == 0) return;

  double start[MAXPARAMETERS];
  const int n = CollectFitVector(m, start);
  ShowInt(n, "NPARAMS");
  if (n == 0) return Sorry("no param to fit");
  if (n > Simplex::MaxParameters)
    return Sorry("At most " + IntToString(Simplex::MaxParameters) + " params can be fitted; " + IntToString(n) +
                 " are flagged");
  if (InputPrompt().AskDouble(SimplexStep, "StepSize") != 1) return;

  std::vector<double> x(start, start + n), best = x;
  auto simplex = std::make_unique<Simplex>();
  simplex->Init(SimplexStep, x.data(), n);
  double bestValue = kNoBestYet;
  state.Conditions->SetConditionSolutionSize(state.DataSets, m.GetNStates());
  WaitCursor wait;
  double before[MAXPARAMETERS];
  std::copy(std::begin(m.A), std::end(m.A), before);
  const int useScaleCurrent = m.UseScaleCurrent;
  // The oocytes' scales take the place of the model's current scale.
  m.UseScaleCurrent = 0;
  int counter = 0;
  const int limit = GetRunFrame().Settings.MaxIter;
  FlushKeys(100);
  pDC->TextOut(10, 10, "     ");
  bool backupWritten = true;
  while (PollKey() != kEscape) {
    if (counter > limit) {
      counter = 0;
      x = best;
      simplex->Init(SimplexStep, x.data(), n);
      bestValue = kNoBestYet;
    }
    double value = kRejected;
    if (HaveSameSign(x.data(), start, n)) {
      UnpackFitVector(x.data(), m);
      if (CalcPredictions(m)) value = CalcChiSquare();
    }
    if (bestValue > value) {
      if (!(backupWritten = WriteParameterBackup())) {
        Alert("Could not write the parameter backup " + ParameterBackupPath());
        break;
      }
      bestValue = value;
      pDC->TextOut(10, 10, IntToString(counter) + " SD " + NumberText(value, 5) + "  ESC to stop" + std::string(19, ' '));
      best = x;
    }
    simplex->NextPoint(x.data(), value);
    ++counter;
  }
  // The model, the predictions and the scales end at the best point; after
  // a failed backup the point just evaluated is the best one.
  if (backupWritten) {
    UnpackFitVector(best.data(), m);
    CalcPredictions(m);
    CalcChiSquare();
  }
  m.UseScaleCurrent = useScaleCurrent;
  if (!std::equal(std::begin(m.A), std::end(m.A), before)) pDoc->SetModifiedFlag();
}
