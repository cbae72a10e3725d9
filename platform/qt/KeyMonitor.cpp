#include "platform/qt/KeyMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/Keys.h"

KeyMonitor::KeyMonitor() { QCoreApplication::instance()->installEventFilter(this); }

KeyMonitor::~KeyMonitor() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

int KeyMonitor::KeyCode(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  // The function keys count from F1 = 0x70.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return Keys::F10 - 9 + (qtKey - Qt::Key_F1);
  if (qtKey == Qt::Key_Escape) return Keys::Escape;
  if (qtKey == Qt::Key_Space) return Keys::Space;
  return 0;
}

void KeyMonitor::SetSwallowing(bool swallowing) {
  // Filters installed later are asked first; the monitor must see every
  // event before a filter that would start a command from a key.
  if (swallowing) QCoreApplication::instance()->installEventFilter(this);
  swallowing_ = swallowing;
}

bool KeyMonitor::KeyState(int keyCode) {
  bool latched = latched_.erase(keyCode) != 0;
  return latched || held_.count(keyCode) != 0;
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
      // A key taken as a shortcut arrives only as the override.
      int code = KeyCode(static_cast<QKeyEvent*>(event)->key());
      if (code != 0) {
        latched_.insert(code);
        held_.insert(code);
      }
      break;
    }
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (!key->isAutoRepeat()) held_.erase(KeyCode(key->key()));
      break;
    }
    case QEvent::ApplicationDeactivate:
    case QEvent::WindowDeactivate:
      // The release of a key held while the focus moves to a dialog or to
      // another program may never reach this filter.
      held_.clear();
      break;
    default:
      break;
  }
  if (!swallowing_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::Close:
      // Ignored as well as filtered: an accepted close event would still close its window.
      event->ignore();
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}
