/*
 * Carries out commands on the document's model. Each command first takes the model into pModel,
 * and those that need a ready model stop there when it is not. Voltages and flags come from the
 * run frame's settings. Depending on the command, the outcome goes into those settings, into the
 * model itself or only into message boxes.
 */
#include <memory>
#include <optional>

#include "core/util/Alert.h"
#include "core/util/InputPrompt.h"
#include "core/util/ModelLimits.h"
#include "core/util/NumberText.h"
#include "core/util/NumericArrays.h"
#include "core/util/Sorry.h"
#include "core/util/ValueBoxes.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/SweepSteps.h"

namespace {
// Rows and columns of the aggregate table: 0 .. kAggregateTableEnd.
constexpr int kAggregateTableEnd = 200;
}  // namespace

void PlotView::ExplicitAuto() {
  if (!TakeReadyModel()) return;
  if (pModel->UseCurrentFunction && pModel->AutomaticCurrentFunction)
    pModel->ShowExplicitAutoFunction();
  else
    Sorry("This function works only for automatic transporter / gating current function");
}

void PlotView::CalcInitProbFromVHold() {
  if (!TakeReadyModel()) return;
  Params& settings = Frame().Settings;
  pModel->UseAltArray = settings.UseAltArray;
  WaitCursor wait;
  double I = 0.0;
  double p[MAXSTATESMODEL];
  // The voltage has to be set before the steady state is asked for, and || keeps that order. If
  // either call fails, the stored initial probabilities stay as they were, because they are
  // written only after this test.
  if (!pModel->SetVoltage(settings.VHold, true) || !pModel->GetSteadyStateAllStates(&I, p, nullptr)) {
    Alert("No steady state at VHOLD = " + NumberText(settings.VHold, 5));
    return;
  }
  for (int i = 0; i < pModel->GetNStates(); ++i) settings.InitProb[i] = p[i];
}

void PlotView::CopyModel() {
  TakeModel();
  WaitCursor wait;
  // The model is cleared before it is filled again, so a separate heap copy has to hold its
  // contents in between.
  auto copy = std::make_unique<Model>();
  copy->CopyFrom(*pModel);
  pModel->Clear();
  pModel->CopyFrom(*copy);
  copy->Clear();
}

void PlotView::Aggregate() {
  TakeModel();
  WaitCursor wait;
  pModel->Aggregate(0.0);
}

void PlotView::ShowAggregates() {
  TakeModel();
  NumMatrix<int> table(0, kAggregateTableEnd, 0, kAggregateTableEnd);
  const int nag = pModel->GetAggregates(0.0, table.Rows());
  ShowIntAsDouble(nag, "NAG");
  if (nag < 1) {
    Sorry("NAG <1");
    return;
  }
  // Column 0 of a row holds its number of entries and the entries follow from column 1: a row 2,
  // 4, 7 shows NS 2, then s 4 and s 7.
  for (int k = 0; k < nag; ++k) {
    ShowIntAsDouble(table[k][0], "NS");
    for (int m = 1; m <= table[k][0]; ++m) ShowIntAsDouble(table[k][m], "s");
  }
}

void PlotView::MakeNChannels() {
  TakeModel();
  InputPrompt prompt;
  int n = 2;
  // A cancelled prompt or a number below 2 leaves the model unchanged.
  if (prompt.AskInt(n, "Number of channels") != InputPrompt::Ok || n < 2) return;
  pModel->MakeNChannels(n);
}

void PlotView::CheckDefectiveMatrix() {
  if (!TakeReadyModel()) return;
  const Params& settings = Frame().Settings;
  pModel->UseAltArray = settings.UseAltArray;
  const std::optional<int> count = CountRunSweepValues(settings.VLeft, settings.Vright, 1.0);
  if (!count) return;
  WaitCursor wait;
  for (int k = 0; k < *count; ++k) {
    // Each voltage is computed from the index with the step of 1.0 that was counted above: from
    // VLeft = -80, k = 3 tests -77. The sweep ends at the first defective matrix, so one voltage
    // at most is reported.
    const double V = settings.VLeft + k;
    pModel->SetVoltage(V, true);
    if (pModel->IsTransitionMatrixDefective()) {
      Alert("Found defective transition matrix at v = " + NumberText(V, 5));
      return;
    }
  }
  Alert("No defective transition matrix found");
}
