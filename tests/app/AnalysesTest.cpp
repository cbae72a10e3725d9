/*
 * Runs analysis commands in the started application and checks what they leave behind: pixels in
 * the plot image, tables on the clipboard, settings or the model's state count. Each test starts
 * the application and opens an example model first. Prompt answers and dialog scripts are queued
 * before the command is given, because the command asks for them while it runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <charconv>
#include <string>
#include <vector>

#include "app/CTrellisoriaView.h"
#include "app/CommandBars.h"
#include "app/Commands.h"
#include "app/dialogs/DiagAdmittance.h"
#include "app/dialogs/DiagExportSpectrum.h"
#include "core/model/Model.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"
#include "tests/app/ImagePixels.h"
#include "tests/app/dialogs/ModalScript.h"

namespace {
using Analyses = AppFixture;

constexpr int kShowRates = 32816;
constexpr int kSpectrum = 32947;
constexpr int kAdmittance = 32955;
constexpr int kMakeNChannels = 32952;

// The pixels of the colour in the columns from..to (fractions of the width).
int CountPixels(const QImage& image, QRgb colour, double from, double to) {
  // The fractions become whole pixel columns, the right one excluded: 0.25 to 0.75 of an 800 pixel
  // wide image covers columns 200 to 599 over the full height.
  const int left = static_cast<int>(from * image.width());
  const int right = static_cast<int>(to * image.width());
  return ::CountPixels(image, colour, QRect(left, 0, right - left, image.height()));
}

// Lets the plot view of a document just opened paint as it does once shown,
// so that a dialog's event loop leaves a run's drawing alone.
void Settle(CTrellisoriaView* view) {
  for (int k = 0; k < 2; ++k) {
    QApplication::processEvents();
    view->UpdateWindow();
  }
}

// Reads the number at the start of each line ended by CR LF. Parsing stops at the first character
// that cannot belong to the number, so the other columns are ignored. A final line end adds no
// extra value, and a line that starts with no number counts as 0.
std::vector<double> FirstColumn(const std::string& table) {
  std::vector<double> column;
  for (std::size_t start = 0; start < table.size();) {
    std::size_t end = table.find("\r\n", start);
    if (end == std::string::npos) end = table.size();
    double value = 0.0;
    std::from_chars(table.data() + start, table.data() + end, value);
    column.push_back(value);
    start = end + 2;
  }
  return column;
}
}  // namespace

TEST_F(Analyses, ShowRatesDrawsTheChosenRateInTheRightHalf) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Documents().OpenDocumentFile(ExamplesFolder() + "/two-state-channel.mod"), nullptr);
  Params& settings = Frame().Runs().Settings;
  settings.ShowRate[0] = 1;
  settings.RateFrom[0] = 0;
  settings.RateTo[0] = 1;
  settings.AllStates = 1;
  ASSERT_TRUE(Frame().IsCommandEnabled(kShowRates));
  ASSERT_TRUE(Frame().Dispatch(kShowRates));
  EXPECT_TRUE(host->boxes.empty());
  const QImage& image = Frame().GetPlotView()->Image();
  // The searched strip is 0.41 of the width, so one red pixel in each of its columns is already
  // more than the third asked for. The left half must hold no red at all.
  EXPECT_GT(CountPixels(image, qRgb(255, 0, 0), 0.5, 0.91), image.width() / 3);
  EXPECT_EQ(CountPixels(image, qRgb(255, 0, 0), 0.0, 0.49), 0);
}

TEST_F(Analyses, CtrlMAsksForTheLoopOnceAndDrawsItsThreePanels) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Documents().OpenDocumentFile(ExamplesFolder() + "/three-state-transporter.mod"), nullptr);
  Params& settings = Frame().Runs().Settings;
  settings.UseFixedScale = 0;
  host->promptAnswers.push_back("1");
  // The key press is sent with the frame active and the focus in the view, as it would be for a
  // user typing there.
  QApplication::setActiveWindow(&Frame());
  CTrellisoriaView* view = Frame().GetPlotView();
  view->setFocus();
  QTest::keyClick(view, Qt::Key_M, Qt::ControlModifier);
  ASSERT_EQ(host->prompts.size(), 1u);
  EXPECT_EQ(host->prompts[0].prompt, "Loop to calculate");
  EXPECT_TRUE(host->boxes.empty());
  EXPECT_EQ(settings.LoopIndex, 1);
  EXPECT_EQ(settings.LoopString, "2 1 0");
  // Each panel holds its frame and its curve.
  const QImage& image = view->Image();
  // The three ranges do not overlap, so a curve missing from one panel cannot be made up for by
  // another; the printed fraction tells which panel failed.
  for (auto [from, to] : {std::pair{0.02, 0.31}, std::pair{0.34, 0.63}, std::pair{0.66, 0.95}})
    EXPECT_GT(CountPixels(image, qRgb(0, 0, 0), from, to), image.height()) << from;
}

TEST_F(Analyses, SpectrumValuesGoToTheClipboardThroughTheExportDialog) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Documents().OpenDocumentFile(ExamplesFolder() + "/two-state-channel.mod"), nullptr);
  Settle(Frame().GetPlotView());
  bool proposedNothing = false;
  // The script must be in place before Dispatch, which does not return until the dialog is closed.
  // That also keeps the captured local alive while the script uses it.
  WhenModal([&proposedNothing](CDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Export Spectrum");
    // Read before the script picks ValuesRadio, so it shows the dialog's own proposal. The
    // variable starts false, so the check after Dispatch also fails if the script never ran.
    proposedNothing = IsChecked(dialog, DiagExportSpectrum::NothingRadio);
    EXPECT_FALSE(dialog.GetDlgItem(DiagExportSpectrum::FirstUnusedRadio)->isEnabled());
    SetChecked(dialog, DiagExportSpectrum::ValuesRadio, true);
    Click(dialog, IDOK);
  });
  ASSERT_TRUE(Frame().Dispatch(kSpectrum));
  EXPECT_TRUE(proposedNothing);
  ASSERT_EQ(host->clipboardWrites.size(), 1u);
  const std::vector<double> frequencies = FirstColumn(host->clipboardWrites[0]);
  ASSERT_EQ(frequencies.size(), 500u);
  EXPECT_EQ(frequencies.front(), 1.0);
  EXPECT_EQ(frequencies.back(), 10000.0);
  EXPECT_GT(CountPixels(Frame().GetPlotView()->Image(), qRgb(0, 0, 0), 0.1, 0.9), 400);
}

TEST_F(Analyses, AdmittanceTakesItsSettingsFromItsDialog) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Documents().OpenDocumentFile(ExamplesFolder() + "/two-state-channel.mod"), nullptr);
  WhenModal([](CDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Admittance");
    EXPECT_EQ(Text(dialog, DiagAdmittance::VLeftField), "-100");
    EXPECT_TRUE(IsChecked(dialog, DiagAdmittance::UseRsCmLeakBox));
    // From -10 to 10 in steps of 10 there are three voltages, which is why the table checked below
    // has exactly the rows -10, 0 and 10.
    SetText(dialog, DiagAdmittance::VLeftField, "-10");
    SetText(dialog, DiagAdmittance::VrightField, "10");
    SetText(dialog, DiagAdmittance::DVField, "10");
    SetChecked(dialog, DiagAdmittance::UseRsCmLeakBox, false);
    Click(dialog, IDOK);
  });
  ASSERT_TRUE(Frame().Dispatch(kAdmittance));
  EXPECT_EQ(Frame().Runs().Settings.VLeft, -10.0);
  ASSERT_EQ(host->clipboardWrites.size(), 1u);
  EXPECT_EQ(FirstColumn(host->clipboardWrites[0]), (std::vector<double>{-10.0, 0.0, 10.0}));
}

TEST_F(Analyses, MakeNChannelsRebuildsTheDocumentsModel) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc* doc = Documents().OpenDocumentFile(ExamplesFolder() + "/two-state-channel.mod");
  ASSERT_NE(doc, nullptr);
  host->promptAnswers.push_back("3");
  ASSERT_TRUE(Frame().Dispatch(kMakeNChannels));
  // Three like channels of two states are told apart only by how many are in the second state, 0
  // to 3, which makes 4 states and not 2 * 2 * 2 = 8.
  EXPECT_EQ(doc->DocModel().GetNStates(), 4);
}
