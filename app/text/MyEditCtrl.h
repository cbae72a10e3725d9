#pragma once

#include <QPlainTextEdit>
#include <string>

#include "app/text/TextWindow.h"

class ModelTextCommands;
class QMenu;

// The model text window: a plain-text editor laid over the diagram pane, a
// Qt child of the pane, hidden until the model is opened as text. Its popup
// menu edits the text and parses or closes it through the pane's commands.
class MyEditCtrl : public QPlainTextEdit, public TextWindow {
  Q_OBJECT

 public:
  static constexpr int ControlId = 9999;
  // The items of the popup menu "EditCtrl", in menu order.
  enum PopupItem { Copy = 1, Paste, SelectAll, DeleteAllText, Delete, Cut, Undo, Parse, Close };

  // Placed from (50, 50) to 20 pixels before the pane's right and bottom edges.
  MyEditCtrl(QWidget* parent, ModelTextCommands& commands);

  // TextWindow
  bool IsVisible() const override;
  void SetText(const std::string& text) override;
  int GetLineCount() const override;
  std::string GetLine(int k) const override;
  void ReplaceLine(int k, const std::string& text) override;
  void SelectInLine(int k, int count) override;
  void ShowOverPane() override;
  void Hide() override;

  // Fills menu with the popup's items, each carrying its PopupItem as data.
  static void FillPopupMenu(QMenu& menu);
  void OnPopupCommand(int item);

 protected:
  // The right button opens the popup at the point clicked.
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Closing the window closes it as the pane's Close does.
  void closeEvent(QCloseEvent* event) override;
  // While shown, the window keeps covering the pane when the pane is resized.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CoverPane();

  ModelTextCommands& commands_;
};
