#pragma once

#include <QObject>
#include <map>
#include <vector>

class CMainFrame;
class QAction;
class QMenu;
class QShortcut;
class QToolBar;
struct Command;

// The menus, the accelerators and the tool bar of the main frame, built from
// the command table. Every item, key and button gives its command through
// CMainFrame::Dispatch; before a menu opens and after each command the items
// and buttons take the enabled and checked state of their commands.
class CommandBars : public QObject {
  Q_OBJECT

 public:
  CommandBars(CMainFrame& frame, QToolBar& toolBar);
  ~CommandBars() override;

  // Shows the menu with documents or the one without.
  void ShowMenu(bool documentsOpen);
  bool DocumentMenuShown() const { return documentMenuShown_; }
  // Enabled and checked states of the tool bar and the shown menu.
  void UpdateCommandUI();
  // The trace items of the View menu: one per trace up to the last id, the current one checked.
  void RebuildTraceItems(int currentTrace, int nTraces);

  // The menu items and buttons of a command, in the shown menu and on the tool bar.
  std::vector<QAction*> Actions(int id) const;
  // The top-level menus of the shown menu.
  std::vector<QMenu*> Menus() const;
  const std::vector<QShortcut*>& Shortcuts() const { return shortcuts_; }

 private:
  void BuildToolBar();
  void BuildShortcuts();
  void BuildMenu(bool documentsOpen);
  QMenu* MenuFor(const std::string& path, std::map<std::string, QMenu*>& menus);
  QAction* AddItem(QMenu* menu, const Command& command, const std::string& label);
  void UpdateAction(QAction* action);
  void UpdateMenu(QMenu* menu);
  void RebuildRecentFiles(QMenu* menu);
  void RebuildWindowList(QMenu* menu);

  CMainFrame& frame_;
  QToolBar& toolBar_;
  bool documentMenuShown_ = false;
  bool menuBuilt_ = false;
  // Tool-bar buttons by command id; built once.
  std::map<int, QAction*> buttons_;
  // Items of the shown menu by command id; rebuilt with the menu.
  std::multimap<int, QAction*> items_;
  // Accelerators, built once; each gives its command to the frame.
  std::vector<QShortcut*> shortcuts_;
  // Placeholders of the lists that are filled as their menu opens: the
  // recent files, the windows and the traces. Rebuilt with the menu.
  QAction* recentPlaceholder_ = nullptr;
  QAction* statusBarItem_ = nullptr;
  std::vector<QAction*> recentItems_;
  std::vector<QAction*> windowItems_;
  std::vector<QAction*> traceItems_;
  QMenu* viewMenu_ = nullptr;
  QMenu* windowMenu_ = nullptr;
};
