#pragma once

#include <QObject>
#include <set>

// An application-wide event filter that remembers key presses: a key counts
// as pressed while it is held down in one of the program's windows and, once
// pressed, until it is queried. A window losing activation ends every hold.
// While swallowing, it also keeps every mouse, keyboard, close, menu and
// shortcut event from its receiver, so that no command can start.
class KeyMonitor : public QObject {
  Q_OBJECT

 public:
  KeyMonitor();
  ~KeyMonitor() override;

  // The code of platform/Keys.h for a Qt key, or 0 when the key has none.
  static int KeyCode(int qtKey);

  // Down now or pressed since the previous query of the key, which clears the latter.
  bool KeyState(int keyCode);
  // While swallowing, the monitor is the first of the application's filters.
  void SetSwallowing(bool swallowing);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::set<int> latched_;
  std::set<int> held_;
  bool swallowing_ = false;
};
