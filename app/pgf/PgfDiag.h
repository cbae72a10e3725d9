#pragma once

#include <functional>
#include <vector>

#include "platform/qt/CDialog.h"
#include "protocols/PgfPresenter.h"

class PulseDrawWnd;
class QListWidget;

// The modal dialog "Pulse Generator File", built from its template, in which
// the user edits the run frame's stimulation list. Its logic is the
// presenter's: before each operation the dialog hands the presenter what the
// user typed, afterwards it shows the presenter's controls.
class PgfDiag : public CDialog {
  Q_OBJECT

 public:
  explicit PgfDiag(RunFrame& frame, QWidget* parent = nullptr);

  PgfPresenter& Presenter() { return presenter_; }
  // The preview child window; owned by the dialog as its child.
  PulseDrawWnd* Preview = nullptr;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  // Cancelling keeps every change, as OK does.
  void OnCancel() override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildSequenceRow();
  void BuildCommandRow();
  void BuildSequenceGroups();
  void BuildSegmentGroup();
  void BuildLowerRight();
  void AddGroup(const char* title, int x, int y, int width, int height);
  void AddField(int id, const char* label, int x, int y, int labelWidth, int fieldWidth);
  QListWidget* AddClassList(int id, int x, int y, int width, int height);
  void AddCommand(int id, const char* text, int x, int y, int width, int height, std::function<void()> operation);
  // Commits and refreshes when the control loses the focus to another control of the dialog.
  void CommitOnLeaving(int id, std::function<void()> operation);

  // Runs one operation of the presenter between handing it the controls'
  // contents and showing its state; operations do not nest.
  void Run(const std::function<void()>& operation);
  void PullControls();
  void PushControls();

  PgfPresenter presenter_;
  // Ids of the line edits, check boxes and class lists whose contents the presenter reads.
  std::vector<int> editIds_;
  std::vector<int> checkIds_;
  std::vector<int> listIds_;
  // Ids of the buttons whose captions and states the presenter sets.
  std::vector<int> captionIds_;
  // The operation to run when a watched control loses the focus, by control.
  std::vector<std::pair<QObject*, std::function<void()>>> leaveHandlers_;
  bool busy_ = false;
  // The presenter's refresh count when the preview was last asked to draw.
  int drawnRefresh_ = -1;
};
