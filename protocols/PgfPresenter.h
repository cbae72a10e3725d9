#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/CDC.h"
#include "platform/GdiObjects.h"
#include "protocols/PulsePreview.h"
#include "protocols/RunFrame.h"
#include "protocols/VeStimSegment.h"
#include "protocols/VeStimulation.h"
#include "protocols/WaveFile.h"

// The pulse generator dialog without its window: the texts, check marks,
// selections and enabled states of its controls by control id, the working
// copies of the shown segments, and every command. It edits the run frame's
// stimulation list in place. The window copies what the user typed into the
// controls here before each operation and shows the controls' state after it.
class PgfPresenter {
 public:
  static constexpr int NCOLUMNS = 6;
  static constexpr int NSEQUENCEBUTTONS = 6;
  static constexpr int NSEGMENTROWS = 6;
  // The most segments a sequence may have, as the stimulation file reader accepts them.
  static constexpr int MAXSEGMENTS = 10000;
  // The most sweeps the dialog accepts, so that drawing and counting stay quick.
  static constexpr int MAXSWEEPS = 100000;
  // Positions of the class lists.
  enum ClassPosition { VHOLDPOSITION, CONSTANTPOSITION, RAMPPOSITION, SINEPOSITION, WAVEPOSITION };

  struct Control {
    std::string text;
    bool enabled = true;
    // Check boxes: 0 or 1.
    int check = 0;
    // Class lists: the selected position, -1 for none.
    int selection = -1;
  };

  // What the commands remember while the program runs.
  struct SessionState {
    // Path of the last wave file chosen.
    std::string WaveFileName;
    // The last answer to the train prompt.
    int TrainCopies = 1;
  };
  static SessionState& Session();

  explicit PgfPresenter(RunFrame& frame);
  PgfPresenter(const PgfPresenter&) = delete;
  PgfPresenter& operator=(const PgfPresenter&) = delete;

  // The controls as the user leaves them and as the dialog shows them.
  const Control& GetControl(int id) const;
  const std::string& Text(int id) const { return GetControl(id).text; }
  bool IsEnabled(int id) const { return GetControl(id).enabled; }
  int Check(int id) const { return GetControl(id).check; }
  int Selection(int id) const { return GetControl(id).selection; }
  void SetText(int id, const std::string& text);
  void SetCheck(int id, int check);
  void SetSelection(int id, int position);
  const std::string& Title() const { return title_; }
  // The field that a failed exchange wants focused (-1: none); reading clears it.
  int TakeFocusRequest();
  // Grows at every refresh, when the preview and the sequence buttons must be drawn anew.
  int RefreshCount() const { return refreshCount_; }

  // Life of the dialog.
  void OnInitDialog();
  void OnFirstPaint();
  // OK, Esc and the close box: the bound fields into the current sequence;
  // true when the dialog may close.
  bool OnOK();

  // Handlers of the controls.
  void CommitAndRefresh();
  void OnClassChange(int column);
  // The user begins choosing in the class list of the column: a wave file
  // read that is cancelled or fails gives the segment back the class it has
  // now, whatever classes were passed on the way to WAVE.
  void OnClassListFocus(int column);
  void OnSequenceButton(int k);
  void OnFirstSequence();
  void OnPreviousSequence();
  void OnNextSequence();
  void OnLastSequence();
  void OnFirstSegment();
  void OnPreviousSegment();
  void OnNextSegment();
  void OnLastSegment();

  // Commands.
  void NewSequence();
  void OnCopy();
  void OnMove();
  void OnLinked();
  void OnDelete();
  void OnCopyInInternalBuffer();
  void OnPaste();
  void OnMakeTrain();
  void InsertSegment(int column);
  void DeleteSegment(int column);
  void OnLoad();
  void OnSave();
  void ReadWaveFile(int column);

  // Commit, Reload and Refresh.
  void CopyLocalDataIntoData();
  void CopyDataIntoLocalData();
  void Refresh();

  void EnableColumn(int column);
  void DisableColumn(int column);
  void EnableColumnByClass(int column);
  int GetSelectedClass(int column) const;
  bool SequenceShown(int k) const;

  // The preview of the current sequence on the client rectangle.
  void DrawStimulation(CDC* dc, const RECT& client);
  // Sequence button k, owner-drawn on its own client rectangle.
  void DrawSequenceButton(int k, CDC* dc, const RECT& client);

  // Working copies of the segments shown in the columns; overwritten by
  // every reload, reset when their column empties.
  VeStimSegment LocalSegments[NCOLUMNS];
  // 1 where a column shows a segment; set by the reload and the column enabling.
  int ColumnEnabled[NCOLUMNS] = {0, 0, 0, 0, 0, 0};
  // The current sequence, an element of the run frame's list; not owned.
  VeStimulation* CurrentStimulation = nullptr;
  int FirstSequence = 0;
  int CurrentSequence = 0;
  int FirstSegment = 0;
  // Set while a wave file is being chosen and read; commits do nothing then.
  bool ReadingWaveFile = false;
  bool FirstPaint = true;

 private:
  class FieldExchange;

  Control& Edit(int id);
  // Writes a text that the dialog itself shows; a commit reads back only
  // the texts that differ from it.
  void Show(int id, const std::string& text);
  bool ChangedByUser(int id) const;
  void ShowNumber(int id, double value);
  void ShowInteger(int id, int value);

  // The data exchange of the bound fields and then the segment fields;
  // false when a field did not read.
  bool DoDataExchange(bool saveAndValidate);
  bool ExchangeFromControls() { return DoDataExchange(true); }
  void ExchangeIntoControls() { DoDataExchange(false); }
  void ReadSegmentFields();

  void ClearColumns();
  void ShowLocalSegment(int column);
  void ReadCheckBoxes(VeStimulation& stim);
  void ShowSequenceFields(VeStimulation& stim);
  void ShowSequenceButtons();
  void ShowSequenceButtonStates();
  void ShowSegmentNumbers();
  void ApplyClassPosition(VeStimSegment& segment, int position) const;

  int SequenceCount() const;
  // The sequences appended at the end of the list become current, with the
  // last five on the buttons.
  void ShowLastSequences();
  void Sorry(const std::string& text) const;
  void ReplaceWaveSamples(VeStimSegment& segment, WaveSamples samples);

  RunFrame& frame_;
  // Every control by id; the texts of edits, the captions of buttons.
  std::map<int, Control> controls_;
  // The text each edit field was last given by the dialog itself.
  std::map<int, std::string> shown_;
  std::string title_ = "Pulse Generator File";
  // The segment, class and VHOLD flag that OnClassListFocus found.
  struct ClassChoice {
    const VeStimSegment* Segment = nullptr;
    int Class = VeStimSegment::CONSTANT;
    int VHold = 0;
  };
  ClassChoice classChoice_[NCOLUMNS];
  // Gives the segment back its class from the start of the choice in its column.
  void RestoreClassChoice(int column, VeStimSegment& segment) const;
  int focusRequest_ = -1;
  int refreshCount_ = 0;
  // The drawing scales of the last preview.
  PulsePreview preview_;
  CBrush currentSeqBrush_{RGB(255, 0, 0)};
  CBrush seqBrush_{RGB(0, 100, 255)};
  // Created at the first drawing of a sequence button.
  CFont seqFont_;
};
