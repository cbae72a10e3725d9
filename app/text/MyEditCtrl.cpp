/*
 * Implements the text window as a Qt plain-text editor, in which one text block is one line. The
 * commands fill it, show it over the pane and read it back line by line. Popup items that edit act
 * on the editor directly, while Parse, Close and the window's close event go back to the commands.
 * An event filter on the parent keeps the shown window as large as the pane.
 */
#include "app/text/MyEditCtrl.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <cassert>

#include "app/text/ModelTextCommands.h"
#include "platform/qt/Latin1.h"

namespace {

struct PopupEntry {
  MyEditCtrl::PopupItem item;
  const char* text;
};

constexpr PopupEntry popupMenu[] = {
    {MyEditCtrl::Copy, "Copy"},
    {MyEditCtrl::Paste, "Paste"},
    {MyEditCtrl::SelectAll, "Select All"},
    {MyEditCtrl::DeleteAllText, "Delete all text"},
    {MyEditCtrl::Delete, "Delete"},
    {MyEditCtrl::Cut, "Cut"},
    {MyEditCtrl::Undo, "Undo"},
    {MyEditCtrl::Parse, "Parse"},
    {MyEditCtrl::Close, "Close AND DISCARD"},
};

}  // namespace

MyEditCtrl::MyEditCtrl(QWidget* parent, ModelTextCommands& commands) : QPlainTextEdit(parent), commands_(commands) {
  assert(parent != nullptr);
  setObjectName(QString::number(ControlId));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  const QRect client = parent->rect();
  setGeometry(QRect(QPoint(50, 50), QPoint(client.width() - 20, client.height() - 20)));
  parent->installEventFilter(this);
}

// Tells whether this window itself was hidden. Qt's isVisible() would also be false while a parent
// is hidden, though the text is still open.
bool MyEditCtrl::IsVisible() const { return !isHidden(); }

// Each CR LF becomes one line break. "a\r\nb\r\n" gives three lines, the last one empty, and
// GetLineCount counts that one too.
void MyEditCtrl::SetText(const std::string& text) {
  QString lines = FromLatin1(text);
  lines.replace("\r\n", "\n");
  setPlainText(lines);
}

int MyEditCtrl::GetLineCount() const { return document()->blockCount(); }

std::string MyEditCtrl::GetLine(int k) const { return ToLatin1(document()->findBlockByNumber(k).text()); }

void MyEditCtrl::ReplaceLine(int k, const std::string& text) {
  // The cursor starts at the line's beginning and selects up to its end without the line break, so
  // the insertion replaces the text and leaves the following lines in place.
  QTextCursor cursor(document()->findBlockByNumber(k));
  cursor.beginEditBlock();
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(FromLatin1(text));
  cursor.endEditBlock();
}

void MyEditCtrl::SelectInLine(int k, int count) {
  QTextCursor cursor(document()->findBlockByNumber(k));
  // Moving right also crosses line ends, so count must not exceed the length of line k, or the
  // selection runs into the next line.
  cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, count);
  setTextCursor(cursor);
}

void MyEditCtrl::ShowOverPane() {
  CoverPane();
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
}

void MyEditCtrl::Hide() {
  // Hidden with the focus, the window would pass it along the focus chain,
  // which may lead into another document's window and make that one active.
  if (hasFocus()) parentWidget()->setFocus(Qt::OtherFocusReason);
  hide();
}

void MyEditCtrl::FillPopupMenu(QMenu& menu) {
  for (const PopupEntry& entry : popupMenu) menu.addAction(entry.text)->setData(entry.item);
}

void MyEditCtrl::OnPopupCommand(int item) {
  switch (item) {
    case Copy:
      copy();
      break;
    case Paste:
      paste();
      break;
    case SelectAll:
      selectAll();
      break;
    case DeleteAllText:
      // Qt's clear() also drops the undo history, so Undo cannot bring the text back.
      clear();
      break;
    case Delete:
      // Leaves the clipboard alone, unlike Cut, and does nothing without a selection.
      textCursor().removeSelectedText();
      break;
    case Cut:
      cut();
      break;
    case Undo:
      undo();
      break;
    case Parse:
      commands_.ParseText();
      break;
    case Close:
      commands_.CloseTextWindow();
      break;
    default:
      break;
  }
}

void MyEditCtrl::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  FillPopupMenu(menu);
  // A menu dismissed without a choice returns null, and no command runs.
  if (QAction* chosen = menu.exec(event->globalPos())) OnPopupCommand(chosen->data().toInt());
}

void MyEditCtrl::closeEvent(QCloseEvent* event) {
  // Refusing the event keeps Qt from hiding the window itself; CloseTextWindow does that, moving
  // the focus and bringing the check boxes back.
  event->ignore();
  commands_.CloseTextWindow();
}

bool MyEditCtrl::eventFilter(QObject* watched, QEvent* event) {
  // A hidden window need not follow the pane, since ShowOverPane fits it before showing it.
  if (watched == parent() && event->type() == QEvent::Resize && !isHidden()) CoverPane();
  return QPlainTextEdit::eventFilter(watched, event);
}

void MyEditCtrl::CoverPane() { setGeometry(parentWidget()->rect()); }
