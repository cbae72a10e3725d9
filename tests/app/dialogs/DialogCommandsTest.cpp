/*
 * Sends menu commands through the main frame and checks which document or settings object they
 * reach. Start must succeed before Frame can be used, and Dispatch blocks while a dialog is open,
 * so its script is queued first. Array commands work on the active document, settings commands on
 * the run frame's Settings, and focus decides whether the paste shortcut opens a dialog.
 */
#include "app/dialogs/DialogCommands.h"

#include <gtest/gtest.h>

#include "app/CTrellisoriaView.h"
#include "app/Commands.h"
#include "app/dialogs/ADiag.h"
#include "app/dialogs/AltADiag.h"
#include "app/dialogs/DiagParams.h"
#include "app/dialogs/DoseResponseDiag.h"
#include "core/model/Model.h"
#include "protocols/RunFrame.h"
#include "tests/app/AppFixture.h"
#include "tests/app/dialogs/ModalScript.h"

namespace {
using DialogCommands = AppFixture;

TEST_F(DialogCommands, EditArrayEditsTheActiveDocumentAndMarksOnlyIt) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc* first = Frame().ActiveDocument();
  ASSERT_TRUE(Frame().Dispatch(Cmd::FileNew));
  // A new document becomes the active one, so from here on commands must reach the second and
  // leave the first alone.
  CTrellisoriaDoc* second = Frame().ActiveDocument();
  ASSERT_NE(first, second);
  second->DocModel().A[7] = 3.5;

  WhenModal([](CDialog& dialog) {
    EXPECT_NE(dynamic_cast<ADiag*>(&dialog), nullptr);
    EXPECT_EQ(Text(dialog, ADiag::ValueField(7)), "3.5");
    SetText(dialog, ADiag::ValueField(7), "4.5");
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  ASSERT_TRUE(Frame().Dispatch(Cmd::EditArray));
  EXPECT_EQ(second->DocModel().A[7], 4.5);
  EXPECT_TRUE(second->IsModified());
  EXPECT_EQ(first->DocModel().A[7], 0.0);
  EXPECT_FALSE(first->IsModified());

  WhenModal([](CDialog& dialog) {
    EXPECT_NE(dynamic_cast<AltADiag*>(&dialog), nullptr);
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  // The first edit marked the document; clearing that proves the alternative array command leads
  // to a mark of its own.
  second->SetModifiedFlag(false);
  ASSERT_TRUE(Frame().Dispatch(Cmd::EditAltArray));
  EXPECT_TRUE(second->IsModified());
}

TEST_F(DialogCommands, CtrlVOpensTheParameterArrayOnlyFromTheDiagramPane) {
  ASSERT_TRUE(Start());
  Splitt* window = Frame().ActiveSplitt();
  window->OwnPlotView()->setFocus();
  // With the plot view focused the command is not handled, and no script is queued because no
  // dialog may open.
  EXPECT_FALSE(Frame().Dispatch(Cmd::ToggleView));

  window->DiagramPane()->setFocus();
  bool opened = false;
  WhenModal([&opened](CDialog& dialog) {
    // The flag is checked after Dispatch, so the test fails if the dialog is of another type.
    opened = dynamic_cast<ADiag*>(&dialog) != nullptr;
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  ASSERT_TRUE(Frame().Dispatch(Cmd::ToggleView));
  EXPECT_TRUE(opened);
  EXPECT_TRUE(window->Document().IsModified());
}

TEST_F(DialogCommands, SettingsCommandsStoreIntoTheProgramsSettings) {
  ASSERT_TRUE(Start());
  Params& settings = Frame().Runs().Settings;
  WhenModal([](CDialog& dialog) {
    EXPECT_NE(dynamic_cast<DiagParams*>(&dialog), nullptr);
    // The two times are typed in the wrong order on purpose; OK stores the smaller as TSwitchToAlt
    // and the larger as TSwitchBack.
    SetText(dialog, DiagParams::TSwitchToAltField, "20");
    SetText(dialog, DiagParams::TSwitchBackField, "10");
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  ASSERT_TRUE(Frame().Dispatch(Cmd::EditParams));
  EXPECT_EQ(settings.TSwitchToAlt, 10.0);
  EXPECT_EQ(settings.TSwitchBack, 20.0);

  WhenModal([](CDialog& dialog) {
    EXPECT_NE(dynamic_cast<DoseResponseDiag*>(&dialog), nullptr);
    // Out-of-range numbers are pulled to the nearest limit instead of refused: 70 becomes 63 and 0
    // becomes 1.
    SetText(dialog, DoseResponseDiag::DoseConcParamField, "70");
    SetText(dialog, DoseResponseDiag::NcField, "0");
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  ASSERT_TRUE(Frame().Dispatch(Cmd::DoseResponseParams));
  EXPECT_EQ(settings.DoseConcParam, 63);
  EXPECT_EQ(settings.nc, 1);
  // The settings belong to the program, so changing them leaves the document unmarked.
  EXPECT_FALSE(Frame().ActiveDocument()->IsModified());
}

TEST_F(DialogCommands, CopyCommandsOfTheEditMenuMarkTheDocument) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc* doc = Frame().ActiveDocument();
  doc->DocModel().A[5] = 9.0;
  ASSERT_TRUE(Frame().Dispatch(Cmd::CopyArrayToAltArray));
  // Main parameter 5 lands at 64 + 5 = 69.
  EXPECT_EQ(doc->DocModel().A[69], 9.0);
  EXPECT_TRUE(doc->IsModified());
}
}  // namespace
