/*
 * Triggers runs from the Go menu, the tool bar and the keyboard and checks what they draw and
 * copy. For the steady state, a separately read model gives the expected current and probabilities
 * at each voltage; these are compared with the clipboard table and, at selected voltages, with
 * black pixels of the plot. The second test relies on the time course leaving the clipboard alone,
 * so that the one table found afterwards must come from Ctrl+D.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "app/CTrellisoriaView.h"
#include "app/CommandBars.h"
#include "app/Commands.h"
#include "core/model/Model.h"
#include "runs/PlotView.h"
#include "tests/app/AppFixture.h"
#include "tests/runs/TableRows.h"
#include "tests/app/ExampleModels.h"
#include "tests/app/ImagePixels.h"

namespace {
using GoMenu = AppFixture;

// Finds the item by the command id kept in its data, or returns null. The validity check matters
// because an empty QVariant converts to 0 and would otherwise match an id of 0.
QAction* GoMenuItem(CMainFrame& frame, int id) {
  for (QMenu* menu : frame.Bars().Menus()) {
    if (menu->title() != "Go") continue;
    for (QAction* action : menu->actions())
      if (action->data().isValid() && action->data().toInt() == id) return action;
  }
  return nullptr;
}
}  // namespace

TEST_F(GoMenu, SteadyStateDrawsTheCurrentAndCopiesTheTable) {
  ASSERT_TRUE(Start());
  const std::string path = ExamplesFolder() + "/two-state-channel.mod";
  ASSERT_NE(Documents().OpenDocumentFile(path), nullptr);
  QAction* item = GoMenuItem(Frame(), Cmd::SteadyState);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "&Steady State\tCtrl+D");
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  EXPECT_TRUE(host->boxes.empty());

  // The default settings: -100 .. 100 mV by 1 mV on the fixed scale 0 .. 1,
  // the probability sums of states 0 and 1.
  std::unique_ptr<Model> core = ReadExample(path);
  ASSERT_EQ(host->clipboardWrites.size(), 1u);
  const auto rows = TableRows(host->clipboardWrites[0]);
  // The end of the range is left out: the rows run from -100 to 99 mV.
  ASSERT_EQ(rows.size(), 200u);
  CTrellisoriaView* view = Frame().GetPlotView();
  const RECT client = view->ClientRect();
  const QImage& image = view->Image();
  int checked = 0;
  for (int k = 0; k < 200; ++k) {
    const double V = -100.0 + k;
    double I = 0.0, p[2] = {};
    ASSERT_TRUE(core->SetVoltage(V, true));
    ASSERT_TRUE(core->GetSteadyState(&I, p));
    // The columns are the voltage, the current and the probabilities of the two states.
    ASSERT_EQ(rows[k].size(), 4u) << V;
    EXPECT_EQ(rows[k][0], V);
    // The relative tolerance fits six significant digits: rounding shifts a value near 1.00000 by
    // up to 0.000005, which is 5e-6 of it.
    EXPECT_NEAR(rows[k][1], I, 5.01e-6 * std::fabs(I)) << V;
    EXPECT_NEAR(rows[k][2], p[0], 5.01e-6 * p[0]) << V;
    EXPECT_NEAR(rows[k][3], p[1], 5.01e-6 * p[1]) << V;
    // Each step's current segment begins in black at its start point; the
    // points near the frame and the zero-voltage line are left out.
    const int x = static_cast<int>((V + 100.0) * (0.4 * client.right) / 200.0 + 0.05 * client.right);
    // On the scale 0 .. 1 a current of 0 lies at bottom - 10 and a current of 1 at row 10.
    const int y = static_cast<int>(client.bottom - I * (client.bottom - 20) - 10);
    // The voltage axis covers 5 % to 45 % of the width, so 0 mV falls at 25 %, which is
    // client.right / 4.
    if (k % 5 != 0 || y < 40 || y > client.bottom - 40 || std::abs(x - client.right / 4) < 4) continue;
    EXPECT_TRUE(BlackNear(image, x, y)) << V << " at " << x << ", " << y;
    ++checked;
  }
  // Without this the test would pass even if the filter above had skipped all the points.
  EXPECT_GE(checked, 5);
}

TEST_F(GoMenu, TheToolBarButtonAndTheKeysGiveTheRunsToo) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Documents().OpenDocumentFile(ExamplesFolder() + "/two-state-channel.mod"), nullptr);
  QAction* button = nullptr;
  for (QAction* action : Frame().Bars().Actions(Cmd::TimeCourse))
    if (action->toolTip().toStdString() == "Timecourse") button = action;
  ASSERT_NE(button, nullptr);
  button->trigger();
  const QImage& image = Frame().GetPlotView()->Image();
  const int drawn = NonWhitePixels(image);
  EXPECT_GT(drawn, image.height());
  EXPECT_TRUE(host->clipboardWrites.empty());

  // Qt matches window shortcuts against the active window, so the frame is activated and the view
  // focused before the key is sent.
  QApplication::setActiveWindow(&Frame());
  CTrellisoriaView* view = Frame().GetPlotView();
  view->setFocus();
  QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
  ASSERT_EQ(host->clipboardWrites.size(), 1u);
  EXPECT_EQ(TableRows(host->clipboardWrites[0]).size(), 200u);
  EXPECT_TRUE(host->boxes.empty());
}
