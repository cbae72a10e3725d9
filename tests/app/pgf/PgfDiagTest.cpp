/*
 * Runs the pulse protocol dialog on a RunFrame holding the default stimulus list and checks its
 * layout, its preview and what it writes back to that list. A zero-delay timer queued before the
 * modal call does the work inside the dialog's event loop and then presses Esc, which closes the
 * dialog but keeps the edits. File choices and message boxes go through the scripted host shared
 * by the fixture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <functional>

#include "app/pgf/PgfDiag.h"
#include "app/pgf/PulseDrawWnd.h"
#include "app/pgf/RunPgfDialog.h"
#include "platform/testing/ScriptedServices.h"
#include "protocols/PgfControlIds.h"

namespace {

using namespace PgfId;

// Every control of the template with an id.
std::vector<int> TemplateIds() {
  std::vector<int> ids = {FirstSequence, PreviousSequence, NextSequence, LastSequence, Ok, Load, Save, Name, Copy,
                          Move, Linked, Delete, CopyInBuffer, PasteFromBuffer, MakeTrain, WaitBeforeFirstSweep,
                          NumberSweeps, SweepInterval, SampleInterval, LinkedSeq, LinkWait, NumberRepeats,
                          RepeatWait, LeakSize, LeakHolding, LeakDelay, NumberLeaks, LeakAlternate, WriteEnable,
                          MaxPoints, MaxTime, RelXSeg, RelYSeg1, RelYSeg2, UseAltOutputDAC, FirstSegment,
                          PreviousSegment, NextSegment, LastSegment, GapFreeSampleTime, GapFreeTimeWindow,
                          GapFreePoints, Apply};
  // Each of the six columns has its own set of controls, so the ids are gathered column by column.
  for (int k = 0; k < 6; ++k) {
    for (int id : {SequenceButtons[k], SequenceNumbers[k], ClassLists[k], InsertButtons[k], SegmentNumbers[k],
                   DeleteButtons[k]})
      ids.push_back(id);
    for (int id : SegmentFields[k]) ids.push_back(id);
  }
  return ids;
}

// Runs the dialog modally; check runs once it is up and then presses Esc.
int RunWith(PgfDiag& dialog, const std::function<void()>& check) {
  // The timer can fire only once DoModal runs its event loop, so the check sees the open dialog.
  // Without the Esc afterwards DoModal would not return.
  QTimer::singleShot(0, &dialog, [&dialog, check] {
    check();
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  return dialog.DoModal();
}

QString TextOf(PgfDiag& dialog, int id) {
  QWidget* control = dialog.GetDlgItem(id);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  // Whatever is not a line edit is taken to be a push button without a test, so ids of list
  // controls must not be passed here.
  return static_cast<QPushButton*>(control)->text();
}

int PixelsOf(const QImage& image, QColor color) {
  int n = 0;
  // Only exact matches count; a pixel blended with the background by smoothing is left out.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color;
  return n;
}

class PgfDiagTest : public ::testing::Test {
 protected:
  PgfDiagTest() { frame.pStimList = VeStimulation::CreateDefault(); }
  ScopedScriptedServices host;
  RunFrame frame;
};

TEST_F(PgfDiagTest, TemplateControlsLeaveTheLowerLeftCornerToThePreview) {
  PgfDiag dialog(frame);
  // The preview is anchored to the bottom edge, so its top follows the dialog's height while its
  // size stays 380 by 170.
  const QRect preview(0, dialog.height() - 170, 380, 170);
  EXPECT_EQ(dialog.Preview->geometry(), preview);
  for (int id : TemplateIds()) {
    SCOPED_TRACE(id);
    QWidget* control = dialog.GetDlgItem(id);
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->geometry().intersects(preview));
    EXPECT_TRUE(dialog.rect().contains(control->geometry()));
  }
  auto* list = static_cast<QListWidget*>(dialog.GetDlgItem(ClassLists[0]));
  ASSERT_EQ(list->count(), 5);
  EXPECT_EQ(list->item(4)->text(), "WAVE");
}

TEST_F(PgfDiagTest, DefaultProtocolOpensWithItsSegmentsAndPreview) {
  PgfDiag dialog(frame);
  const int result = RunWith(dialog, [&] {
    EXPECT_EQ(TextOf(dialog, SequenceButtons[0]), "IV");
    EXPECT_EQ(TextOf(dialog, SequenceButtons[1]), "--");
    EXPECT_FALSE(dialog.GetDlgItem(SequenceButtons[0])->isEnabled());
    EXPECT_EQ(TextOf(dialog, SegmentFields[1][0]), "100.");
    EXPECT_EQ(TextOf(dialog, SegmentFields[1][3]), "-20.");
    EXPECT_FALSE(dialog.GetDlgItem(SegmentFields[0][0])->isEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(SegmentFields[1][0])->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(ClassLists[3])->isEnabled());
    EXPECT_EQ(static_cast<QListWidget*>(dialog.GetDlgItem(ClassLists[1]))->currentRow(), 1);
    EXPECT_EQ(TextOf(dialog, MaxPoints), "300");
    // Paints the preview at once, so that the image read next holds the current curves.
    dialog.Preview->UpdateWindow();
    const QImage image = dialog.Preview->Image();
    EXPECT_GT(PixelsOf(image, QColor(0, 0, 255)), 5 * 123);
    // The dotted hold line shows where the middle segment leaves it.
    EXPECT_GT(PixelsOf(image, QColor(255, 0, 0)), 20);
  });
  // Esc ends the dialog with IDOK, in line with its keeping the edits.
  EXPECT_EQ(result, IDOK);
}

TEST_F(PgfDiagTest, EnterCommitsWhatWasTypedAndEscKeepsIt) {
  PgfDiag dialog(frame);
  RunWith(dialog, [&] {
    auto* duration = static_cast<QLineEdit*>(dialog.GetDlgItem(SegmentFields[1][1]));
    duration->setText("25");
    QTest::keyClick(duration, Qt::Key_Return);
    EXPECT_EQ(frame.pStimList->GetSegment(1)->Duration, 25.0);
    // The total must follow the new duration while the dialog is still open, so Return has to
    // commit and refresh, not close.
    EXPECT_EQ(TextOf(dialog, MaxTime), "45.");
    // No Return follows this text; the Esc sent by RunWith has to store it.
    static_cast<QLineEdit*>(dialog.GetDlgItem(Name))->setText("steps");
  });
  EXPECT_EQ(frame.pStimList->Name, "steps");
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(PgfDiagTest, CommandOpensAtTheSequencesWhereTheDialogWasLeft) {
  // The list is freed before the pointer is cleared, so the command starts without a protocol and
  // has to create the default one itself.
  VeStimulation::DeleteList(frame.pStimList);
  frame.pStimList = nullptr;
  frame.PgfCurrentSeq = 4;
  frame.PgfFirstSeq = 2;
  // RunPgfDialog creates the dialog itself, so the script looks it up as the active modal widget.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<PgfDiag*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // Sequence 4 does not exist in the new default list and falls back to 0, while the first shown
    // sequence stays at 2 until the button is clicked.
    EXPECT_EQ(dialog->Presenter().CurrentSequence, 0);
    EXPECT_EQ(dialog->Presenter().FirstSequence, 2);
    static_cast<QPushButton*>(dialog->GetDlgItem(FirstSequence))->click();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  RunPgfDialog(frame, nullptr);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "null");
  EXPECT_EQ(host->boxes[0].caption, "Alert");
  ASSERT_NE(frame.pStimList, nullptr);
  EXPECT_EQ(frame.pStimList->Name, "IV");
  // The positions reached in the dialog are written back to the frame: the click brought the first
  // shown sequence from 2 to 0.
  EXPECT_EQ(frame.PgfCurrentSeq, 0);
  EXPECT_EQ(frame.PgfFirstSeq, 0);
}


TEST_F(PgfDiagTest, SteppingTheClassListToWaveAndCancellingLeavesTheSegmentAsItWas) {
  // Segment 1 of the default sequence is CONSTANT. Down steps the list of
  // its column through RAMP and SINE, each committed, to WAVE; the wave file
  // is then cancelled, or names a file without a number.
  const std::string empty = testing::TempDir() + "pgf-no-number.txt";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // dialog opens the file.
  std::ofstream(empty) << "none\n";
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "no number in the file");
    // The host and the frame outlast both passes, so the records of the first are cleared. The
    // second pass also relies on the first having left the segment CONSTANT.
    host->fileDialogs.clear();
    host->boxes.clear();
    // Without a queued answer the file dialog counts as cancelled, which is why the cancelling
    // pass comes first.
    if (!cancel) host->openAnswers.push_back(empty);
    PgfDiag dialog(frame);
    RunWith(dialog, [&] {
      auto* list = static_cast<QListWidget*>(dialog.GetDlgItem(ClassLists[1]));
      QApplication::setActiveWindow(&dialog);
      list->setFocus();
      ASSERT_TRUE(list->hasFocus());
      ASSERT_EQ(list->currentRow(), 1);
      // The classes expected after each key press. The third press reaches WAVE, but without wave
      // data the segment returns to CONSTANT, its class before the stepping, and not to SINE.
      const int committed[] = {VeStimSegment::RAMP, VeStimSegment::SINE, VeStimSegment::CONSTANT};
      for (int step = 0; step < 3; ++step) {
        QTest::keyClick(list, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(frame.pStimList->GetSegment(1)->Class, committed[step]) << step;
      }
      EXPECT_EQ(host->fileDialogs.size(), 1u);
      EXPECT_EQ(list->currentRow(), 1);
      // Leaving the list must not commit the selection again, which would ask for the file a
      // second time; the count is therefore repeated after the dialog has closed.
      dialog.GetDlgItem(SegmentFields[1][1])->setFocus();
      QApplication::processEvents();
    });
    EXPECT_EQ(host->fileDialogs.size(), 1u);
    const VeStimSegment& segment = *frame.pStimList->GetSegment(1);
    EXPECT_EQ(segment.Class, VeStimSegment::CONSTANT);
    EXPECT_EQ(segment.NWavePoints, 0);
    // Cancelling is silent, while a file without a number is reported once.
    EXPECT_EQ(host->boxes.size(), cancel ? 0u : 1u);
  }
  std::remove(empty.c_str());
}
}  // namespace
