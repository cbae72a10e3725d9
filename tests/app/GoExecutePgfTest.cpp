/*
 * Runs the stimulation protocol of an example two-state model through the frame's commands and
 * checks the recording in memory, on the plot and in the written file. StepCurrent computes the
 * expected current straight from a second copy of the model, so the run is compared with the
 * model's own solution. The second test goes through the modal dialog first, once cancelled and
 * twice accepted. Dialog and file answers are queued before the command that asks for them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/CTrellisoriaView.h"
#include "app/Commands.h"
#include "app/dialogs/DiagRsCm.h"
#include "core/model/Model.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"
#include "tests/app/ImagePixels.h"
#include "tests/app/dialogs/ModalScript.h"
#include "tests/protocols/VantrelReader.h"

namespace {
using GoExecutePgf = AppFixture;

// The example's current at t s into a step from the steady state at -80 mV to V.
double StepCurrent(const std::string& path, double V, double t) {
  // A model of its own keeps the voltage changes here away from the open document. Both arrays
  // hold one probability per state, so the model at path must have no more than two states.
  std::unique_ptr<Model> model = ReadExample(path);
  double I = 0.0, p[2] = {}, q[2] = {};
  model->SetVoltage(-80.0, true);
  model->GetSteadyState(&I, p);
  model->SetVoltage(V, true);
  model->PrepareJump(p);
  model->GetTimeCourse(t, &I, q);
  return I;
}
}  // namespace

TEST_F(GoExecutePgf, TheSelectedPgfRunsAndItsRecordingIsWritten) {
  ASSERT_TRUE(Start());
  const std::string path = ExamplesFolder() + "/two-state-channel.mod";
  ASSERT_NE(Documents().OpenDocumentFile(path), nullptr);
  RunFrame& runs = Frame().Runs();
  // Without the fixed scale the plot sets YMin and YMax from the data, and the pixel check below
  // reads them back.
  runs.Settings.UseFixedScale = 0;
  ASSERT_TRUE(Frame().Dispatch(Cmd::ExecutePgf));
  EXPECT_TRUE(host->boxes.empty());

  // The autoscaled plot of the five sweeps of "IV" over 30 ms: the steps
  // of the first sweep, to 100 mV, lie where its currents are.
  CTrellisoriaView* view = Frame().GetPlotView();
  const PlotView& plot = view->Plot();
  const RECT client = view->ClientRect();
  const QImage& image = view->Image();
  for (int k : {110, 140, 170, 200}) {
    const double t = k * 1e-4;
    const double I = StepCurrent(path, 100.0, t - 0.01);
    // Sample k is taken at k * 0.1 ms and stored at index k - 1. For k = 110 that is 11 ms, or 1
    // ms into the step that starts at 10 ms.
    EXPECT_NEAR(runs.SweepData[0][k - 1], I, 1e-12 + 1e-9 * std::fabs(I)) << k;
    const int x = static_cast<int>(t * (client.right - 20) / 0.03 + 10);
    // A margin of 10 pixels is kept on each side: YMin falls on bottom - 10 and YMax on row 10.
    const int y = static_cast<int>(client.bottom - (I - plot.YMin) * (client.bottom - 20) / (plot.YMax - plot.YMin) - 10);
    EXPECT_TRUE(BlackNear(image, x, y)) << k << " at " << x << ", " << y;
  }

  const std::string written = Scratch("iv.dat");
  host->saveAnswers.push_back(written);
  ASSERT_TRUE(Frame().Dispatch(Cmd::WriteLastVantrelStimulation));
  ASSERT_EQ(host->fileDialogs.size(), 1u);
  EXPECT_EQ(host->fileDialogs[0].initialName, ExamplesFolder() + "/two-state-channel.dat");
  const VantrelFile file = VantrelReader(ReadBytes(written)).Read();
  EXPECT_EQ(file.leftOver, 0u);
  ASSERT_EQ(file.series.size(), 1u);
  EXPECT_EQ(file.series[0].stimulationName, "IV");
  ASSERT_EQ(file.series[0].sweeps.size(), 5u);
  // 30 ms at 0.1 ms per sample give 300 points.
  for (const VantrelSweep& sweep : file.series[0].sweeps) EXPECT_EQ(sweep.points, 300);
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(GoExecutePgf, TheRsCmCommandRunsAfterItsDialogAndReArmsTheLeakWarning) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Documents().OpenDocumentFile(ExamplesFolder() + "/two-state-channel.mod"), nullptr);
  RunFrame& runs = Frame().Runs();
  PlotDocument& document = Frame().GetPlotView()->Plot().Document();

  WhenModal([](CDialog& dialog) { Click(dialog, IDCANCEL); });
  ASSERT_TRUE(Frame().Dispatch(Cmd::ExecutePgfWithRsCm));
  EXPECT_EQ(document.pRecording, nullptr);

  for (int round = 1; round <= 2; ++round) {
    WhenModal([](CDialog& dialog) {
      // The missing closing parenthesis makes the parser fail, yet the setting keeps the text as
      // typed.
      SetText(dialog, DiagRsCm::LeakFunctionField, "0.1*(v+70");
      Click(dialog, IDOK);
    });
    ASSERT_TRUE(Frame().Dispatch(Cmd::ExecutePgfWithRsCm));
    EXPECT_EQ(runs.Settings.LeakFunction, "0.1*(v+70");
    // The box list grows over both rounds, so a warning shown just once per session would fail in
    // round 2.
    ASSERT_EQ(BoxTexts().size(), static_cast<std::size_t>(round));
    EXPECT_EQ(BoxTexts().back(), "Error parsing leak function - will use: 0");
    ASSERT_NE(document.pRecording, nullptr);
    EXPECT_EQ(ListObject::Count(document.pRecording->Series), 1);
  }
}
