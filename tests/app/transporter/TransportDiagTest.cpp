/*
 * Drives the transporter fit dialog inside a started application and checks what it shows, draws,
 * reports and saves. Each test calls Start() first, takes the dialog from Frame(), and queues a
 * file name on host before calling a handler that asks for one. Plots are drawn into a
 * RecordingDC, so the tests can count and measure the drawing calls, while message boxes are read
 * back from host. Tests that use the plot windows call grab() on the dialog beforehand.
 */
#include "app/transporter/TransportDiag.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <cmath>

#include "app/Commands.h"
#include "app/transporter/DataWindow.h"
#include "platform/RecordingDC.h"
#include "tests/app/AppFixture.h"
#include "tests/protocols/FileSizeLimit.h"

namespace {
using Transporter = AppFixture;

// One group of two curves. Each curve line has four values, a point count and that many voltage
// and current pairs, so 3 + 2 = 5 points in total. The last line starts with the number of
// reversal points, 2, and each of them has four values followed by the measured potential, 12 and
// -30.
constexpr const char* kData =
    "1 2\n"
    "0.1 0.1 5 5 3  -50 -3  0 1  50 4\n"
    "0.1 0.1 5 5 2  -20 -1.5  20 0.5\n"
    "2 0.1 0.1 5 5 12  0.1 0.01 7 7 -30\n";

// The cast is unchecked, so id must belong to a line edit that exists in the dialog.
std::string FieldText(TransportDiag& dialog, int id) {
  return static_cast<QLineEdit*>(dialog.GetDlgItem(id))->text().toStdString();
}

TEST_F(Transporter, ShowsItsDefaultsLoadsDataAndDrawsBothPlots) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Frame().Dispatch(Cmd::Transporter));
  ASSERT_NE(Frame().pTransportDiag, nullptr);
  TransportDiag& dialog = *Frame().pTransportDiag;
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Fit Transporter");
  EXPECT_EQ(FieldText(dialog, TransportDiag::MaxIterField), "100");
  EXPECT_EQ(FieldText(dialog, TransportDiag::NexpField), "0");

  WriteBytes(Scratch("iv.txt"), kData);
  host->openAnswers.push_back(Scratch("iv.txt"));
  dialog.OnLoadData();
  EXPECT_EQ(FieldText(dialog, TransportDiag::NexpField), "1");
  EXPECT_EQ(FieldText(dialog, TransportDiag::NErevField), "2");
  // Rendering the dialog makes Qt carry out pending layout and painting before the plot window and
  // its ClientRect are used.
  dialog.grab();
  ASSERT_NE(dialog.pIVWindow, nullptr);
  dialog.grab();

  RecordingDC iv;
  dialog.pIVWindow->DrawIV(&iv);
  EXPECT_EQ(iv.CallsOf(RecordingDC::Kind::Ellipse).size(), 5u);
  // The smallest voltage and current land 4 pixels inside the left and
  // bottom edges, the largest 6 inside the right and top.
  const RECT r = dialog.pIVWindow->ClientRect;
  const RECT first = iv.CallsOf(RecordingDC::Kind::Ellipse)[0].rect;
  // A dot's box starts 5 pixels left of and above its centre, so adding 5 gives the centre.
  // Ellipse 0 is the point (-50, -3) and ellipse 2 is (50, 4), the extremes of both axes.
  EXPECT_EQ(first.left + 5, r.left + 4);
  EXPECT_EQ(first.top + 5, r.bottom - 4);
  const RECT last = iv.CallsOf(RecordingDC::Kind::Ellipse)[2].rect;
  EXPECT_EQ(last.left + 5, r.right - 6);
  EXPECT_EQ(last.top + 5, r.top + 6);
  // Curves 0 and 1: black and red.
  EXPECT_EQ(iv.CallsOf(RecordingDC::Kind::Ellipse)[0].state.pen.Color(), RGB(0, 0, 0));
  // The first curve has three points, so ellipse 3 is the first dot of the second curve.
  EXPECT_EQ(iv.CallsOf(RecordingDC::Kind::Ellipse)[3].state.pen.Color(), RGB(255, 0, 0));

  // One group is loaded, so 0 is the only valid position. Values past the end and below zero must
  // both end in the message, not in an access outside the data.
  dialog.ExpToShow = 3;
  RecordingDC beyond;
  dialog.pIVWindow->DrawIV(&beyond);
  EXPECT_EQ(beyond.CallsOf(RecordingDC::Kind::TextOut)[0].text, "pos too large");
  dialog.ExpToShow = -1;
  RecordingDC negative;
  dialog.pIVWindow->DrawIV(&negative);
  EXPECT_EQ(negative.CallsOf(RecordingDC::Kind::TextOut)[0].text, "pos too large");
  dialog.ExpToShow = 0;

  RecordingDC erev;
  dialog.pErevWindow->DrawErev(&erev);
  EXPECT_EQ(erev.CallsOf(RecordingDC::Kind::Ellipse).size(), 2u);
  // The second reversal point has 0.1 and 0.01, a ratio of 0.1, and its equal pair 7 and 7 adds
  // nothing: 25 ln(0.1) is about -57.6.
  EXPECT_NEAR(dialog.Settings.pData->Erevs.Points[1].EqPotential, 25.0 * std::log(0.1), 1e-12);

  dialog.grab().save("/tmp/kdtau-transporter.png");
}

// A reversal potential the model does not have is no dot of the model.
TEST_F(Transporter, AModelErevThatIsNotANumberIsNotDrawn) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Frame().Dispatch(Cmd::Transporter));
  TransportDiag& dialog = *Frame().pTransportDiag;
  WriteBytes(Scratch("iv.txt"), kData);
  host->openAnswers.push_back(Scratch("iv.txt"));
  dialog.OnLoadData();
  dialog.grab();
  ASSERT_NE(dialog.pErevWindow, nullptr);
  TransportData& data = *dialog.Settings.pData;
  // The model results are set by hand, so no fit has to run. Drawing both model values would give
  // 2 + 2 = 4 dots; leaving out the NaN gives 3.
  data.Fitted = 1;
  data.Erevs.Points[0].ErevModel = -20.0;
  data.Erevs.Points[1].ErevModel = std::nan("");
  RecordingDC erev;
  dialog.pErevWindow->DrawErev(&erev);
  // Both measured points and one of the model.
  EXPECT_EQ(erev.CallsOf(RecordingDC::Kind::Ellipse).size(), 3u);
  dialog.update();
  dialog.grab().save("/tmp/transporter-nan-erev.png");
}

// The dialog is used without dispatching its command, so it has to exist once Start() returns.
// Closing the document must clear pModel, or the fit would work on a model that is gone.
TEST_F(Transporter, FitAfterTheBoundDocumentClosedSaysNoModel) {
  ASSERT_TRUE(Start());
  TransportDiag& dialog = *Frame().pTransportDiag;
  WriteBytes(Scratch("iv.txt"), kData);
  host->openAnswers.push_back(Scratch("iv.txt"));
  dialog.OnLoadData();
  Documents().CloseDocument(*Frame().ActiveDocument());
  EXPECT_EQ(dialog.pModel, nullptr);
  // Drops earlier messages so that the comparison sees just those of the fit.
  host->boxes.clear();
  dialog.OnFitButton();
  ASSERT_EQ(BoxTexts(), std::vector<std::string>{"no model"});
  EXPECT_EQ(host->boxes[0].caption, "Sorry");
}

TEST_F(Transporter, NoDataInBothPlotsAndExportIVIsNotThere) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Frame().Dispatch(Cmd::Transporter));
  TransportDiag& dialog = *Frame().pTransportDiag;
  dialog.grab();
  ASSERT_NE(dialog.pErevWindow, nullptr);
  RecordingDC iv, erev;
  dialog.pIVWindow->DrawIV(&iv);
  dialog.pErevWindow->DrawErev(&erev);
  EXPECT_EQ(iv.CallsOf(RecordingDC::Kind::TextOut)[0].text, "NO EXPS");
  EXPECT_EQ(erev.CallsOf(RecordingDC::Kind::TextOut)[0].text, "NO EREVS");
  dialog.OnExportIV();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"sorry, not yet implemented"});
  // With no data the up-down control keeps the group at 0.
  dialog.OnDeltaPosSpin(1);
  EXPECT_EQ(dialog.ExpToShow, 0);
}

// The first save supplies the reference bytes, and the second is made to fail partway through
// writing.
TEST_F(Transporter, SaveSettingsThatCannotBeWrittenKeepsTheOldFile) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Frame().Dispatch(Cmd::Transporter));
  TransportDiag& dialog = *Frame().pTransportDiag;
  const std::string path = Scratch("Transport.set");
  host->saveAnswers.push_back(path);
  dialog.OnSaveSettings();
  const std::string saved = ReadBytes(path);
  ASSERT_FALSE(saved.empty());
  EXPECT_TRUE(host->boxes.empty());

  // Changes a setting, so that a second save that did get through would not leave the same bytes.
  static_cast<QLineEdit*>(dialog.GetDlgItem(TransportDiag::MaxIterField))->setText("7");
  {
    // Half the size of the good file lets writing begin but not finish. The limit ends with this
    // block, before the file is read back and checked.
    ScopedFileSizeLimit limit(saved.size() / 2);
    if (!limit.Active()) GTEST_SKIP() << "the host refuses a file size limit";
    host->saveAnswers.push_back(path);
    dialog.OnSaveSettings();
  }
  EXPECT_EQ(ReadBytes(path), saved);
  ASSERT_EQ(BoxTexts(), std::vector<std::string>{"Could not write " + path + "; the file on disk is unchanged"});
  EXPECT_EQ(host->boxes[0].caption, "Sorry");
  // A failed save must also remove its partly written temporary file.
  EXPECT_FALSE(std::filesystem::exists(path + ".saving~"));
}
}  // namespace
