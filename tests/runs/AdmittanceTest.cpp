/*
 * Checks the admittance command, which steps a command voltage, finds the membrane voltage behind
 * the series resistance and writes a table to the clipboard. A row holds the membrane voltage, the
 * real and imaginary admittance, and the estimates of Rs, Cm and Rm. AdmittanceRun supplies a
 * channel without current, so the leak, Rs and Cm alone determine the numbers. Settings enter
 * through scripted dialog answers, and results are read from the recorded clipboard texts and
 * message boxes. The leak function is global state, so it is saved and restored around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/expr/FunctionParser.h"
#include "core/model/IntegrationState.h"
#include "runs/FindMembraneVoltage.h"
#include "runs/PlotView.h"
#include "tests/core/model/KineticModels.h"
#include "tests/runs/PlotFakes.h"
#include "tests/runs/RunTestHelpers.h"
#include "tests/runs/TwoStateChannel.h"

namespace {
// The program's leak function for the scope of a test; the previous one comes back.
class ScopedLeak {
 public:
  // The text is copied but the tree is moved out, so a test starts without a compiled leak.
  ScopedLeak() : text_(GetIntegrationState().LeakText), tree_(std::move(GetIntegrationState().LeakTree)) {}
  ~ScopedLeak() {
    GetIntegrationState().LeakText = text_;
    GetIntegrationState().LeakTree = std::move(tree_);
  }
  // Two copies would both write the leak back, the second with a tree already handed over.
  ScopedLeak(const ScopedLeak&) = delete;
  ScopedLeak& operator=(const ScopedLeak&) = delete;

 private:
  std::string text_;
  std::unique_ptr<FunctionNode> tree_;
};

struct AdmittanceRun : PlotViewFixture {
  ScopedLeak leak;
  ScriptedRunDialogs dialogs;
  AdmittanceRun() {
    // The view keeps a plain pointer to the member, so the dialogs must live as long as the view
    // uses them.
    view.Dialogs = &dialogs;
    // A channel that carries no current.
    document.model = BuildKineticModel({"0", "0"}, Link(0, 1, "1", "2"));
    Params& s = Settings();
    s.UseRsCmLeak = 0;
    s.LeakFunction = "0";
    // The frequency in Hz at which the admittance is evaluated; 0 is refused.
    s.FilterFreq = 100.0;
  }
  // Runs with the dialog ended by OK after edit; the table as rows.
  std::vector<std::vector<double>> Table(std::function<void(Params&)> edit) {
    // Returning true is the dialog's OK. The answer is queued before the command runs, since the
    // command asks for it at once.
    dialogs.admittanceAnswers.push_back([edit](Params& s) {
      edit(s);
      return true;
    });
    view.Admittance();
    // Exactly one write is expected, so Table can be used once per AdmittanceRun.
    EXPECT_EQ(services->clipboardWrites.size(), 1u);
    return services->clipboardWrites.empty() ? std::vector<std::vector<double>>{}
                                             : TableRows(services->clipboardWrites[0]);
  }
};

std::vector<double> Column(const std::vector<std::vector<double>>& rows, std::size_t k) {
  std::vector<double> column;
  // at() throws on a short row, so a malformed table fails the test instead of reading past the
  // row's end.
  for (const auto& row : rows) column.push_back(row.at(k));
  return column;
}
}  // namespace

// The direction comes from the end points and dV gives just the step size: 50 to -50 with dV = 10
// runs downwards. A dV of 0 is taken as 1, and equal end points give a single row.
TEST(Admittance, TheCommandVoltagesRunFromVLeftTowardsVright) {
  struct Case {
    double VLeft, Vright, dV;
    std::vector<double> voltages;
  } cases[] = {
      {-20.0, 20.0, 10.0, {-20.0, -10.0, 0.0, 10.0, 20.0}},
      {50.0, -50.0, 10.0, {50.0, 40.0, 30.0, 20.0, 10.0, 0.0, -10.0, -20.0, -30.0, -40.0, -50.0}},
      {0.0, 3.0, 0.0, {0.0, 1.0, 2.0, 3.0}},
      {7.0, 7.0, 5.0, {7.0}},
  };
  for (const Case& c : cases) {
    AdmittanceRun run;
    const auto rows = run.Table([&c](Params& s) {
      s.VLeft = c.VLeft;
      s.Vright = c.Vright;
      s.AdmittanceDV = c.dV;
    });
    EXPECT_EQ(Column(rows, 0), c.voltages) << c.VLeft << " " << c.dV;
    // Without Rs, Cm and leak the estimates are 0.
    for (const auto& row : rows)
      EXPECT_EQ(std::vector<double>(row.begin() + 3, row.end()), std::vector<double>(3, 0.0));
    const std::string& text = run.services->clipboardWrites.at(0);
    // The last row must not end in a line break.
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
    // Stepping through the voltages must leave the stored start value alone.
    EXPECT_EQ(run.Settings().VLeft, c.VLeft);
  }
}

// Without current nothing drops across Rs, so the search has to return the command voltage itself,
// within its 0.001 mV tolerance.
TEST(Admittance, WithoutCurrentTheMembraneVoltageIsTheCommandVoltage) {
  AdmittanceRun run;
  const auto rows = run.Table([](Params& s) {
    s.UseRsCmLeak = 1;
    s.VLeft = -40.0;
    s.Vright = 40.0;
    s.AdmittanceDV = 20.0;
  });
  ASSERT_EQ(rows.size(), 5u);
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(rows[j][0], -40.0 + 20.0 * j, 0.001);
}

// A membrane of Rm = 1 GOhm (the leak v pA at v mV) and Cm = 20 pF behind
// Rs = 2 MOhm, measured at 100 Hz: the sine-wave method gives back all three.
TEST(Admittance, TheSineWaveEstimatesRecoverTheCell) {
  AdmittanceRun run;
  const auto rows = run.Table([](Params& s) {
    s.UseRsCmLeak = 1;
    s.Rs = 2.0;
    s.Cm = 20.0;
    s.LeakFunction = "v";
    s.VLeft = s.Vright = -60.0;
  });
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].size(), 6u);
  // The settings in MOhm and pF appear here in Ohm and F, as the table gives them.
  const double Rs = 2e6, Rm = 1e9, Cm = 20e-12, w = 2 * std::numbers::pi * 100.0;
  // Rs and Rm divide the command voltage: -60 * 1000 / 1002 is about -59.88 mV.
  EXPECT_NEAR(rows[0][0], -60.0 * Rm / (Rs + Rm), 0.001);
  // The admittance of Rs in series with Rm parallel to Cm.
  const std::complex<double> Y = 1.0 / (Rs + 1.0 / std::complex<double>(1.0 / Rm, w * Cm));
  EXPECT_NEAR(rows[0][1], Y.real(), SixDigits(Y.real()));
  EXPECT_NEAR(rows[0][2], Y.imag(), SixDigits(Y.imag()));
  // The membrane voltage is found within 0.001 mV, which moves the
  // resistances by less than 1e-4 of their values.
  EXPECT_NEAR(rows[0][3], Rs, 1e-4 * Rs);
  EXPECT_NEAR(rows[0][4], Cm, 2 * SixDigits(Cm));
  EXPECT_NEAR(rows[0][5], Rm, 1e-4 * Rm);
  // The run compiles the leak function from the settings and leaves its text and tree in the
  // integration state.
  EXPECT_EQ(GetIntegrationState().LeakText, "v");
  ASSERT_NE(GetIntegrationState().LeakTree, nullptr);
}

TEST(Admittance, ACommandVoltageWithoutMembraneVoltageSaysSo) {
  AdmittanceRun run;
  run.services->clipboardWrites.clear();
  run.dialogs.admittanceAnswers.push_back([](Params& s) {
    s.UseRsCmLeak = 1;
    // The square root of a negative voltage is not a number, so no current balance exists for -50,
    // while 0 has one at 0.
    s.LeakFunction = "SQRT(v)";
    s.VLeft = -50.0;
    s.Vright = 0.0;
    s.AdmittanceDV = 50.0;
    return true;
  });
  run.view.Admittance();
  ASSERT_EQ(run.services->clipboardWrites.size(), 1u);
  const std::string& text = run.services->clipboardWrites[0];
  // The message takes the place of the failed row, and the run goes on to the next command
  // voltage.
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "no membrane voltage found for the command voltage -50.");
  EXPECT_EQ(TableRows(text.substr(text.find("\r\n") + 2)).at(0).at(0), 0.0);
}

TEST(Admittance, FindMembraneVoltageAnswersNaNWhenItFindsNone) {
  ScopedScriptedServices services;
  ScopedLeak leak;
  auto model = BuildKineticModel({"0", "0"}, Link(0, 1, "1", "2"));
  GetIntegrationState().LeakTree = FunctionParser().Compile("SQRT(v)");
  EXPECT_TRUE(std::isnan(FindMembraneVoltage(model.get(), -50.0, 2.0, 1)));
  // The total current of a 1 GOhm leak is 1 pA per mV.
  GetIntegrationState().LeakTree = FunctionParser().Compile("v");
  EXPECT_NEAR(SteadyStateTotalCurrent(30.0, model.get(), 5), 30e-12, 1e-24);
  // A leak of 1 GOhm behind 1000 MOhm halves the command voltage: 100 mV becomes 50.
  EXPECT_NEAR(FindMembraneVoltage(model.get(), 100.0, 1000.0, 1), 50.0, 0.001);
  // A model with a single state gives 0, not NaN, so callers cannot detect that case with isnan.
  EXPECT_EQ(FindMembraneVoltage(BuildKineticModel({"0"}, {}).get(), 100.0, 1000.0, 1), 0.0);
}

// A calculation that fails reports twice, first the cause and then the voltage at which it
// happened, and leaves the clipboard untouched.
TEST(Admittance, AnAdmittanceTheModelCannotGiveEndsTheRunWithoutATable) {
  AdmittanceRun run;
  run.dialogs.admittanceAnswers.push_back([](Params& s) {
    s.FilterFreq = 0.0;
    s.VLeft = s.Vright = 10.0;
    return true;
  });
  run.view.Admittance();
  EXPECT_TRUE(run.services->clipboardWrites.empty());
  ASSERT_EQ(run.services->boxes.size(), 2u);
  EXPECT_EQ(run.services->boxes[0].text, "The admittance needs a frequency above 0");
  EXPECT_EQ(run.services->boxes[1].text, "Could not calculate the admittance at v = 10.");
}

TEST(Admittance, NothingIsComputedWithoutAReadyModelOrAfterCancel) {
  AdmittanceRun run;
  // No answer has been queued, so the dialog is shown and counts as cancelled.
  run.view.Admittance();
  EXPECT_EQ(run.dialogs.admittanceShown, 1);
  EXPECT_TRUE(run.services->clipboardWrites.empty());

  run.document.model = BuildKineticModel({"0"}, {});
  run.view.Admittance();
  // The count stays at 1 because the model is checked before the dialog opens.
  EXPECT_EQ(run.dialogs.admittanceShown, 1);
  ASSERT_EQ(run.services->boxes.size(), 1u);
  EXPECT_EQ(run.services->boxes[0].text, "Model not ready");
}

// The series conductance is 1e-6 / Rs: without a resistance every estimate
// would be a division by zero.
TEST(Admittance, NoSeriesResistanceUnderRsCmLeakIsRefused) {
  AdmittanceRun run;
  run.dialogs.admittanceAnswers.push_back([](Params& s) {
    s.UseRsCmLeak = 1;
    s.Rs = 0.0;
    s.VLeft = s.Vright = 10.0;
    return true;
  });
  run.view.Admittance();
  EXPECT_TRUE(run.services->clipboardWrites.empty());
  ASSERT_EQ(run.services->boxes.size(), 1u);
  EXPECT_EQ(run.services->boxes[0].text, "RS (MOhm) must not be 0 with \"Use Rs, Cm, Leak\"");
  EXPECT_EQ(run.services->boxes[0].caption, "Sorry");
  // Without series resistance Rs is not used.
  run.services->boxes.clear();
  run.dialogs.admittanceAnswers.push_back([](Params& s) {
    s.UseRsCmLeak = 0;
    return true;
  });
  run.view.Admittance();
  EXPECT_TRUE(run.services->boxes.empty());
  EXPECT_EQ(run.services->clipboardWrites.size(), 1u);
}
