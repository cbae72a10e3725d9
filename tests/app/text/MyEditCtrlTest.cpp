/*
 * Tests the text window, MyEditCtrl, together with the ModelTextCommands that open, parse and
 * close it. Opening fills the window from the model, and parsing copies its lines back only if the
 * whole text is accepted; otherwise the offending line is marked. Closing throws the text away.
 * The fixture places the window in a plain widget and hands it to a fake pane, which records
 * invalidations and whether the pane's boxes are shown.
 */
#include "app/text/MyEditCtrl.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTextBlock>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/text/ModelTextCommands.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/app/text/FakeModelTextPane.h"
#include "tests/app/text/ModelTextTestModels.h"

namespace {

// The model text of a two-state model with one variable, whose line 6
// names the second state with the wrong index.
const std::vector<std::string> kBadStateIndex = {
    "TRANSPORTER-GATING CURRENT FUNCTION:",
    "FUNCTIONS:",
    "VARIABLES:",
    "w[0]=2*V",
    "STATES:",
    "#0;C; i=0; sigma =0; initprob =1; x = 0.2; y = 0.5",
    "#5;O; i=1; sigma =0; initprob =0; x = 0.8; y = 0.5",
    "RATES:",
    "FROM 0 TO 1:A[0]",
    "FROM 1 TO 0:A[1]",
};

// The last line gets a break too, so a window filled with this text shows one extra empty line at
// the end.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class TextWindowTest : public ::testing::Test {
 protected:
  // The parent is shown because a Qt child is visible only while its parent is. The window itself
  // starts hidden, and the fake pane must know it before a command can open it.
  TextWindowTest() {
    paneWidget.resize(600, 400);
    paneWidget.show();
    edit = new MyEditCtrl(&paneWidget, commands);
    edit->hide();
    pane.textWindow = edit;
  }
  std::vector<std::string> ModelText() {
    int count = 0;
    std::unique_ptr<std::string[]> lines = model->MakeStringList(&count);
    return std::vector<std::string>(lines.get(), lines.get() + count);
  }
  std::vector<std::string> WindowLines() {
    std::vector<std::string> lines;
    for (int k = 0; k < edit->GetLineCount(); ++k) lines.push_back(edit->GetLine(k));
    return lines;
  }

  ScopedScriptedServices host;
  std::unique_ptr<Model> model = MakeTwoStateModel({"3"});
  FakeModelTextPane pane;
  ModelTextCommands commands{pane, *model};
  // Declared after commands and so destroyed before them, which deletes the edit window while the
  // commands it was given still exist.
  QWidget paneWidget;
  // A Qt child of paneWidget.
  MyEditCtrl* edit = nullptr;
};

}  // namespace

TEST_F(TextWindowTest, TheWindowStartsHiddenInsideThePaneWithItsPopupMenu) {
  EXPECT_EQ(edit->objectName(), "9999");
  EXPECT_TRUE(edit->isHidden());
  EXPECT_FALSE(edit->IsVisible());
  // Both QRect corners are inclusive, so the window measures 531 by 331 pixels inside the 600 by
  // 400 pane.
  EXPECT_EQ(edit->geometry(), QRect(QPoint(50, 50), QPoint(580, 380)));
  QMenu menu;
  MyEditCtrl::FillPopupMenu(menu);
  std::vector<std::string> items;
  for (QAction* action : menu.actions()) items.push_back(action->text().toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"Copy", "Paste", "Select All", "Delete all text", "Delete", "Cut", "Undo",
                                             "Parse", "Close AND DISCARD"}));
}

TEST_F(TextWindowTest, OpenShowsTheModelTextOverThePaneAndCloseDiscardsWhatWasTyped) {
  commands.OpenTextWindow();
  ASSERT_TRUE(edit->IsVisible());
  EXPECT_EQ(edit->geometry(), paneWidget.rect());
  EXPECT_FALSE(pane.boxesShown);
  std::vector<std::string> expected = ModelText();
  expected.push_back("");
  EXPECT_EQ(WindowLines(), expected);

  edit->appendPlainText("typed");
  // Opening a window that is already open does not reload it, so the typed line survives.
  commands.OpenTextWindow();
  EXPECT_EQ(edit->GetLine(edit->GetLineCount() - 1), "typed");

  // No command runs here; the open window follows the size of its pane by itself.
  paneWidget.resize(500, 300);
  EXPECT_EQ(edit->geometry(), paneWidget.rect());

  commands.CloseTextWindow();
  EXPECT_FALSE(edit->IsVisible());
  EXPECT_TRUE(pane.boxesShown);
  commands.OpenTextWindow();
  EXPECT_EQ(WindowLines(), expected);
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(TextWindowTest, AParseErrorAtIndexSixMarksTheSeventhLineAndUndoTakesTheMarkAway) {
  const std::vector<std::string> before = ModelText();
  commands.OpenTextWindow();
  // Entry 6 of the text says #5 where the second state must be #1, so parsing stops there.
  edit->SetText(Joined(kBadStateIndex));
  commands.ParseText();

  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Bad state index. Expected: 1");
  EXPECT_EQ(host->boxes[0].caption, "Parse result");
  EXPECT_TRUE(host->boxes[0].hasOwner);
  EXPECT_EQ(edit->GetLine(6), ">>>>>>>>>" + kBadStateIndex[6]);
  EXPECT_EQ(edit->GetLine(5), kBadStateIndex[5]);
  EXPECT_EQ(edit->textCursor().selectedText().toStdString(), ">>>>>>>>>");
  // Block numbers count from 0 like the error index, so block 6 is the seventh line and the mark
  // begins at its first character.
  EXPECT_EQ(edit->textCursor().selectionStart(), edit->document()->findBlockByNumber(6).position());
  EXPECT_TRUE(edit->IsVisible());
  EXPECT_FALSE(pane.boxesShown);
  // The lines before the error were valid, but nothing of them has reached the model.
  EXPECT_EQ(ModelText(), before);
  EXPECT_EQ(pane.invalidations, 0);
  EXPECT_EQ(host->waitCursorDepth, 0);

  // The mark is a single undo step, so one Undo gives back the exact text, including the empty
  // last line.
  edit->OnPopupCommand(MyEditCtrl::Undo);
  std::vector<std::string> restored = kBadStateIndex;
  restored.push_back("");
  EXPECT_EQ(WindowLines(), restored);
}

TEST_F(TextWindowTest, AnEmptyWindowParsesIntoAnEmptyModel) {
  commands.OpenTextWindow();
  edit->OnPopupCommand(MyEditCtrl::DeleteAllText);
  // An empty window still counts as one empty line, which is what the parser receives.
  ASSERT_EQ(edit->GetLineCount(), 1);
  edit->OnPopupCommand(MyEditCtrl::Parse);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Successfully parsed and copied into model");
  EXPECT_EQ(host->boxes[0].caption, "Parse result");
  EXPECT_TRUE(host->boxes[0].hasOwner);
  EXPECT_EQ(model->GetNStates(), 0);
  EXPECT_EQ(model->GetNVariables(), 0);
  EXPECT_EQ(pane.invalidations, 1);
  // A successful parse invalidates the pane but does not set the pane's modified flag.
  EXPECT_FALSE(pane.modified);
  EXPECT_TRUE(edit->IsVisible());
}

TEST_F(TextWindowTest, ALineOfTwentyThousandCharactersIsReadWhole) {
  std::vector<std::string> lines = kBadStateIndex;
  lines[6] = "#1;O; i=1; sigma =0; initprob =0; x = 0.8; y = 0.5";
  std::string variable = "w[0]=2*V '";
  // The prefix has 10 characters, so 19990 more make the line exactly 20000 long. The part after
  // the apostrophe is kept in the variable's text.
  variable += std::string(20000 - variable.size(), 'c');
  lines[3] = variable;
  commands.OpenTextWindow();
  edit->SetText(Joined(lines));
  commands.ParseText();
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Successfully parsed and copied into model");
  std::string text;
  ASSERT_TRUE(model->GetVariableString(0, text));
  // The stored text lacks the five characters of "w[0]=", leaving 19995.
  EXPECT_EQ(text.size(), 20000u - 5u);
  EXPECT_EQ(text, variable.substr(5));
  EXPECT_EQ(model->GetNStates(), 2);
}

TEST_F(TextWindowTest, ParseAndCloseDoNothingWhileTheWindowIsHidden) {
  // Set to false beforehand, because a close that took effect would turn it to true.
  pane.boxesShown = false;
  edit->SetText("garbage");
  commands.ParseText();
  commands.CloseTextWindow();
  EXPECT_TRUE(host->boxes.empty());
  EXPECT_FALSE(pane.boxesShown);
  EXPECT_EQ(model->GetNStates(), 2);
}

TEST_F(TextWindowTest, PopupEditingIsUndoableAndClosingTheWindowClosesIt) {
  commands.OpenTextWindow();
  const std::vector<std::string> shown = WindowLines();
  edit->OnPopupCommand(MyEditCtrl::SelectAll);
  edit->OnPopupCommand(MyEditCtrl::Delete);
  EXPECT_EQ(WindowLines(), std::vector<std::string>{""});
  // Deleting the selection is one undo step, so a single Undo restores the full text.
  edit->OnPopupCommand(MyEditCtrl::Undo);
  EXPECT_EQ(WindowLines(), shown);

  edit->OnPopupCommand(MyEditCtrl::Close);
  EXPECT_FALSE(edit->IsVisible());
  EXPECT_TRUE(pane.boxesShown);
  commands.OpenTextWindow();
  // Closing through Qt instead of the popup must also bring the pane's boxes back.
  edit->close();
  EXPECT_FALSE(edit->IsVisible());
  EXPECT_TRUE(pane.boxesShown);
}
