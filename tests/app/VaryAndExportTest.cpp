/*
 * Drives the export dialog from its menu item and a vary run from its toolbar button, then checks
 * the clipboard tables and the plot. Reference values come from a second model read from the same
 * file, so what the application does to its own document cannot shift them. Scripted answers must
 * be in place before an action is triggered, because the dialogs and boxes come up inside the
 * trigger.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/CTrellisoriaView.h"
#include "app/CommandBars.h"
#include "app/Commands.h"
#include "app/dialogs/DiagExport.h"
#include "core/model/Model.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"
#include "tests/app/ImagePixels.h"
#include "tests/app/dialogs/ModalScript.h"
#include "tests/runs/TableRows.h"

namespace {
using VaryAndExport = AppFixture;

constexpr int kExport = 32832;

// Compares the raw menu title, ampersand included, and skips actions without data, whose toInt
// would read as 0. Returns null when no menu of that title holds the id.
QAction* MenuItem(CMainFrame& frame, const std::string& title, int id) {
  for (QMenu* menu : frame.Bars().Menus()) {
    if (menu->title().toStdString() != title) continue;
    for (QAction* action : menu->actions())
      if (action->data().isValid() && action->data().toInt() == id) return action;
  }
  return nullptr;
}

// Two rounds, so that events posted while the first round runs are handled too before the image is
// read.
void Settle(CTrellisoriaView* view) {
  for (int k = 0; k < 2; ++k) {
    QApplication::processEvents();
    view->UpdateWindow();
  }
}
}  // namespace

TEST_F(VaryAndExport, FileExportPutsTheChosenKindsTableOnTheClipboard) {
  ASSERT_TRUE(Start());
  const std::string path = ExamplesFolder() + "/two-state-channel.mod";
  ASSERT_NE(Documents().OpenDocumentFile(path), nullptr);
  Settle(Frame().GetPlotView());
  QAction* item = MenuItem(Frame(), "&File", kExport);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  bool proposedTimeCourse = false;
  WhenModal([&proposedTimeCourse](CDialog& dialog) {
    proposedTimeCourse = IsChecked(dialog, DiagExport::KindRadio(0));
    SetChecked(dialog, DiagExport::KindRadio(1), true);
    Click(dialog, IDOK);
  });
  item->trigger();
  EXPECT_TRUE(proposedTimeCourse);
  EXPECT_TRUE(host->boxes.empty());

  // The steady states of the default range, -100 .. 100 mV by 1 mV.
  std::unique_ptr<Model> core = ReadExample(path);
  ASSERT_EQ(host->clipboardWrites.size(), 1u);
  const auto rows = TableRows(host->clipboardWrites[0]);
  ASSERT_EQ(rows.size(), 200u);
  for (int k = 0; k < 200; k += 25) {
    const double V = -100.0 + k;
    double I = 0.0, p[2] = {};
    ASSERT_TRUE(core->SetVoltage(V, true));
    ASSERT_TRUE(core->GetSteadyState(&I, p));
    EXPECT_EQ(rows[k][0], V);
    // The relative tolerance fits a table rounded to six significant digits: 1.000005 written as
    // 1.00000 is off by 5e-6 of the value, just inside 5.01e-6.
    EXPECT_NEAR(rows[k][1], I, 5.01e-6 * std::fabs(I) + 1e-300) << V;
  }
  EXPECT_GT(NonWhitePixels(Frame().GetPlotView()->Image()), 200);
}

TEST_F(VaryAndExport, VarySteadyStateFromTheToolBarDrawsEveryStepAndCopiesTheTables) {
  ASSERT_TRUE(Start());
  const std::string path = ExamplesFolder() + "/two-state-channel.mod";
  CTrellisoriaDoc* document = Documents().OpenDocumentFile(path);
  ASSERT_NE(document, nullptr);
  Params& settings = Frame().Runs().Settings;
  settings.Vary[0] = {1, 4, 0, 0, 0.5, 1.0, 2};
  host->boxAnswers = {MessageResult::No, MessageResult::No};
  QAction* button = nullptr;
  for (QAction* action : Frame().Bars().Actions(Cmd::VarySteadyState))
    if (action->toolTip().toStdString() == "Vary Steady State") button = action;
  ASSERT_NE(button, nullptr);
  button->trigger();

  ASSERT_EQ(host->boxes.size(), 2u);
  EXPECT_EQ(host->boxes[1].caption, "Actual values");
  EXPECT_EQ(host->boxes[1].text, "a[4] 1.\r\nDo you want to clear the screen?");
  ASSERT_EQ(host->clipboardWrites.size(), 1u);
  const auto rows = TableRows(host->clipboardWrites[0]);
  ASSERT_EQ(rows.size(), 201u);
  // Halving the conductance halves the current.
  std::unique_ptr<Model> core = ReadExample(path);
  // Each row holds the two steps side by side, the value 0.5 in the first width columns and 1.0 in
  // the rest, so columns 1 and width + 1 are the two currents of one row.
  const std::size_t width = rows[0].size() / 2;
  for (int k = 0; k < 200; k += 40) {
    ASSERT_EQ(rows[k].size(), 2 * width) << k;
    EXPECT_NEAR(rows[k][1], 0.5 * rows[k][width + 1], 1e-5 * std::fabs(rows[k][width + 1]) + 1e-300) << k;
  }
  EXPECT_EQ(Frame().GetPlotView()->Plot().VaryStepping, 0);
  // Once the run is over, the document's A[4] must again equal the value in the file.
  EXPECT_EQ(document->DocModel().A[4], core->A[4]);
  EXPECT_GT(NonWhitePixels(Frame().GetPlotView()->Image()), 400);
}
