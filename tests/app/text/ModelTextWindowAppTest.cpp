/*
 * Exercises the model text window and the variable and function commands through the running
 * application: its frame, menus, buttons, keys and dialogs. The fixture starts the application on
 * an example file, and the tests send commands through Frame().Dispatch or send real Qt events.
 * Modal dialogs and popups block the call that opens them, so their input is queued on a zero
 * timer beforehand. Results are read from the document's model, the widgets and the requests
 * recorded by the scripted services.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/diagram/EditStates.h"
#include "app/text/DiagShowVariable.h"
#include "app/text/ModelTextFormat.h"
#include "app/text/MyEditCtrl.h"
#include "core/model/Model.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"

namespace {

// The accessors look up the active window on each call, so their result can change when another
// subwindow is activated. A test that needs one particular pane keeps a reference to it.
class ModelTextWindow : public AppFixture {
 protected:
  // Starts with the example model file and returns the path it was opened from.
  std::string StartWith(const std::string& file) {
    const std::string path = ExamplesFolder() + "/" + file;
    // A failed start is recorded without ending the test, because a helper that returns a value
    // cannot use ASSERT.
    EXPECT_TRUE(Start({path}));
    return path;
  }
  EditStates& Pane() { return *Frame().ActiveSplitt()->GetStatesView(); }
  MyEditCtrl& TextWindow() { return *Pane().pTextEdit; }
  // Builds the expected text straight from the model, independently of what the text window holds.
  std::string ModelText() {
    int count = 0;
    std::unique_ptr<std::string[]> lines = Frame().ActiveDocument()->DocModel().MakeStringList(&count);
    return JoinModelText(lines.get(), count);
  }
};

// Runs script on the modal dialog once its loop has started.
void WhenModal(std::function<void(QWidget&)> script) {
  // The timer fires inside the dialog's own event loop, so WhenModal must be called before the
  // command that opens the dialog. The script is captured by copy because WhenModal has returned
  // by then. A failed ASSERT leaves just the lambda.
  QTimer::singleShot(0, [script] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    script(*dialog);
  });
}

}  // namespace

TEST_F(ModelTextWindow, TheCommandsOfTheModelTextAndOfTheVariablesAndFunctionsAreServed) {
  StartWith("two-state-channel.mod");
  for (int id : {32876, 32842, 32843, 32844, 32854, 32855, 32875, 32867, 32868, 32869, 32874, 32881, 32889, 32890,
                 32891, 32897, 32898}) {
    // The command table has to mark the id as served, and the running frame has to enable it;
    // either check can fail without the other.
    EXPECT_EQ(FindCommand(id)->serve, CommandServe::Served) << id;
    EXPECT_TRUE(Frame().IsCommandEnabled(id)) << id;
  }
}

TEST_F(ModelTextWindow, TheModelMenuOpensParsesAndClosesTheFirstWindowsTextWindow) {
  StartWith("five-state-receptor.mod");
  CTrellisoriaDoc& doc = *Frame().ActiveDocument();
  // Taken before the second window opens, so that it keeps naming the first window's pane
  // whichever window is active later.
  EditStates& first = Pane();
  ASSERT_NE(first.pTextEdit, nullptr);
  EXPECT_FALSE(first.pTextEdit->IsVisible());
  Splitt* second = Documents().NewWindow(doc);
  ASSERT_NE(second, nullptr);

  // The command goes through the frame while two windows show the document, yet the text opens in
  // the first one.
  ASSERT_TRUE(Frame().Dispatch(Cmd::EditModelText));
  ASSERT_TRUE(first.pTextEdit->IsVisible());
  EXPECT_FALSE(second->OwnStatesView()->pTextEdit->IsVisible());
  EXPECT_TRUE(first.pUseCurrentBox->isHidden());
  EXPECT_TRUE(first.pChannelCurrentBox->isHidden());
  EXPECT_EQ(first.pTextEdit->geometry(), first.rect());
  std::string shown;
  for (int k = 0; k < first.pTextEdit->GetLineCount(); ++k) shown += first.pTextEdit->GetLine(k) + "\r\n";
  // The text ends with a line break, which gives the window one more, empty line. The loop adds a
  // break after that line too, hence the extra one here.
  EXPECT_EQ(shown, ModelText() + "\r\n");

  ASSERT_TRUE(Frame().Dispatch(Cmd::ParseModelText));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Successfully parsed and copied into model"});
  // Parsing text that was not edited leaves the document unmodified, and the window stays open
  // until it is closed.
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(first.pTextEdit->IsVisible());

  ASSERT_TRUE(Frame().Dispatch(Cmd::CloseModelText));
  EXPECT_FALSE(first.pTextEdit->IsVisible());
  EXPECT_FALSE(first.pUseCurrentBox->isHidden());
  EXPECT_FALSE(first.pChannelCurrentBox->isHidden());
}

TEST_F(ModelTextWindow, ClosingTheTextWindowKeepsItsDocumentActive) {
  StartWith("two-state-channel.mod");
  ASSERT_NE(Documents().NewDocument(), nullptr);
  ASSERT_NE(Documents().OpenDocumentFile(ExamplesFolder() + "/five-state-receptor.mod"), nullptr);
  // Qt gives a widget the keyboard focus only in an active window, and the focus checks in the
  // loop depend on that.
  QApplication::setActiveWindow(&Frame());
  const QList<QMdiSubWindow*> windows = Frame().MdiArea().subWindowList();
  ASSERT_EQ(windows.size(), 3);
  for (QMdiSubWindow* window : windows) {
    Frame().MdiArea().setActiveSubWindow(window);
    // Remembered before the text window opens, to be compared once it has closed.
    CTrellisoriaDoc* doc = Frame().ActiveDocument();
    ASSERT_TRUE(Frame().Dispatch(Cmd::EditModelText));
    // The focus matters here: hiding a focused widget makes Qt move the focus on, and that must
    // not end in another document's subwindow.
    ASSERT_TRUE(TextWindow().hasFocus());
    ASSERT_TRUE(Frame().Dispatch(Cmd::ParseModelText));
    ASSERT_TRUE(Frame().Dispatch(Cmd::CloseModelText));
    EXPECT_FALSE(TextWindow().IsVisible());
    // A menu takes the activation and gives it back, as Model > Close does.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&Frame());
    // Reactivating the frame restores the focus, which would expose a switch to another document
    // that was not visible right after closing.
    EXPECT_EQ(Frame().ActiveDocument(), doc) << doc->PathName();
    EXPECT_EQ(Frame().MdiArea().activeSubWindow(), window);
  }
}

TEST_F(ModelTextWindow, PlainKeysReachTheVariableCommandsOnlyWhileTheTextWindowIsHidden) {
  StartWith("two-state-channel.mod");
  QApplication::setActiveWindow(&Frame());
  Pane().setFocus();
  host->promptAnswers = {"A[0]*2"};
  // Key A runs the add command. The variable it creates is needed further down, since editing asks
  // nothing while the list is empty.
  QTest::keyClick(&Pane(), Qt::Key_A);
  ASSERT_EQ(host->prompts.size(), 1u);
  EXPECT_EQ(host->prompts[0].prompt, "new variable w[0]");
  EXPECT_EQ(Frame().ActiveDocument()->DocModel().GetNVariables(), 1);
  EXPECT_TRUE(Frame().ActiveDocument()->IsModified());

  ASSERT_TRUE(Frame().Dispatch(Cmd::EditModelText));
  ASSERT_TRUE(TextWindow().hasFocus());
  QTest::keyClick(&TextWindow(), Qt::Key_E);
  // The count is still the 1 from key A: E was typed into the text and did not start the edit
  // command.
  EXPECT_EQ(host->prompts.size(), 1u);
  EXPECT_NE(TextWindow().toPlainText().indexOf('e'), -1);

  ASSERT_TRUE(Frame().Dispatch(Cmd::CloseModelText));
  Pane().setFocus();
  // Cancels the edit, so reaching the index prompt is enough to show that the key works again.
  host->promptAnswers = {std::nullopt};
  QTest::keyClick(&Pane(), Qt::Key_E);
  ASSERT_EQ(host->prompts.size(), 2u);
  EXPECT_EQ(host->prompts[1].prompt, "variable to edit");
}

TEST_F(ModelTextWindow, WriteEquationsProposesTheTxtNameAndWritesTheModelText) {
  const std::string path = StartWith("five-state-receptor.mod");
  // Replies for three runs: a cancelled dialog, a writable path, and a path whose folder does not
  // exist.
  host->saveAnswers = {std::nullopt, Scratch("receptor.txt"), Scratch("missing/receptor.txt")};
  ASSERT_TRUE(Frame().Dispatch(Cmd::WriteEquations));
  ASSERT_EQ(host->fileDialogs.size(), 1u);
  // The last three characters are replaced, so five-state-receptor.mod is proposed as
  // five-state-receptor.txt in the same folder.
  EXPECT_EQ(host->fileDialogs[0].initialName, path.substr(0, path.size() - 3) + "txt");
  EXPECT_EQ(host->fileDialogs[0].filter, "");

  ASSERT_TRUE(Frame().Dispatch(Cmd::WriteEquations));
  EXPECT_EQ(ReadBytes(Scratch("receptor.txt")), ModelText());
  EXPECT_TRUE(host->boxes.empty());

  ASSERT_TRUE(Frame().Dispatch(Cmd::WriteEquations));
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Could not write the equations file " + Scratch("missing/receptor.txt") + ".");
  EXPECT_EQ(host->boxes[0].caption, "Alert");
  // The failed write must not create the folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(Scratch("missing")));
}

TEST_F(ModelTextWindow, ShowValueAsksForTheVariableAndTheVoltage) {
  StartWith("two-state-channel.mod");
  // Queued first, because the Dispatch below does not return until the dialog is closed.
  WhenModal([](QWidget& widget) {
    auto* dialog = qobject_cast<DiagShowVariable*>(&widget);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Variable to show");
    std::vector<std::string> labels;
    for (QLabel* label : dialog->findChildren<QLabel*>()) labels.push_back(label->text().toStdString());
    EXPECT_EQ(labels, (std::vector<std::string>{"Index", "Voltage (in mV!)"}));
    auto* index = qobject_cast<QLineEdit*>(dialog->GetDlgItem(DiagShowVariable::IndexField));
    auto* voltage = qobject_cast<QLineEdit*>(dialog->GetDlgItem(DiagShowVariable::VoltageField));
    ASSERT_NE(index, nullptr);
    ASSERT_NE(voltage, nullptr);
    EXPECT_EQ(index->text().toStdString(), "0");
    EXPECT_EQ(voltage->text().toStdString(), "0");
    index->setText("5");
    voltage->setText("-40");
    // Ends the modal loop and lets Dispatch go on to evaluate the entries.
    qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
  });
  ASSERT_TRUE(Frame().Dispatch(Cmd::ShowValue));
  // The example has no variables, so index 5 is out of range. The index and the voltage are
  // remembered all the same.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error"});
  EXPECT_EQ(Pane().TextCommands().LastVariable, 5);
  EXPECT_EQ(Pane().TextCommands().ShowValueVoltage, -40.0);
}

TEST_F(ModelTextWindow, TheVariablesAndFunctionsButtonsAndTheEmptySpaceMenuReachTheCommands) {
  StartWith("two-state-channel.mod");
  EditStates& pane = Pane();
  std::vector<bool> enabled;
  for (QAction* action : pane.pVariablesButton->menu()->actions()) enabled.push_back(action->isEnabled());
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, false, true, false}));
  enabled.clear();
  for (QAction* action : pane.pFunctionsButton->menu()->actions())
    if (!action->isSeparator()) enabled.push_back(action->isEnabled());
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, true}));

  host->promptAnswers = {"x+1"};
  // This index counts separators, unlike the list of enabled flags above. The action asks for a
  // text and adds "x+1" as the first function.
  pane.pFunctionsButton->menu()->actions()[2]->trigger();
  EXPECT_EQ(Frame().ActiveDocument()->DocModel().GetNFunctions(), 1);

  // Right click on empty space, then the second item, "Edit model in text window".
  QTimer::singleShot(0, [] {
    // Runs inside the popup's own loop. The first Down selects the first item and the second Down
    // the one wanted; Return then triggers it and closes the menu.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
  });
  // Five pixels in from the lower left corner, a place taken to be free of states. The unchanged
  // state count below shows that the click did not alter the model.
  QTest::mouseClick(&pane, Qt::RightButton, {}, QPoint(5, pane.height() - 5));
  EXPECT_TRUE(pane.pTextEdit->IsVisible());
  EXPECT_EQ(Frame().ActiveDocument()->DocModel().GetNStates(), 2);
}
