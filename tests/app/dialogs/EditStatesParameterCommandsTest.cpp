/*
 * Operates the check boxes and menu buttons of the diagram pane and checks that they act on the
 * document the pane was opened for. Two documents share one RunFrame, so model changes must stay
 * apart while settings are common. Check boxes write to the model at once; menu items open a modal
 * dialog, which a queued script answers.
 */
#include "app/diagram/EditStates.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMenu>
#include <QToolButton>
#include <memory>

#include "app/dialogs/ADiag.h"
#include "app/dialogs/DiagReservoirs.h"
#include "platform/testing/ScriptedServices.h"
#include "protocols/RunFrame.h"
#include "tests/app/dialogs/FakeDocument.h"
#include "tests/app/dialogs/ModalScript.h"

namespace {
class EditStatesParameterCommands : public ::testing::Test {
 protected:
  // The caller owns the pane. As a local of the test it is destroyed before the fixture's
  // documents and run frame, which it was given by reference.
  std::unique_ptr<EditStates> OpenPane(FakeDocument& doc) {
    auto pane = std::make_unique<EditStates>(doc, run);
    pane->resize(640, 400);
    pane->show();
    return pane;
  }
  // The item of a button's menu that carries the command.
  static QAction* Item(QToolButton* button, int command) {
    for (QAction* action : button->menu()->actions())
      if (action->data().toInt() == command) return action;
    // Callers check for null before triggering, since a menu may lack the command.
    return nullptr;
  }

  ScopedScriptedServices host;
  RunFrame run;
  FakeDocument first;
  FakeDocument second;
};

TEST_F(EditStatesParameterCommands, ACheckBoxChangesOnlyTheModelOfItsOwnDocument) {
  auto firstPane = OpenPane(first);
  auto secondPane = OpenPane(second);
  // A new model starts with UseCurrentFunction 0 and UseChannelCurrent 1, so one click on each box
  // turns the first on and the second off.
  firstPane->pUseCurrentBox->click();
  firstPane->pChannelCurrentBox->click();
  EXPECT_EQ(first.DocModel().UseCurrentFunction, 1);
  EXPECT_EQ(first.DocModel().UseChannelCurrent, 0);
  EXPECT_EQ(second.DocModel().UseCurrentFunction, 0);
  EXPECT_EQ(second.DocModel().UseChannelCurrent, 1);
  // Toggling a box changes the model but does not count as a modification of the document.
  EXPECT_FALSE(first.Modified);

  // Clicking in the other order, with both panes open, would expose a box bound to whichever pane
  // was opened or used last.
  secondPane->pUseCurrentBox->click();
  firstPane->pUseCurrentBox->click();
  EXPECT_EQ(second.DocModel().UseCurrentFunction, 1);
  EXPECT_EQ(first.DocModel().UseCurrentFunction, 0);
}

TEST_F(EditStatesParameterCommands, TheButtonMenusOpenTheParameterArrayAndTheReservoirs) {
  auto pane = OpenPane(first);
  // The items are looked up by command number, so their wording and position in the menu do not
  // matter.
  QAction* editParams = Item(pane->pParamsButton, 32771);
  QAction* editReservoirs = Item(pane->pReservoirsButton, 32784);
  ASSERT_NE(editParams, nullptr);
  ASSERT_NE(editReservoirs, nullptr);
  EXPECT_TRUE(editParams->isEnabled());
  EXPECT_TRUE(editReservoirs->isEnabled());

  bool array = false;
  WhenModal([&array](CDialog& dialog) {
    array = dynamic_cast<ADiag*>(&dialog) != nullptr;
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  editParams->trigger();
  EXPECT_TRUE(array);
  EXPECT_TRUE(first.Modified);

  // The array dialog left the mark set, which would hide a missing mark from the reservoirs.
  first.Modified = false;
  WhenModal([](CDialog& dialog) {
    EXPECT_NE(dynamic_cast<DiagReservoirs*>(&dialog), nullptr);
    SetText(dialog, DiagReservoirs::VoltageField, "-20");
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  editReservoirs->trigger();
  // The voltage goes to the shared run settings, though the dialog was opened from one document's
  // pane.
  EXPECT_EQ(run.Settings.VHold, -20.0);
  EXPECT_TRUE(first.Modified);
}
}  // namespace
