#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <charconv>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/CTrellisoriaView.h"
#include "app/diagram/DiagramCoordinates.h"
#include "app/diagram/EditStates.h"
#include "app/Commands.h"
#include "core/model/Model.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"
#include "tests/app/ImagePixels.h"

namespace {
using ExampleWindows = AppFixture;

double Number(const std::string& text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The second value of every row of the steady state's table: the current.
std::vector<double> Currents(const std::string& table) {
  std::vector<double> currents;
  std::istringstream rows(table);
  for (std::string row; std::getline(rows, row);) {
    std::istringstream values(row);
    std::string time, current;
    if (values >> time >> current) currents.push_back(Number(current));
  }
  return currents;
}

// The currents of the time course of the settings' one pulse pair, from the
// steady state at the holding potential, every dt.
std::vector<double> PulseCurrents(const std::string& path, const Params& settings) {
  std::unique_ptr<Model> model = ReadExample(path);
  const int n = model->GetNStates();
  std::vector<double> p(n), q(n), currents;
  double I = 0.0;
  model->SetVoltage(settings.VHold, true);
  model->GetSteadyState(&I, p.data());
  currents.push_back(I);
  for (auto [V, duration] : {std::pair{settings.V1, settings.t1}, std::pair{settings.V2, settings.t2}}) {
    model->SetVoltage(V, true);
    model->PrepareJump(p.data());
    for (double t = settings.dt; t <= duration; t += settings.dt) {
      model->GetTimeCourse(t, &I, q.data());
      currents.push_back(I);
    }
    p = q;
  }
  return currents;
}

std::vector<double> SweepCurrents(const RunFrame& runs, int sweeps, int points) {
  std::vector<double> currents;
  for (int i = 0; i < sweeps; ++i) currents.insert(currents.end(), runs.SweepData[i], runs.SweepData[i] + points);
  return currents;
}

// The pixels that are not white in the plot's inner band, 10 pixels off its top and bottom edges.
int InnerPixels(const QImage& image) {
  return image.width() * (image.height() - 20) -
         CountPixels(image, qRgb(255, 255, 255), QRect(0, 10, image.width(), image.height() - 20));
}
}  // namespace

// Each example's settings file, loaded with File > Load Params, gives the
// three main runs currents that stay within the plot's y range and span a
// good part of it.
TEST_F(ExampleWindows, TheMainRunsOfEachExampleDrawWithinTheirFrames) {
  ASSERT_TRUE(Start());
  for (const ExampleModel& example : ExampleModels()) {
    SCOPED_TRACE(example.fileName);
    ASSERT_NE(Documents().OpenDocumentFile(ExamplesFolder() + "/" + example.fileName), nullptr);
    host->openAnswers.push_back(ExamplesFolder() + "/" + example.settingsFileName);
    ASSERT_TRUE(Frame().Dispatch(Cmd::LoadParams));
    RunFrame& runs = Frame().Runs();
    const Params expected = example.settings();
    EXPECT_EQ(runs.Settings.dt, expected.dt);
    EXPECT_EQ(runs.Settings.UseFixedScale, expected.UseFixedScale);
    CTrellisoriaView* view = Frame().GetPlotView();
    const PlotView& plot = view->Plot();
    for (int id : {Cmd::SteadyState, Cmd::TimeCourse, Cmd::ExecutePgf}) {
      SCOPED_TRACE(id);
      ASSERT_TRUE(Frame().Dispatch(Cmd::Clear));
      host->clipboardWrites.clear();
      ASSERT_TRUE(Frame().Dispatch(id));
      EXPECT_TRUE(host->boxes.empty());
      std::vector<double> currents;
      if (id == Cmd::SteadyState) {
        ASSERT_EQ(host->clipboardWrites.size(), 1u);
        currents = Currents(host->clipboardWrites[0]);
      } else if (id == Cmd::TimeCourse) {
        currents = PulseCurrents(ExamplesFolder() + "/" + example.fileName, runs.Settings);
      } else {
        // The default protocol "IV": five sweeps of 30 ms sampled every 0.1 ms.
        currents = SweepCurrents(runs, 5, 300);
      }
      ASSERT_GT(currents.size(), 100u);
      const auto [low, high] = std::minmax_element(currents.begin(), currents.end());
      const double range = plot.YMax - plot.YMin;
      ASSERT_GT(range, 0.0);
      EXPECT_GE(*low, plot.YMin - 1e-9 * range);
      EXPECT_LE(*high, plot.YMax + 1e-9 * range);
      EXPECT_GE(*high - *low, 0.25 * range);
      if (expected.UseFixedScale != 0) {
        EXPECT_EQ(plot.YMin, expected.Ymin);
        EXPECT_EQ(plot.YMax, expected.Ymax);
      }
      EXPECT_GT(InnerPixels(view->Image()), 2 * view->Image().width());
    }
  }
}

// At the size a document window opens with, in a main window of its first
// size, no state of an example lies under a control of the diagram pane.
TEST_F(ExampleWindows, EachExampleDiagramLiesBesideThePanesControls) {
  ASSERT_TRUE(Start());
  const QSize screen = Frame().screen()->availableGeometry().size();
  EXPECT_LE(Frame().width(), screen.width());
  EXPECT_LE(Frame().height(), screen.height());
  for (const ExampleModel& example : ExampleModels()) {
    SCOPED_TRACE(example.fileName);
    CTrellisoriaDoc* doc = Documents().OpenDocumentFile(ExamplesFolder() + "/" + example.fileName);
    ASSERT_NE(doc, nullptr);
    EditStates* pane = Frame().ActiveSplitt()->OwnStatesView();
    QApplication::processEvents();
    pane->UpdateWindow();
    const QRect client = pane->rect();
    std::vector<QRect> controls;
    for (QWidget* child : pane->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isVisible()) controls.push_back(child->geometry());
    ASSERT_GE(controls.size(), 9u);
    const Model& model = doc->DocModel();
    for (int i = 0; i < model.GetNStates(); ++i) {
      const POINT c = StatePixelCentre(model.States[i].X, model.States[i].Y, client.width(), client.height());
      const QRect box(c.x - 25, c.y - 25, 51, 51);
      EXPECT_TRUE(client.contains(box)) << model.States[i].Label;
      for (const QRect& control : controls)
        EXPECT_FALSE(box.intersects(control)) << model.States[i].Label << " under the control at " << control.x()
                                              << ", " << control.y();
    }
  }
}
