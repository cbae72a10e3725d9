/*
 * Checks the command table against the three ways a user reaches it: accelerators, menus and the
 * toolbar. Most tests either call Frame().Dispatch with a command id or read the QAction and
 * QShortcut objects the bars have built, and then look at the view, the menus or the host's
 * recorded dialogs and boxes. The ids tie these together: each shortcut carries its id in a
 * property, and menu actions carry theirs as data. Start() opens one empty document, and several
 * expected counts rest on that.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <algorithm>
#include <map>
#include <set>

#include "app/CTrellisoriaView.h"
#include "app/CommandBars.h"
#include "app/Commands.h"
#include "platform/qt/QtDC.h"
#include "runs/PlotView.h"
#include "tests/app/AppFixture.h"

namespace {
using CommandMap = AppFixture;

// The accelerator table: key and command.
const std::vector<std::pair<std::string, int>> kAccelerators = {
    {"Ctrl+Ins", 57634},  {"Shift+Del", 57635}, {"Ctrl+X", 57635},  {"Ctrl+R", 32825},   {"Ctrl+A", 32804},
    {"Ctrl+I", 32828},    {"Ctrl+E", 32801},    {"Shift+Ins", 57637}, {"F9", 32939},     {"Alt+Backspace", 57643},
    {"Ctrl+Z", 57643},    {"Ctrl+L", 32803},    {"Ctrl+O", 57601},  {"Ctrl+S", 57604},   {"Ctrl+P", 32802},
    {"Ctrl+U", 32808},    {"Ctrl+C", 32810},    {"Ctrl+D", 32806},  {"Ctrl+T", 32807},   {"Ctrl+N", 32809},
    {"Ctrl+M", 32880},    {"F6", 57680},        {"Shift+F6", 57681}, {"Ctrl+F", 32824},  {"Ctrl+K", 32873},
    {"Ctrl+V", 32771},    {"Ctrl+W", 32845},    {"Ctrl+F9", 32940}};

TEST_F(CommandMap, EveryAcceleratorReachesItsCommandAndOnlyTheFrameworkEditKeysAndCtrlIAreInert) {
  ASSERT_TRUE(Start());
  std::map<std::string, int> built;
  // Portable text spells a key the same way on every platform, so it can be looked up by the
  // spelling used in the table.
  for (QShortcut* shortcut : Frame().Bars().Shortcuts())
    built[shortcut->key().toString(QKeySequence::PortableText).toStdString()] = shortcut->property("commandId").toInt();
  // Equal sizes, together with the lookup of each table key below, mean that no shortcut exists
  // beyond the table.
  ASSERT_EQ(built.size(), kAccelerators.size());

  // Five ids cover seven keys: 57635 has Shift+Del and Ctrl+X, 57643 has Alt+Backspace and Ctrl+Z,
  // and the other three have one key each.
  const std::set<int> inert = {32828, 57634, 57635, 57637, 57643};
  for (const auto& [key, id] : kAccelerators) {
    ASSERT_EQ(built.count(key), 1u) << key;
    EXPECT_EQ(built[key], id) << key;
    const Command* command = FindCommand(id);
    ASSERT_NE(command, nullptr) << key;
    if (inert.count(id) != 0) {
      EXPECT_EQ(command->serve, CommandServe::Unserved) << key;
      EXPECT_FALSE(Frame().Dispatch(id)) << key;
    } else {
      EXPECT_NE(command->serve, CommandServe::Unserved) << key;
      // A handler is present exactly when the command is Served; any other state that passes the
      // line above must come without one.
      EXPECT_EQ(command->handler != nullptr, command->serve == CommandServe::Served) << key;
    }
  }
  EXPECT_EQ(FindCommand(Cmd::NoEffect)->menu, "");
}

TEST_F(CommandMap, APressedAcceleratorGivesItsCommand) {
  ASSERT_TRUE(Start());
  // Qt fires window shortcuts only in the active window, so the frame is made active before keys
  // are sent to the view.
  QApplication::setActiveWindow(&Frame());
  CTrellisoriaView* view = Frame().GetPlotView();
  view->setFocus();
  QTest::keyClick(view, Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(host->fileDialogs.size(), 1u);
  EXPECT_EQ(host->fileDialogs[0].filter, "Models (*.mod)|*.mod|All Files (*.*)|*.*||");
  // Ctrl+W is Write Timecourse to TixFile, which refuses the empty model, and does not close the window.
  QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(OpenDocuments().size(), 1u);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Model not ready"});
}

TEST_F(CommandMap, NoCommandIsPendingAndTheUnservedOnesAreDisabledAndDoNothing) {
  ASSERT_TRUE(Start());
  for (const Command& command : Commands()) {
    EXPECT_NE(command.serve, CommandServe::Pending) << command.id;
    // The check for Pending covers the whole table; the checks below apply to the unserved
    // commands alone.
    if (command.serve != CommandServe::Unserved) continue;
    EXPECT_FALSE(Frame().IsCommandEnabled(command.id)) << command.id;
    EXPECT_FALSE(Frame().Dispatch(command.id)) << command.id;
    for (QAction* action : Frame().Bars().Actions(command.id)) EXPECT_FALSE(action->isEnabled()) << command.id;
  }
  // Dispatching an unserved command must also be silent, so the whole loop may not raise a message
  // box.
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(CommandMap, ToolBarHoldsItsNineteenButtonsInOrder) {
  ASSERT_TRUE(Start());
  QToolBar* bar = Frame().findChild<QToolBar*>("ToolBar");
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> order;
  // Separators become "|" so that one comparison covers both the order of the buttons and their
  // grouping.
  for (QAction* action : bar->actions()) order.push_back(action->isSeparator() ? "|" : action->toolTip().toStdString());
  EXPECT_EQ(order, (std::vector<std::string>{"New", "Open", "Save", "|", "About", "Cut", "Copy", "Paste", "|",
                                             "Timecourse", "Steady state", "|", "Simulate", "Clear screen",
                                             "Dwelltime histogram", "Vary Time Course", "Vary Steady State",
                                             "Edit Array", "Edit params", "Edit Show Rates", "Load Params",
                                             " Save Params As"}));
  // A command can have several actions, for instance one in a menu and one on the toolbar; the
  // last one is taken here. The trailing space is part of the expected text, as is the leading one
  // in " Save Params As" above.
  EXPECT_EQ(Frame().Bars().Actions(Cmd::SaveParams).back()->statusTip().toStdString(), "Save Params ");
  EXPECT_EQ(bar->iconSize(), QSize(16, 15));
  for (QAction* action : bar->actions()) {
    if (action->isSeparator()) continue;
    EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
  }
}

std::vector<std::string> MenuTitles(CMainFrame& frame) {
  std::vector<std::string> titles;
  for (QAction* action : frame.menuBar()->actions()) titles.push_back(action->text().toStdString());
  return titles;
}

// Gathers the ids of a menu depth first. An action that opens a submenu is followed but not
// recorded itself, and actions without data, such as separators, are skipped.
void CollectIds(QMenu* menu, std::vector<int>& ids) {
  for (QAction* action : menu->actions()) {
    if (action->menu() != nullptr) CollectIds(action->menu(), ids);
    else if (action->data().isValid()) ids.push_back(action->data().toInt());
  }
}

TEST_F(CommandMap, TheMenuWithoutDocumentsGivesWayToTheDocumentMenu) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Frame().Bars().DocumentMenuShown());
  EXPECT_EQ(MenuTitles(Frame()).size(), DocumentMenuTitles().size());
  std::vector<int> ids;
  for (QMenu* menu : Frame().Bars().Menus()) CollectIds(menu, ids);
  std::set<int> distinct(ids.begin(), ids.end());
  // A set drops repeats, so equal sizes mean that no command appears twice in the menus.
  EXPECT_EQ(distinct.size(), ids.size());
  for (int id : {57607, 57608, 57609}) EXPECT_EQ(distinct.count(id), 0u);

  // The only document is unmodified, so it closes without a question and the frame falls back to
  // its short menu.
  Frame().Dispatch(Cmd::FileClose);
  EXPECT_FALSE(Frame().Bars().DocumentMenuShown());
  EXPECT_EQ(MenuTitles(Frame()), (std::vector<std::string>{"&File", "&View", "&Help"}));
  QMenu* file = Frame().Bars().Menus().front();
  std::vector<std::string> items;
  // Hidden actions stay in the menu's list, so they are filtered out to compare only what the user
  // sees.
  for (QAction* action : file->actions())
    if (action->isVisible()) items.push_back(action->isSeparator() ? "|" : action->text().toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"&New\tCtrl+N", "&Open...\tCtrl+O", "|", "P&rint Setup...", "|",
                                             "Recent File", "|", "E&xit"}));
  // Ctrl+N stays the key of Variance, which needs a document.
  EXPECT_FALSE(Frame().Dispatch(Cmd::Variance));
  EXPECT_TRUE(Frame().Dispatch(Cmd::FileNew));
  EXPECT_TRUE(Frame().Bars().DocumentMenuShown());
}

TEST_F(CommandMap, ASecondWindowActsOnTheViewsOfTheDocumentsFirstWindow) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc* doc = Frame().ActiveDocument();
  ASSERT_TRUE(Frame().Dispatch(Cmd::NewWindow));
  // The windows come in the order they were opened: index 0 is the first, index 1 the new one,
  // which is now active.
  std::vector<Splitt*> windows = Documents().Windows(*doc);
  ASSERT_EQ(windows.size(), 2u);
  ASSERT_EQ(Frame().ActiveSplitt(), windows[1]);
  CTrellisoriaView* first = windows[0]->OwnPlotView();
  CTrellisoriaView* second = windows[1]->OwnPlotView();
  // Both views start at trace 4, so a reset to 0 shows which of them the command reached.
  first->Plot().CurrentTrace = 4;
  second->Plot().CurrentTrace = 4;
  // Both images are painted black first. A white centre pixel afterwards then proves a clear, and
  // a black one proves that the view was left alone. Each GetDC is paired with a ReleaseDC.
  for (CTrellisoriaView* view : {first, second}) {
    CDC* dc = view->GetDC();
    RECT all = view->ClientRect();
    CBrush black;
    black.CreateSolidBrush(RGB(0, 0, 0));
    dc->FillRect(all, &black);
    view->ReleaseDC(dc);
  }

  ASSERT_TRUE(Frame().Dispatch(Cmd::General));
  EXPECT_EQ(first->Plot().CurrentTrace, 0);
  EXPECT_EQ(second->Plot().CurrentTrace, 4);

  ASSERT_TRUE(Frame().Dispatch(Cmd::Clear));
  const QImage& cleared = first->Image();
  EXPECT_EQ(cleared.pixelColor(cleared.width() / 2, cleared.height() / 2), QColor(Qt::white));
  const QImage& kept = second->Image();
  EXPECT_EQ(kept.pixelColor(kept.width() / 2, kept.height() / 2), QColor(Qt::black));
}

TEST_F(CommandMap, TheViewMenuListsTwentyThreeTracesAtMostAndChecksTheShownOne) {
  ASSERT_TRUE(Start());
  // 25 traces are more than the menu shows. The expected 26 items are the toolbar entry, General,
  // 23 traces and the status bar entry.
  app->Traces.SetSize(25, true);
  // Cmd::General + n selects trace n, so this shows trace 10, and General itself gives 0.
  ASSERT_TRUE(Frame().Dispatch(Cmd::General + 10));
  EXPECT_EQ(Frame().GetPlotView()->Plot().CurrentTrace, 10);

  QMenu* view = Frame().Bars().Menus()[2];
  std::vector<std::string> items;
  std::vector<int> checked;
  for (QAction* action : view->actions()) {
    if (action->isSeparator()) continue;
    items.push_back(action->text().toStdString());
    if (action->isChecked()) checked.push_back(action->data().toInt());
  }
  ASSERT_EQ(items.size(), 26u);
  EXPECT_EQ(items.front(), "&Toolbar");
  EXPECT_EQ(items[1], "General");
  EXPECT_EQ(items[2], "Trace 1");
  EXPECT_EQ(items[24], "Trace 23");
  EXPECT_EQ(items.back(), "&Status Bar");
  EXPECT_EQ(checked, (std::vector<int>{Cmd::ViewToolBar, Cmd::General + 10, Cmd::ViewStatusBar}));

  ASSERT_TRUE(Frame().Dispatch(Cmd::General));
  EXPECT_EQ(Frame().GetPlotView()->Plot().CurrentTrace, 0);
  EXPECT_TRUE(Frame().Bars().Actions(Cmd::General).front()->isChecked());
}

TEST_F(CommandMap, NextPaneMovesTheFocusBetweenPlotAndDiagram) {
  ASSERT_TRUE(Start());
  Splitt* window = Frame().ActiveSplitt();
  window->OwnPlotView()->setFocus();
  // With just two panes, next and previous both lead to the other one, so the pair of commands
  // ends where it began.
  ASSERT_TRUE(Frame().Dispatch(Cmd::NextPane));
  EXPECT_EQ(Frame().focusWidget(), window->DiagramPane());
  ASSERT_TRUE(Frame().Dispatch(Cmd::PreviousPane));
  EXPECT_EQ(Frame().focusWidget(), window->OwnPlotView());
}
}  // namespace
