/*
 * Builds the tool bar, keyboard shortcuts and menus from the command table and keeps them in step
 * with the program. Buttons and shortcuts are made once; the menu bar is built anew when the
 * program changes between having documents and having none. Actions for commands carry their id as
 * data and send it to the frame's Dispatch when triggered, and UpdateAction reads the same id to
 * set the enabled and checked state. Trace, recent file and window entries are made afresh when
 * their menu opens.
 */
#include "app/CommandBars.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QToolBar>
#include <algorithm>

#include "app/CMainFrame.h"
#include "app/Commands.h"
#include "app/DocumentManager.h"
#include "app/ToolBarIcons.h"
#include "platform/qt/Latin1.h"

namespace {
std::vector<std::string> SplitKeys(const std::string& keys) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // F5;Ctrl+R gives F5 and Ctrl+R. An empty string gives no part, and a semicolon at the end adds
  // none.
  while (start < keys.size()) {
    std::size_t end = keys.find(';', start);
    if (end == std::string::npos) end = keys.size();
    parts.push_back(keys.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

void DeleteActions(std::vector<QAction*>& actions) {
  // deleteLater puts the deletion off to the event loop, since the call may come from one of these
  // actions; removing them from the menu takes effect at once, and the actions are still alive for
  // it.
  for (QAction* action : actions) action->deleteLater();
  for (QAction* action : actions)
    if (auto* menu = qobject_cast<QMenu*>(action->parent())) menu->removeAction(action);
  actions.clear();
}
}  // namespace

CommandBars::CommandBars(CMainFrame& frame, QToolBar& toolBar) : QObject(&frame), frame_(frame), toolBar_(toolBar) {
  BuildToolBar();
  BuildShortcuts();
}

CommandBars::~CommandBars() = default;

void CommandBars::ShowMenu(bool documentsOpen) {
  // Without menuBuilt_ the first call could be taken for no change and leave the menu bar empty.
  if (menuBuilt_ && documentsOpen == documentMenuShown_) return;
  BuildMenu(documentsOpen);
}

void CommandBars::BuildToolBar() {
  toolBar_.setIconSize(QSize(16, 15));
  for (int slot = 0; slot < ToolBarButtons; ++slot) {
    auto found = std::find_if(Commands().begin(), Commands().end(),
                              [slot](const Command& command) { return command.toolBarSlot == slot; });
    // A slot that no command claims leaves no button and no separator.
    if (found == Commands().end()) continue;
    if (ToolBarSeparatorBefore(slot)) toolBar_.addSeparator();
    const int id = found->id;
    QAction* button = toolBar_.addAction(ToolBarIcon(slot), FromLatin1(found->toolTip));
    button->setData(id);
    button->setToolTip(FromLatin1(found->toolTip));
    button->setStatusTip(FromLatin1(found->statusText));
    connect(button, &QAction::triggered, this, [this, id] { frame_.Dispatch(id); });
    buttons_[id] = button;
  }
}

void CommandBars::BuildShortcuts() {
  for (const Command& command : Commands()) {
    const int id = command.id;
    for (const std::string& key : SplitKeys(command.keys)) {
      // The shortcuts belong to the frame and not to menu items, so they survive a rebuild of the
      // menu.
      auto* shortcut = new QShortcut(QKeySequence(FromLatin1(key), QKeySequence::PortableText), &frame_);
      shortcut->setContext(Qt::WindowShortcut);
      shortcut->setProperty("commandId", id);
      connect(shortcut, &QShortcut::activated, this, [this, id] { frame_.Dispatch(id); });
      shortcuts_.push_back(shortcut);
    }
  }
}

QMenu* CommandBars::MenuFor(const std::string& path, std::map<std::string, QMenu*>& menus) {
  auto found = menus.find(path);
  if (found != menus.end()) return found->second;
  // For &Edit/Rarely used/More the call recurses to &Edit/Rarely used and then to &Edit. The title
  // before the first slash has to be in menus already, because that is where the recursion ends.
  const std::size_t slash = path.rfind('/');
  QMenu* parent = MenuFor(path.substr(0, slash), menus);
  QMenu* menu = parent->addMenu(FromLatin1(path.substr(slash + 1)));
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
  menus[path] = menu;
  return menu;
}

QAction* CommandBars::AddItem(QMenu* menu, const Command& command, const std::string& label) {
  const int id = command.id;
  QAction* item = menu->addAction(FromLatin1(label));
  item->setData(id);
  item->setStatusTip(FromLatin1(command.statusText));
  if (command.checked != nullptr) item->setCheckable(true);
  connect(item, &QAction::triggered, this, [this, id] { frame_.Dispatch(id); });
  items_.emplace(id, item);
  return item;
}

void CommandBars::BuildMenu(bool documentsOpen) {
  QMenuBar* bar = frame_.menuBar();
  // The menus are found through the bar, so this comes before clear. The deletion is deferred
  // because the rebuild can be started by a command from one of these menus.
  for (QMenu* menu : Menus()) menu->deleteLater();
  bar->clear();
  // These containers point to actions that go with the old menus, so no entry may be kept.
  items_.clear();
  recentItems_.clear();
  windowItems_.clear();
  traceItems_.clear();
  recentPlaceholder_ = statusBarItem_ = nullptr;
  viewMenu_ = windowMenu_ = nullptr;

  std::map<std::string, QMenu*> menus;
  for (const std::string& title : documentsOpen ? DocumentMenuTitles() : NoDocumentMenuTitles()) {
    QMenu* menu = bar->addMenu(FromLatin1(title));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    menus[title] = menu;
  }
  for (const Command& command : Commands()) {
    const bool inMenu = documentsOpen ? !command.menu.empty() : (command.placement & InNoDocumentMenu) != 0;
    if (!inMenu) continue;
    const std::string& path = documentsOpen ? command.menu : command.noDocumentMenu;
    QMenu* menu = MenuFor(path, menus);
    const unsigned separator = documentsOpen ? SeparatorBefore : SeparatorBeforeInNoDocumentMenu;
    if ((command.placement & separator) != 0) menu->addSeparator();
    QAction* item = AddItem(menu, command, documentsOpen ? command.label : command.noDocumentLabel);
    if (command.id == Cmd::FirstRecentFile) recentPlaceholder_ = item;
    if (command.id == Cmd::ViewStatusBar) {
      statusBarItem_ = item;
      viewMenu_ = menu;
    }
  }
  // at throws if the document titles lack this exact text, so the two have to change together.
  if (documentsOpen) windowMenu_ = menus.at("&Window");
  documentMenuShown_ = documentsOpen;
  menuBuilt_ = true;
}

std::vector<QMenu*> CommandBars::Menus() const {
  std::vector<QMenu*> menus;
  for (QAction* action : frame_.menuBar()->actions())
    if (action->menu() != nullptr) menus.push_back(action->menu());
  return menus;
}

std::vector<QAction*> CommandBars::Actions(int id) const {
  std::vector<QAction*> found;
  auto [first, last] = items_.equal_range(id);
  for (auto it = first; it != last; ++it) found.push_back(it->second);
  // For Cmd::FirstRecentFile both the placeholder and the first file's item can be found.
  for (QAction* action : recentItems_)
    if (action->data().toInt() == id) found.push_back(action);
  for (QAction* action : traceItems_)
    if (action->data().toInt() == id) found.push_back(action);
  if (auto button = buttons_.find(id); button != buttons_.end()) found.push_back(button->second);
  return found;
}

void CommandBars::UpdateAction(QAction* action) {
  const int id = action->data().toInt();
  action->setEnabled(frame_.IsCommandEnabled(id));
  const Command* command = FindCommand(id);
  // setChecked sends toggled and not triggered, so setting the mark does not run the command.
  if (command != nullptr && command->checked != nullptr) action->setChecked(command->checked(frame_, id));
}

void CommandBars::UpdateMenu(QMenu* menu) {
  if (menu == viewMenu_) {
    RebuildTraceItems(frame_.CurrentTrace(), frame_.TraceCount());
  }
  if (menu == windowMenu_) RebuildWindowList(menu);
  if (recentPlaceholder_ != nullptr && menu->actions().contains(recentPlaceholder_)) RebuildRecentFiles(menu);
  // The entries rebuilt above are refreshed here as well. Submenus, separators and window entries,
  // which carry no id, are passed over.
  for (QAction* action : menu->actions())
    if (action->menu() == nullptr && !action->isSeparator() && action->data().isValid()) UpdateAction(action);
}

void CommandBars::UpdateCommandUI() {
  for (auto& [id, button] : buttons_) UpdateAction(button);
  for (auto& [id, item] : items_) UpdateAction(item);
  for (QAction* item : traceItems_) UpdateAction(item);
}

void CommandBars::RebuildTraceItems(int currentTrace, int nTraces) {
  if (viewMenu_ == nullptr || statusBarItem_ == nullptr) return;
  DeleteActions(traceItems_);
  for (QAction* item : Actions(Cmd::General)) item->setChecked(currentTrace == 0);
  // The ids run from General + 1 up to LastTrace at most; traces beyond that get no item.
  const int shown = std::min(nTraces, Cmd::LastTrace - Cmd::General);
  for (int k = 1; k <= shown; ++k) {
    const int id = Cmd::General + k;
    auto* item = new QAction(QString("Trace %1").arg(k), viewMenu_);
    item->setData(id);
    item->setCheckable(true);
    item->setChecked(k == currentTrace);
    connect(item, &QAction::triggered, this, [this, id] { frame_.Dispatch(id); });
    // Each item goes in just before the status bar item, so the traces stand in ascending order.
    viewMenu_->insertAction(statusBarItem_, item);
    traceItems_.push_back(item);
  }
}

void CommandBars::RebuildRecentFiles(QMenu* menu) {
  DeleteActions(recentItems_);
  const std::vector<std::string>& files = frame_.Documents().RecentFiles().Files();
  // The placeholder is hidden and not removed, since it marks the place where the files are
  // inserted.
  recentPlaceholder_->setVisible(files.empty());
  for (int k = 0; k < static_cast<int>(files.size()); ++k) {
    const int id = Cmd::FirstRecentFile + k;
    auto* item = new QAction(FromLatin1(frame_.Documents().RecentFiles().MenuText(k)), menu);
    item->setData(id);
    connect(item, &QAction::triggered, this, [this, id] { frame_.Dispatch(id); });
    menu->insertAction(recentPlaceholder_, item);
    recentItems_.push_back(item);
  }
}

void CommandBars::RebuildWindowList(QMenu* menu) {
  DeleteActions(windowItems_);
  QMdiArea& area = frame_.MdiArea();
  const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  windowItems_.push_back(menu->addSeparator());
  // Nine entries at most, so that the mnemonic stays one digit: the third window gets &3.
  for (int k = 0; k < windows.size() && k < 9; ++k) {
    QMdiSubWindow* window = windows[k];
    QAction* item = menu->addAction(QString("&%1 %2").arg(k + 1).arg(window->windowTitle()));
    item->setCheckable(true);
    item->setChecked(window == area.currentSubWindow());
    // The window may be deleted while the menu entry lives on; the QPointer is then null and the
    // click does nothing.
    QPointer<QMdiSubWindow> target(window);
    connect(item, &QAction::triggered, &area, [&area, target] {
      if (target != nullptr) area.setActiveSubWindow(target);
    });
    windowItems_.push_back(item);
  }
}
