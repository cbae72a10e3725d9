/*
 * Lays out the pulse generator window and connects its controls to a presenter that holds the
 * state and carries out the commands. Nearly every user action goes through Run, which pulls the
 * controls into the presenter, performs one operation and pushes the presenter's state back. The
 * Build methods register control ids in editIds_, checkIds_, listIds_ and captionIds_, and these
 * lists decide what is transferred. Leaving a field counts as an action too, caught by the event
 * filter. The flag busy_ keeps the events that an operation causes from starting another one.
 */
#include "app/pgf/PgfDiag.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <new>
#include <utility>

#include "app/pgf/PulseDrawWnd.h"
#include "app/pgf/SequenceButton.h"
#include "platform/Services.h"
#include "platform/qt/Latin1.h"
#include "protocols/PgfControlIds.h"
#include "protocols/RunFrame.h"

namespace {
// The window's size is in dialog units, unlike the preview's below, which is in pixels.
constexpr int kWidthUnits = 524;
constexpr int kHeightUnits = 322;
// The preview covers this many pixels at the lower left corner.
constexpr int kPreviewWidth = 380;
constexpr int kPreviewHeight = 170;
// The class lists' positions, in order.
const char* const kClassNames[] = {"VHOLD", "CONSTANT", "RAMP", "SINE", "WAVE"};
}  // namespace

// The Build methods create all controls before the first transfer, which OnInitDialog starts;
// PullControls and PushControls look up every registered id and use the result without a null
// check. The preview comes last and takes its place from height(), so the dialog must have its
// final pixel size by then.
PgfDiag::PgfDiag(RunFrame& frame, QWidget* parent)
    : CDialog(parent, "Pulse Generator File", kWidthUnits, kHeightUnits), presenter_(frame) {
  BuildSequenceRow();
  BuildCommandRow();
  BuildSequenceGroups();
  BuildSegmentGroup();
  BuildLowerRight();
  Preview = new PulseDrawWnd(presenter_, this,
                             QRect(0, height() - kPreviewHeight, kPreviewWidth, kPreviewHeight));
}

void PgfDiag::BuildSequenceRow() {
  using namespace PgfId;
  AddCommand(FirstSequence, "First", 4, 4, 24, 14, [this] { presenter_.OnFirstSequence(); });
  AddCommand(PreviousSequence, "<--", 30, 4, 18, 14, [this] { presenter_.OnPreviousSequence(); });
  // Each position is a pair 56 units wide: for k = 1 the sequence button covers x 106 to 146 and
  // its number starts at 147. The number is a button without a click handler that only shows a
  // caption. Both ids go into captionIds_, so that PushControls sets their text and enabled state.
  for (int k = 0; k < PgfPresenter::NSEQUENCEBUTTONS; ++k) {
    auto* button = new SequenceButton(presenter_, k, this);
    Place(button, SequenceButtons[k], 50 + 56 * k, 4, 40, 14);
    connect(button, &QPushButton::clicked, this, [this, k] { Run([this, k] { presenter_.OnSequenceButton(k); }); });
    AddButton(SequenceNumbers[k], "", 91 + 56 * k, 4, 13, 14);
    captionIds_.push_back(SequenceButtons[k]);
    captionIds_.push_back(SequenceNumbers[k]);
  }
  AddCommand(NextSequence, "-->", 388, 4, 18, 14, [this] { presenter_.OnNextSequence(); });
  AddCommand(LastSequence, "Last", 408, 4, 24, 14, [this] { presenter_.OnLastSequence(); });
  QPushButton* ok = AddButton(Ok, "OK", 476, 4, 44, 14);
  // Connected directly instead of through AddCommand, because OnOK calls Run itself: inside an
  // outer Run, busy_ would turn that call into a no-op and the window would not close.
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
}

void PgfDiag::BuildCommandRow() {
  using namespace PgfId;
  AddCommand(Load, "Load", 4, 22, 28, 14, [this] { presenter_.OnLoad(); });
  AddCommand(Save, "Save", 34, 22, 28, 14, [this] { presenter_.OnSave(); });
  AddStatic(-1, "Sequence", 66, 25, 34, 10);
  AddEdit(Name, 102, 22, 74, 13);
  editIds_.push_back(Name);
  AddCommand(Copy, "Copy", 180, 22, 30, 14, [this] { presenter_.OnCopy(); });
  AddCommand(Move, "Move", 212, 22, 30, 14, [this] { presenter_.OnMove(); });
  AddCommand(Linked, "Linked", 244, 22, 30, 14, [this] { presenter_.OnLinked(); });
  AddCommand(Delete, "Delete", 276, 22, 30, 14, [this] { presenter_.OnDelete(); });
  AddCommand(CopyInBuffer, "Copy in internal buffer", 424, 22, 96, 14,
             [this] { presenter_.OnCopyInInternalBuffer(); });
  AddCommand(PasteFromBuffer, "Paste from internal buffer", 424, 38, 96, 14, [this] { presenter_.OnPaste(); });
  AddCommand(MakeTrain, "Make train", 424, 54, 96, 14, [this] { presenter_.OnMakeTrain(); });
}

void PgfDiag::BuildSequenceGroups() {
  using namespace PgfId;
  AddGroup("Timing", 4, 40, 128, 72);
  AddCheckBox(WaitBeforeFirstSweep, "wait before 1st sweep", 10, 50, 118, 10);
  AddField(NumberSweeps, "No. of sweeps", 10, 62, 72, 42);
  AddField(SweepInterval, "Sweep Interval (s)", 10, 75, 72, 42);
  AddField(SampleInterval, "Sample Int. (ms)", 10, 88, 72, 42);

  AddGroup("Chain", 136, 40, 132, 72);
  AddField(LinkedSeq, "Linked Seq.", 142, 50, 58, 60);
  AddField(LinkWait, "Link wait", 142, 63, 58, 60);
  AddField(NumberRepeats, "repeats / wait", 142, 76, 58, 28);
  // Shares the "repeats / wait" label with the field before it, so it is added without AddField
  // and has to be registered by hand.
  AddEdit(RepeatWait, 234, 76, 28, 12);
  editIds_.push_back(RepeatWait);

  AddGroup("Leak", 272, 40, 144, 72);
  AddField(LeakSize, "Leak Size", 278, 49, 72, 58);
  AddField(LeakHolding, "Leak Holding (mV)", 278, 61, 72, 58);
  AddField(LeakDelay, "Leak Delay (sec)", 278, 73, 72, 58);
  AddField(NumberLeaks, "No. of Leaks", 278, 85, 72, 58);
  AddCheckBox(LeakAlternate, "Leak Alternate", 278, 98, 100, 10);

  AddCheckBox(WriteEnable, "Write Enable", 402, 114, 100, 10);
  AddGroup("Length", 400, 126, 120, 38);
  AddField(MaxPoints, "Max. points", 404, 135, 56, 54);
  AddField(MaxTime, "Max time (ms)", 404, 148, 56, 54);
  AddGroup("Relevant Seg.", 400, 166, 120, 50);
  AddField(RelXSeg, "Rel X Seg", 404, 175, 56, 54);
  AddField(RelYSeg1, "Rel YSeg 1", 404, 187, 56, 54);
  AddField(RelYSeg2, "Rel YSeg 2", 404, 199, 56, 54);
  // UseAltOutputDAC is listed here although BuildLowerRight creates its box later; this works
  // because no transfer happens before the constructor has finished.
  checkIds_ = {WaitBeforeFirstSweep, LeakAlternate, WriteEnable, UseAltOutputDAC};

  // Leaving one of these fields commits all controls and refreshes, so values that depend on the
  // entry are shown without a button press.
  for (int id : {NumberSweeps, SweepInterval, SampleInterval, LinkedSeq, LinkWait, NumberRepeats, RepeatWait,
                 LeakSize, LeakHolding, LeakDelay, NumberLeaks, RelXSeg, RelYSeg1})
    CommitOnLeaving(id, [this] { presenter_.CommitAndRefresh(); });
}

void PgfDiag::BuildSegmentGroup() {
  using namespace PgfId;
  AddGroup("Segments", 4, 112, 392, 104);
  const char* rows[] = {"Class",           "Voltage (mV)",     "Duration (ms)",    "V-Factor / Vsine",
                        "Delta V-Increment", "t-Factor / f sine", "Delta t-Increment"};
  for (int row = 0; row < 7; ++row) AddStatic(-1, rows[row], 8, 122 + 12 * row, 72, 10);
  // Column k starts at x = 82 + 52 * k, and its rows follow 12 units apart: row 0 at 133, row 1 at
  // 145. The ids come from tables indexed by the same k and row, so the k given to the presenter
  // is the visible column and not the number of a segment.
  for (int k = 0; k < PgfPresenter::NCOLUMNS; ++k) {
    const int x = 82 + 52 * k;
    AddClassList(ClassLists[k], x, 121, 50, 11);
    // Besides handling the leaving, this installs the event filter through which the list's
    // FocusIn reaches OnClassListFocus.
    CommitOnLeaving(ClassLists[k], [this, k] { presenter_.OnClassChange(k); });
    for (int row = 0; row < PgfPresenter::NSEGMENTROWS; ++row) {
      AddEdit(SegmentFields[k][row], x, 133 + 12 * row, 50, 11);
      editIds_.push_back(SegmentFields[k][row]);
      CommitOnLeaving(SegmentFields[k][row], [this] { presenter_.CommitAndRefresh(); });
    }
    AddCommand(InsertButtons[k], "N", x, 205, 14, 10, [this, k] { presenter_.InsertSegment(k); });
    AddButton(SegmentNumbers[k], "", x + 16, 205, 18, 10);
    captionIds_.push_back(SegmentNumbers[k]);
    AddCommand(DeleteButtons[k], "D", x + 36, 205, 14, 10, [this, k] { presenter_.DeleteSegment(k); });
  }
  AddCommand(FirstSegment, "First", 8, 205, 18, 10, [this] { presenter_.OnFirstSegment(); });
  AddCommand(PreviousSegment, "<--", 27, 205, 14, 10, [this] { presenter_.OnPreviousSegment(); });
  AddCommand(NextSegment, "-->", 42, 205, 14, 10, [this] { presenter_.OnNextSegment(); });
  AddCommand(LastSegment, "Last", 57, 205, 18, 10, [this] { presenter_.OnLastSegment(); });
}

void PgfDiag::BuildLowerRight() {
  using namespace PgfId;
  AddStatic(-1, "Sample Time for gap-free recordings (in ms)", 226, 224, 182, 10);
  AddEdit(GapFreeSampleTime, 410, 222, 50, 11);
  AddStatic(-1, "Time window for gap-free recordings (in sec)", 226, 238, 182, 10);
  AddEdit(GapFreeTimeWindow, 410, 236, 50, 11);
  AddStatic(-1, "Number of points per gap-free sweep", 226, 252, 182, 10);
  AddEdit(GapFreePoints, 410, 250, 50, 11)->setEnabled(false);
  QPushButton* apply = AddButton(Apply, "", 470, 222, 12, 11, true);
  connect(apply, &QPushButton::clicked, this, [this] { Run([this] { presenter_.CommitAndRefresh(); }); });
  AddCheckBox(UseAltOutputDAC, "Use Alternative Output DAC", 226, 268, 140, 10);
}

void PgfDiag::AddGroup(const char* title, int x, int y, int width, int height) {
  auto* group = new QGroupBox(FromLatin1(title), this);
  Place(group, -1, x, y, width, height);
}

// Puts the edit 2 units to the right of its label. Registering the id makes the field part of
// every pull and push; committing when the field is left has to be requested separately with
// CommitOnLeaving.
void PgfDiag::AddField(int id, const char* label, int x, int y, int labelWidth, int fieldWidth) {
  AddStatic(-1, label, x, y + 2, labelWidth, 10);
  QLineEdit* edit = AddEdit(id, x + labelWidth + 2, y, fieldWidth, 11);
  edit->setEnabled(presenter_.IsEnabled(id));
  editIds_.push_back(id);
}

QListWidget* PgfDiag::AddClassList(int id, int x, int y, int width, int height) {
  auto* list = new QListWidget(this);
  Place(list, id, x, y, width, height);
  for (const char* name : kClassNames) list->addItem(FromLatin1(name));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A whole number of lines, as list boxes size themselves: here one.
  list->setFixedHeight(list->sizeHintForRow(0) + 2 * list->frameWidth());
  // Taken before the id is appended, so it is the list's own index in listIds_. It equals the
  // column k only while the lists are created in column order, and eventFilter relies on the same
  // match.
  const int column = static_cast<int>(listIds_.size());
  // Queued, so that the list has finished its own handling of the key or
  // click before the class change reloads the list.
  connect(
      list, &QListWidget::itemSelectionChanged, this,
      [this, column] { Run([this, column] { presenter_.OnClassChange(column); }); }, Qt::QueuedConnection);
  listIds_.push_back(id);
  return list;
}

// The button keeps its own copy of the operation and passes it to Run on each click, so the
// operation finds the current entries in the presenter and its results are shown afterwards.
void PgfDiag::AddCommand(int id, const char* text, int x, int y, int width, int height,
                         std::function<void()> operation) {
  QPushButton* button = AddButton(id, text, x, y, width, height);
  connect(button, &QPushButton::clicked, this, [this, operation = std::move(operation)] { Run(operation); });
}

// The control must already exist, since it is looked up by id. Its handler is found again by
// comparing pointers in eventFilter.
void PgfDiag::CommitOnLeaving(int id, std::function<void()> operation) {
  QWidget* control = GetDlgItem(id);
  control->installEventFilter(this);
  leaveHandlers_.emplace_back(control, std::move(operation));
}

// Watches the controls given to CommitOnLeaving. A FocusIn on a class list goes straight to the
// presenter, without a transfer and regardless of busy_; a FocusOut runs the control's operation.
// The event is then passed on, so the control still does its own focus handling.
bool PgfDiag::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (std::size_t k = 0; k < listIds_.size(); ++k)
      if (GetDlgItem(listIds_[k]) == watched) presenter_.OnClassListFocus(static_cast<int>(k));
  }
  if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus that goes to another window (a message box, a file dialog) or a popup leaves no field.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      for (const auto& [control, operation] : leaveHandlers_)
        if (control == watched) Run(operation);
    }
  }
  return CDialog::eventFilter(watched, event);
}

// Pushes without pulling first: the controls are still empty here, and a pull would overwrite the
// presenter's fresh state with blanks.
bool PgfDiag::OnInitDialog() {
  presenter_.OnInitDialog();
  PushControls();
  return true;
}

void PgfDiag::showEvent(QShowEvent* event) {
  CDialog::showEvent(event);
  if (presenter_.FirstPaint) Run([this] { presenter_.OnFirstPaint(); });
}

// close stays false when the presenter declines or when Run returns at once because another
// operation is active; the window then remains open. done is called after Run, when the last push
// is complete.
void PgfDiag::OnOK() {
  bool close = false;
  Run([this, &close] { close = presenter_.OnOK(); });
  if (close) done(IDOK);
}

// Cancelling takes the same path as OK: the entries are pulled in, the presenter may keep the
// window open, and the dialog ends with IDOK.
void PgfDiag::OnCancel() { OnOK(); }

// A call made during another operation is dropped, not queued. Such calls do arise: when
// PushControls moves the focus, the field that loses it sends a FocusOut, whose handler would
// otherwise pull half-updated controls.
void PgfDiag::Run(const std::function<void()>& operation) {
  if (busy_) return;
  busy_ = true;
  PullControls();
  try {
    operation();
  } catch (const std::bad_alloc&) {
    // The command is not rolled back. The push that follows shows whatever state the presenter was
    // left in.
    GetServices().MessageBox({"Not enough memory: the command has been stopped.", "Error in nrutils",
                              MessageButtons::Ok, MessageIcon::Error, true});
  }
  PushControls();
  busy_ = false;
}

void PgfDiag::PullControls() {
  for (int id : editIds_) presenter_.SetText(id, ToLatin1(static_cast<QLineEdit*>(GetDlgItem(id))->text()));
  for (int id : checkIds_)
    presenter_.SetCheck(id, static_cast<QCheckBox*>(GetDlgItem(id))->isChecked() ? 1 : 0);
  for (int id : listIds_) {
    auto* list = static_cast<QListWidget*>(GetDlgItem(id));
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // A list without a selection is passed on as -1, the value for which PushControls clears the
    // selection again.
    presenter_.SetSelection(id, selected.isEmpty() ? -1 : list->row(selected.front()));
  }
}

// Shows the presenter's state in the controls, in an order that matters at the end: the focus
// moves only after texts and enabled states are set, because Qt gives no focus to a disabled
// control and selectAll should cover the new text.
void PgfDiag::PushControls() {
  for (int id : editIds_) {
    auto* edit = static_cast<QLineEdit*>(GetDlgItem(id));
    const QString text = FromLatin1(presenter_.Text(id));
    // Unchanged text is left alone, since setText would move the cursor to the end and clear the
    // undo history.
    if (edit->text() != text) edit->setText(text);
    edit->setEnabled(presenter_.IsEnabled(id));
  }
  for (int id : checkIds_) {
    auto* box = static_cast<QCheckBox*>(GetDlgItem(id));
    QSignalBlocker block(box);
    box->setChecked(presenter_.Check(id) == 1);
  }
  for (int id : listIds_) {
    auto* list = static_cast<QListWidget*>(GetDlgItem(id));
    // busy_ alone would not be enough here: the selection signal is connected through a queue, so
    // its handler would run after busy_ is cleared and report a class change that the user never
    // made.
    QSignalBlocker block(list);
    const int position = presenter_.Selection(id);
    if (position >= 0 && position < list->count()) {
      list->setCurrentRow(position);
      // The list is one line high, so the selected class has to be scrolled to the top to be
      // visible.
      list->scrollToItem(list->item(position), QAbstractItemView::PositionAtTop);
    } else {
      list->clearSelection();
    }
    list->setEnabled(presenter_.IsEnabled(id));
  }
  for (int id : captionIds_) {
    auto* button = static_cast<QPushButton*>(GetDlgItem(id));
    button->setText(FromLatin1(presenter_.Text(id)));
    button->setEnabled(presenter_.IsEnabled(id));
    button->update();
  }
  setWindowTitle(FromLatin1(presenter_.Title()));
  // The preview is redrawn only when the presenter's refresh count differs from the one last
  // drawn, so pushes without a refresh skip the drawing.
  if (presenter_.RefreshCount() != drawnRefresh_) {
    drawnRefresh_ = presenter_.RefreshCount();
    Preview->DrawStimulation();
  }
  // A negative id means that no control asks for the focus. An edit that gets it has its whole
  // text selected, so typing replaces the entry.
  const int focus = presenter_.TakeFocusRequest();
  if (QWidget* control = focus < 0 ? nullptr : GetDlgItem(focus)) {
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
  }
}
