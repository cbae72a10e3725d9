/*
 * Tests the commands that open the parameter dialogs on a document's model and copy between the
 * main and the alternative array. Both arrays live in Model::A, the alternative one starting at
 * index 64, so alternative k is A[64 + k]. Scripts act on the open dialog, after which the tests
 * compare the model, the return value and the modified mark. The commands differ in whether they
 * set that mark themselves, and the tests pin this down for each dialog.
 */
#include "app/dialogs/DiagramParameterCommands.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <memory>
#include <string>

#include "app/dialogs/ADiag.h"
#include "app/dialogs/AltADiag.h"
#include "app/dialogs/DiagInitProb.h"
#include "app/dialogs/ParameterArrayText.h"
#include "platform/testing/ScriptedServices.h"
#include "protocols/Params.h"
#include "tests/app/dialogs/FakeDocument.h"
#include "tests/app/dialogs/ModalScript.h"

namespace {
class DiagramParameterCommandsTest : public ::testing::Test {
 protected:
  // Every parameter gets its own value, so a number read from or written to a wrong index is
  // noticed.
  DiagramParameterCommandsTest() {
    for (int i = 0; i < MAXPARAMETERS; ++i) model().A[i] = 1000.0 + i;
  }
  Model& model() { return doc.DocModel(); }
  // Builds a fresh commands object per call; what must last between calls lives in the fixture's
  // document and settings.
  DiagramParameterCommands Commands() { return DiagramParameterCommands(nullptr, doc, *settings); }

  ScopedScriptedServices host;
  FakeDocument doc;
  std::unique_ptr<Params> settings = std::make_unique<Params>();
};

// Line n holds n + 0.25, which a double stores exactly, so the tests can compare without a
// tolerance. The lines end in CR LF, as Windows clipboard text does.
std::string FortyLines() {
  std::string text;
  for (int n = 0; n < 40; ++n) text += std::to_string(n) + ".25\r\n";
  return text;
}

TEST_F(DiagramParameterCommandsTest, CancelAfterAPasteLeavesTheModelAndItsMarkAsTheyWere) {
  // A fit flag set beforehand shows that the box reads the model; box 3 is then changed to show
  // that Cancel drops it.
  model().dofit[2] = 1;
  host->clipboard = FortyLines();
  WhenModal([](CDialog& dialog) {
    EXPECT_EQ(Text(dialog, ADiag::ValueField(35)), "1035");
    EXPECT_TRUE(IsChecked(dialog, ADiag::FitBox(2)));
    Click(dialog, ADiag::PasteButton);
    // The paste has reached the fields here, so the model check after Cancel covers pasted values
    // and not just typed ones.
    EXPECT_EQ(Text(dialog, ADiag::ValueField(35)), "35.25");
    SetChecked(dialog, ADiag::FitBox(3), true);
    Click(dialog, IDCANCEL);
  });
  EXPECT_FALSE(Commands().EditParameterArray());
  // The whole array is compared, because a paste could also change parameters beyond those looked
  // at in the script.
  for (int i = 0; i < MAXPARAMETERS; ++i) ASSERT_EQ(model().A[i], 1000.0 + i) << i;
  EXPECT_EQ(model().dofit[3], 0);
  EXPECT_FALSE(doc.Modified);
}

TEST_F(DiagramParameterCommandsTest, OkTakesThePastedAndTypedValuesAndMarksTheDocument) {
  host->clipboard = FortyLines();
  WhenModal([](CDialog& dialog) {
    // This text is no number; if the paste took over the fields first, it would fail on it.
    SetText(dialog, ADiag::ValueField(1), "typed over");
    // The paste replaces what was typed but not yet taken.
    Click(dialog, ADiag::PasteButton);
    EXPECT_EQ(Text(dialog, ADiag::ValueField(1)), "1.25");
    // Typed after the paste, so it must win over the pasted 0.25.
    SetText(dialog, ADiag::ValueField(0), "-2.5e-3");
    SetChecked(dialog, ADiag::FitBox(35), true);
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  EXPECT_TRUE(Commands().EditParameterArray());
  EXPECT_EQ(model().A[0], -2.5e-3);
  for (int n = 1; n < 40; ++n) EXPECT_EQ(model().A[n], n + 0.25) << n;
  // Forty lines fill A[0] to A[39]; the next parameter must keep its 1040.
  EXPECT_EQ(model().A[40], 1040.0);
  EXPECT_EQ(model().dofit[35], 1);
  EXPECT_TRUE(doc.Modified);
}

TEST_F(DiagramParameterCommandsTest, CopyWritesTheArrayNotTheFieldsTypedSince) {
  WhenModal([](CDialog& dialog) {
    // The 5 is in the field but not in the array, so the copied text must still hold 1000 for
    // A[0].
    SetText(dialog, ADiag::ValueField(0), "5");
    Click(dialog, ADiag::CopyButton);
    Click(dialog, IDCANCEL);
  });
  Commands().EditParameterArray();
  ASSERT_EQ(host->clipboardWrites.size(), 1u);
  // Cancel left the model unchanged, so its array is still what the button should have copied.
  EXPECT_EQ(host->clipboardWrites[0], ParameterArrayText(model().A));
}

TEST_F(DiagramParameterCommandsTest, EditParamsMarksTheDocumentOnlyOnOk) {
  WhenModal([](CDialog& dialog) { Click(dialog, IDCANCEL); });
  Commands().EditParams();
  EXPECT_FALSE(doc.Modified);
  WhenModal([](CDialog& dialog) { EXPECT_TRUE(OkOrCancel(dialog)); });
  Commands().EditParams();
  EXPECT_TRUE(doc.Modified);
}

TEST_F(DiagramParameterCommandsTest, TheAlternativeArrayShowsAlternativeKUnderItsOwnNumber) {
  model().UseAltParam[31] = 1;
  WhenModal([](CDialog& dialog) {
    // Field 0 shows A[64] and field 31 shows A[95], while the use boxes index UseAltParam directly
    // by 0 to 31.
    EXPECT_EQ(Text(dialog, AltADiag::ValueField(0)), "1064");
    EXPECT_EQ(Text(dialog, AltADiag::ValueField(31)), "1095");
    EXPECT_TRUE(IsChecked(dialog, AltADiag::UseBox(31)));
    SetText(dialog, AltADiag::ValueField(31), "0.5");
    SetChecked(dialog, AltADiag::FitBox(31), true);
    SetChecked(dialog, AltADiag::UseBox(31), false);
    SetChecked(dialog, AltADiag::UseBox(0), true);
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  EXPECT_TRUE(Commands().EditAltParameterArray());
  EXPECT_EQ(model().A[95], 0.5);
  // Writing with the field's own number instead of 64 + 31 would land here, in the main array.
  EXPECT_EQ(model().A[31], 1031.0);
  EXPECT_EQ(model().dofit[95], 1);
  EXPECT_EQ(model().dofit[31], 0);
  EXPECT_EQ(model().UseAltParam[31], 0);
  EXPECT_EQ(model().UseAltParam[0], 1);
  // The command table marks the document for this dialog.
  EXPECT_FALSE(doc.Modified);

  WhenModal([](CDialog& dialog) {
    SetText(dialog, AltADiag::ValueField(1), "3");
    Click(dialog, IDCANCEL);
  });
  EXPECT_FALSE(Commands().EditAltParameterArray());
  EXPECT_EQ(model().A[65], 1065.0);
}

TEST_F(DiagramParameterCommandsTest, TheAlternativeArrayLabelsItsCellsFromZero) {
  AltADiag dialog(nullptr);
  std::vector<std::string> labels;
  // The labels exist once the dialog is constructed, so it need not be opened. The checks on the
  // first and last label rely on the order in which they were created.
  for (QLabel* label : dialog.findChildren<QLabel*>()) labels.push_back(label->text().toStdString());
  ASSERT_EQ(labels.size(), static_cast<std::size_t>(AltADiag::NSHOWN));
  EXPECT_EQ(labels.front(), "A[0]");
  EXPECT_EQ(labels.back(), "A[31]");
}

TEST_F(DiagramParameterCommandsTest, TheCopiesBetweenTheArraysMarkTheDocument) {
  // Parameter 3 is switched to its alternative, A[67]; parameter 4 is not and must keep 1004.
  model().UseAltParam[3] = 1;
  model().A[67] = 2.5;
  Commands().CopyUsedAltParams();
  EXPECT_EQ(model().A[3], 2.5);
  EXPECT_EQ(model().A[4], 1004.0);
  EXPECT_TRUE(doc.Modified);

  // The first copy set the mark, so it has to be cleared to see the second one set it.
  doc.Modified = false;
  Commands().CopyArrayToAltArray();
  // The copy back takes all 64 entries whatever their use flag: A[3], now 2.5, goes to A[67] and
  // A[63] goes to A[127].
  EXPECT_EQ(model().A[64 + 3], 2.5);
  EXPECT_EQ(model().A[64 + 63], 1063.0);
  EXPECT_TRUE(doc.Modified);
}

TEST_F(DiagramParameterCommandsTest, InitialProbabilitiesReachTheModelButLeaveTheMark) {
  // Entry 24 lies just past field 23, the highest one edited here, and must not be touched by OK.
  model().StateAuxValue[24] = 0.75;
  WhenModal([](CDialog& dialog) {
    EXPECT_EQ(Text(dialog, DiagInitProb::ValueField(23)), "0.01");
    SetText(dialog, DiagInitProb::ValueField(23), "0.4");
    SetChecked(dialog, DiagInitProb::FitBox(0), true);
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  Commands().EditInitialProbs();
  EXPECT_EQ(model().StateAuxValue[23], 0.4);
  EXPECT_EQ(model().StateAuxFlag[0], 1);
  EXPECT_EQ(model().StateAuxValue[24], 0.75);
  // Unlike the parameter array, this command changes the model on OK without marking the document.
  EXPECT_FALSE(doc.Modified);

  WhenModal([](CDialog& dialog) {
    SetText(dialog, DiagInitProb::ValueField(0), "0.9");
    Click(dialog, IDCANCEL);
  });
  Commands().EditInitialProbs();
  EXPECT_EQ(model().StateAuxValue[0], 0.01);
}

}  // namespace
