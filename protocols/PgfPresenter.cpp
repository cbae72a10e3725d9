/*
 * Holds the logic of the pulse generator dialog apart from its window: texts, checks, selections
 * and enabled states sit in a map of controls by id. Data lives in three places: the sequence list
 * in the frame, working copies of the segments in the visible columns, and the controls.
 * CopyLocalDataIntoData carries edits into the list, and Refresh fills the columns and fields from
 * the list again. The navigation commands therefore store the edits first, then change an index,
 * then refresh. CurrentStimulation points into the list and is looked up from CurrentSequence at
 * each refresh.
 */
#include "protocols/PgfPresenter.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <optional>
#include <utility>

#include "core/util/NumberParse.h"
#include "core/util/NumberText.h"
#include "core/util/TextHelpers.h"
#include "platform/ExchangeText.h"
#include "platform/Services.h"
#include "protocols/PgfControlIds.h"

namespace {

// The caption of the boxes of fields that do not read.
constexpr const char* kProgramCaption = "Trellisoria";
// Significant digits of the numbers the dialog writes into its fields.
constexpr int kShownDigits = 5;

// The value that row r of a segment column shows.
double& SegmentValue(VeStimSegment& segment, int row) {
  // The order of the rows must match the ids in SegmentFields. The result is a reference, so
  // ReadSegmentFields can write through it.
  switch (row) {
    case 0: return segment.Voltage;
    case 1: return segment.Duration;
    case 2: return segment.DeltaVFactor;
    case 3: return segment.DeltaVIncrement;
    case 4: return segment.DeltaTFactor;
    default: return segment.DeltaTIncrement;
  }
}

// Both marks must occur in the text, since replacing at a position that was not found throws.
std::string Filled(std::string text, const std::string& first, const std::string& second) {
  text.replace(text.find("%1"), 2, first);
  text.replace(text.find("%2"), 2, second);
  return text;
}

}  // namespace

// One pass of exchanging the bound fields with the current sequence: into
// the fields, or out of them with validation. Out of the fields, only texts
// the user changed are read, so a shown value keeps every digit it had. The
// first field that does not read reports it, asks for the focus and ends
// the pass.
class PgfPresenter::FieldExchange {
 public:
  FieldExchange(PgfPresenter& dialog, bool saveAndValidate) : dialog_(dialog), save_(saveAndValidate) {}

  bool Failed() const { return failed_; }

  void Check(int id, int& value) {
    if (failed_) return;
    if (save_)
      value = dialog_.Check(id);
    else
      dialog_.Edit(id).check = value;
  }

  // A text that does not read or lies outside min to max leaves value as it was; both limits are
  // allowed. The range is checked only for a text the user changed.
  void Int(int id, int& value, int min = INT_MIN, int max = INT_MAX) {
    if (failed_) return;
    if (!save_) {
      dialog_.Show(id, IntFieldText(value));
      return;
    }
    if (!dialog_.ChangedByUser(id)) return;
    std::optional<int> read = ReadIntField(dialog_.Text(id));
    if (!read) return Fail(id, "Please enter an integer.");
    if (*read < min || *read > max)
      return Fail(id, Filled("Please enter an integer between %1 and %2.", IntFieldText(min), IntFieldText(max)));
    value = *read;
  }

  void Double(int id, double& value, bool aboveZero = false) {
    if (failed_) return;
    if (!save_) {
      dialog_.Show(id, DoubleFieldText(value));
      return;
    }
    if (!dialog_.ChangedByUser(id)) return;
    std::optional<double> read = ReadDoubleField(dialog_.Text(id));
    if (!read) return Fail(id, "Please enter a number.");
    // The negated comparison refuses a NaN too, which a test for zero or below would let through.
    if (aboveZero && !(*read > 0.0)) return Fail(id, "Please enter a number above 0.");
    value = *read;
  }

  // A text loses nothing when it is shown, so it is read back without asking whether it changed.
  void Text(int id, std::string& value) {
    if (failed_) return;
    if (save_)
      value = dialog_.Text(id);
    else
      dialog_.Show(id, value);
  }

 private:
  // After a failure the exchange methods return at once, so one pass shows at most one message.
  // Values read before the failure stay stored. The id waits in focusRequest_ until
  // TakeFocusRequest collects it.
  void Fail(int id, const std::string& message) {
    failed_ = true;
    GetServices().MessageBox({message, kProgramCaption, MessageButtons::Ok, MessageIcon::Warning, true});
    dialog_.focusRequest_ = id;
  }

  PgfPresenter& dialog_;
  bool save_;
  bool failed_ = false;
};

// One state is shared by all dialogs of the process and outlives them, so the last wave file name
// and number of train copies are offered again.
PgfPresenter::SessionState& PgfPresenter::Session() {
  static SessionState state;
  return state;
}

// GetControl and Edit assert that an id exists in the map, so a control they are to reach must be
// entered here.
PgfPresenter::PgfPresenter(RunFrame& frame) : frame_(frame) {
  using namespace PgfId;
  for (int id : {Name, NumberSweeps, SweepInterval, SampleInterval, LinkedSeq, LinkWait, NumberRepeats, RepeatWait,
                 LeakSize, LeakHolding, LeakDelay, NumberLeaks, MaxPoints, MaxTime, RelXSeg, RelYSeg1, RelYSeg2,
                 WaitBeforeFirstSweep, LeakAlternate, WriteEnable, UseAltOutputDAC})
    controls_[id] = Control{};
  controls_[MaxPoints].enabled = false;
  controls_[MaxTime].enabled = false;
  for (int k = 0; k < NCOLUMNS; ++k) {
    controls_[ClassLists[k]] = Control{};
    for (int id : SegmentFields[k]) controls_[id] = Control{};
    controls_[SegmentNumbers[k]] = Control{};
  }
  for (int k = 0; k < NSEQUENCEBUTTONS; ++k) {
    controls_[SequenceButtons[k]] = Control{"Seq" + IntToString(k + 1)};
    controls_[SequenceNumbers[k]] = Control{};
  }
}

const PgfPresenter::Control& PgfPresenter::GetControl(int id) const {
  auto it = controls_.find(id);
  assert(it != controls_.end());
  return it->second;
}

PgfPresenter::Control& PgfPresenter::Edit(int id) {
  auto it = controls_.find(id);
  assert(it != controls_.end());
  return it->second;
}

// Leaves the remembered text in shown_ alone, and that difference is how ChangedByUser recognises
// an edit. Field texts set by the program go through Show, which updates both.
void PgfPresenter::SetText(int id, const std::string& text) { Edit(id).text = text; }

void PgfPresenter::SetCheck(int id, int check) { Edit(id).check = check; }

void PgfPresenter::SetSelection(int id, int position) { Edit(id).selection = position; }

int PgfPresenter::TakeFocusRequest() { return std::exchange(focusRequest_, -1); }

void PgfPresenter::Show(int id, const std::string& text) {
  Edit(id).text = text;
  shown_[id] = text;
}

// A field that was never shown counts as changed as soon as it holds text. A text that was altered
// and then typed back counts as unchanged, so the stored value keeps its digits.
bool PgfPresenter::ChangedByUser(int id) const {
  auto it = shown_.find(id);
  return it == shown_.end() ? !Text(id).empty() : it->second != Text(id);
}

void PgfPresenter::ShowNumber(int id, double value) { Show(id, NumberText(value, kShownDigits)); }

void PgfPresenter::ShowInteger(int id, int value) { Show(id, IntToString(value)); }

void PgfPresenter::OnInitDialog() {
  if (frame_.pStimList == nullptr) {
    frame_.pStimList = VeStimulation::CreateDefault();
    CurrentSequence = 0;
  }
  const int n = SequenceCount();
  // clamp needs an upper limit that is not below 0, hence the default list above. An index too
  // high for the list comes down to the last sequence: 9 with 4 sequences becomes 3.
  CurrentSequence = std::clamp(CurrentSequence, 0, n - 1);
  FirstSequence = std::max(FirstSequence, 0);
  CurrentStimulation = static_cast<VeStimulation*>(ListObject::GetAt(frame_.pStimList, CurrentSequence));
  CopyDataIntoLocalData();
  ExchangeIntoControls();
  title_ = frame_.StimFileName;
}

void PgfPresenter::OnFirstPaint() {
  if (!FirstPaint) return;
  ShowSegmentNumbers();
  ShowSequenceButtonStates();
  ShowSequenceButtons();
  FirstPaint = false;
}

bool PgfPresenter::OnOK() { return ExchangeFromControls(); }

// The order of the calls decides which unreadable field is reported first, and after a failure the
// segment fields are not read. Without a current sequence there is nothing to exchange, which
// counts as success.
bool PgfPresenter::DoDataExchange(bool saveAndValidate) {
  if (CurrentStimulation == nullptr) return true;
  using namespace PgfId;
  VeStimulation& s = *CurrentStimulation;
  FieldExchange dx(*this, saveAndValidate);
  dx.Check(UseAltOutputDAC, s.UseAltOutputDAC);
  dx.Int(RelYSeg1, s.RelYSeg1);
  dx.Int(RelYSeg2, s.RelYSeg2);
  dx.Int(RelXSeg, s.RelXSeg);
  dx.Int(NumberLeaks, s.NumberLeaks);
  dx.Double(LeakDelay, s.LeakDelay);
  dx.Double(LeakHolding, s.LeakHolding);
  dx.Double(LeakSize, s.LeakSize);
  dx.Double(RepeatWait, s.RepeatWait);
  dx.Int(NumberRepeats, s.NumberRepeats);
  dx.Double(LinkWait, s.LinkWait);
  dx.Text(LinkedSeq, s.LinkedSeq);
  dx.Text(Name, s.Name);
  dx.Double(SampleInterval, s.SampleInterval, true);
  dx.Double(SweepInterval, s.SweepInterval);
  dx.Int(NumberSweeps, s.NumberSweeps, 0, MAXSWEEPS);
  dx.Check(WaitBeforeFirstSweep, s.WaitBeforeFirstSweep);
  dx.Check(LeakAlternate, s.LeakAlternate);
  dx.Check(WriteEnable, s.WriteEnable);
  if (dx.Failed()) return false;
  ReadSegmentFields();
  return true;
}

// Changes the working copies only; CopyLocalDataIntoData brings them into the list.
void PgfPresenter::ReadSegmentFields() {
  for (int k = 0; k < NCOLUMNS; ++k) {
    for (int row = 0; row < NSEGMENTROWS; ++row) {
      const int id = PgfId::SegmentFields[k][row];
      // A VHOLD segment's field shows the holding potential, not its own voltage.
      if (row == 0 && LocalSegments[k].VHold) continue;
      if (ChangedByUser(id)) SegmentValue(LocalSegments[k], row) = TextToDouble(Text(id));
    }
  }
}

// Finds the current sequence by index and fills the columns from FirstSegment on. With 5 segments
// and FirstSegment 3, columns 0 and 1 are filled and the others stay cleared and disabled. Edits
// not stored before this call are lost, because the fields are written anew.
void PgfPresenter::CopyDataIntoLocalData() {
  VeStimulation* stim =
      CurrentSequence < 0 ? nullptr : static_cast<VeStimulation*>(ListObject::GetAt(frame_.pStimList, CurrentSequence));
  if (stim == nullptr) {
    Sorry("ERROR 2 in CopyDataIntoLocalData()");
    return;
  }
  CurrentStimulation = stim;
  ClearColumns();
  for (int id : PgfId::SequenceButtons) Edit(id).text = "--";
  FirstSegment = std::max(FirstSegment, 0);
  VeStimSegment* segment = stim->GetSegment(FirstSegment);
  for (int k = 0; k < NCOLUMNS && segment != nullptr; ++k, segment = segment->Next()) {
    LocalSegments[k] = *segment;
    ColumnEnabled[k] = 1;
    ShowLocalSegment(k);
  }
  Edit(PgfId::WaitBeforeFirstSweep).check = stim->WaitBeforeFirstSweep;
  Edit(PgfId::LeakAlternate).check = stim->LeakAlternate;
  Edit(PgfId::WriteEnable).check = stim->WriteEnable;
  Edit(PgfId::UseAltOutputDAC).check = stim->UseAltOutputDAC;
  ShowSequenceFields(*stim);
  Show(PgfId::Name, stim->Name);
  Show(PgfId::LinkedSeq, stim->LinkedSeq);
}

void PgfPresenter::ShowSequenceFields(VeStimulation& stim) {
  using namespace PgfId;
  ShowInteger(NumberSweeps, stim.NumberSweeps);
  ShowNumber(SweepInterval, stim.SweepInterval);
  ShowNumber(SampleInterval, stim.SampleInterval);
  ShowNumber(LinkWait, stim.LinkWait);
  ShowInteger(NumberRepeats, stim.NumberRepeats);
  ShowNumber(RepeatWait, stim.RepeatWait);
  ShowNumber(LeakSize, stim.LeakSize);
  ShowNumber(LeakHolding, stim.LeakHolding);
  ShowNumber(LeakDelay, stim.LeakDelay);
  ShowInteger(NumberLeaks, stim.NumberLeaks);
  ShowInteger(RelXSeg, stim.RelXSeg);
  ShowInteger(RelYSeg1, stim.RelYSeg1);
  ShowInteger(RelYSeg2, stim.RelYSeg2);
  int points = 0;
  stim.MaxNumberOfPoints(&points);
  ShowInteger(MaxPoints, points);
  double duration = 0.0;
  stim.MaxSweepDuration(&duration);
  ShowNumber(MaxTime, duration);
}

// Stores the dialog's state in the current sequence: fields first, then check boxes and class
// choices, then the working copies into the visible segments. It does nothing while a wave file is
// being read, when columns and segment may disagree.
void PgfPresenter::CopyLocalDataIntoData() {
  if (ReadingWaveFile || CurrentStimulation == nullptr) return;
  ExchangeFromControls();
  ReadCheckBoxes(*CurrentStimulation);
  for (int k = 0; k < NCOLUMNS; ++k) ApplyClassPosition(LocalSegments[k], GetSelectedClass(k));
  VeStimSegment* segment = CurrentStimulation->GetSegment(FirstSegment);
  for (int k = 0; k < NCOLUMNS && segment != nullptr; ++k, segment = segment->Next()) {
    // A column set to wave is not copied back, because the segment itself holds the samples. Its
    // Duration is computed again below, since SampleInterval may just have changed: 400 points at
    // 0.25 give 100.
    if (LocalSegments[k].Class != VeStimSegment::WAVE) {
      *segment = LocalSegments[k];
      // The working copy brings its own Stimulation pointer along, so the owner is set again.
      segment->Stimulation = CurrentStimulation;
    }
    if (segment->Class == VeStimSegment::WAVE)
      segment->Duration = segment->NWavePoints * CurrentStimulation->SampleInterval;
  }
}

void PgfPresenter::ReadCheckBoxes(VeStimulation& stim) {
  stim.WaitBeforeFirstSweep = Check(PgfId::WaitBeforeFirstSweep);
  stim.LeakAlternate = Check(PgfId::LeakAlternate);
  stim.WriteEnable = Check(PgfId::WriteEnable);
  stim.UseAltOutputDAC = Check(PgfId::UseAltOutputDAC);
}

// CopyDataIntoLocalData replaces the names on the sequence buttons with dashes, so
// ShowSequenceButtons has to come after it.
void PgfPresenter::Refresh() {
  WaitCursor wait;
  CopyDataIntoLocalData();
  ShowSequenceButtons();
  ++refreshCount_;
  ShowSegmentNumbers();
  title_ = frame_.StimFileName;
}

void PgfPresenter::CommitAndRefresh() {
  CopyLocalDataIntoData();
  Refresh();
}

void PgfPresenter::ShowSequenceButtons() {
  for (int id : PgfId::SequenceButtons) Edit(id).text = "--";
  ShowSequenceButtonStates();
  // Buttons past the end of the list keep the dashes, and a click on one of them starts a new
  // sequence.
  auto* stim = static_cast<VeStimulation*>(ListObject::GetAt(frame_.pStimList, FirstSequence));
  for (int k = 0; k < NSEQUENCEBUTTONS && stim != nullptr; ++k, stim = stim->Next())
    Edit(PgfId::SequenceButtons[k]).text = stim->Name;
}

void PgfPresenter::ShowSequenceButtonStates() {
  for (int k = 0; k < NSEQUENCEBUTTONS; ++k) {
    // If the current sequence lies outside the buttons shown, all of them stay enabled.
    const bool current = FirstSequence + k == CurrentSequence;
    Edit(PgfId::SequenceButtons[k]).enabled = !current;
    Edit(PgfId::SequenceNumbers[k]).enabled = !current;
    Edit(PgfId::SequenceNumbers[k]).text = IntToString(FirstSequence + k);
  }
}

void PgfPresenter::ShowSegmentNumbers() {
  for (int k = 0; k < NCOLUMNS; ++k) Edit(PgfId::SegmentNumbers[k]).text = IntToString(FirstSegment + k);
}

void PgfPresenter::EnableColumn(int column) {
  Edit(PgfId::ClassLists[column]).enabled = true;
  for (int id : PgfId::SegmentFields[column]) Edit(id).enabled = true;
  ColumnEnabled[column] = 1;
}

void PgfPresenter::DisableColumn(int column) {
  Edit(PgfId::ClassLists[column]).enabled = false;
  for (int id : PgfId::SegmentFields[column]) Edit(id).enabled = false;
  ColumnEnabled[column] = 0;
}

// Unlocks the whole column first and then locks what the class does not let the user edit, so a
// change from wave to ramp frees the fields again. It goes by the selection in the class list,
// which must be set beforehand.
void PgfPresenter::EnableColumnByClass(int column) {
  EnableColumn(column);
  const int position = GetSelectedClass(column);
  if (position == VHOLDPOSITION) Edit(PgfId::SegmentFields[column][0]).enabled = false;
  if (position == WAVEPOSITION)
    for (int id : PgfId::SegmentFields[column]) Edit(id).enabled = false;
}

// A negative selection counts as position 0.
int PgfPresenter::GetSelectedClass(int column) const {
  return std::max(Selection(PgfId::ClassLists[column]), 0);
}

void PgfPresenter::ClearColumns() {
  for (int k = 0; k < NCOLUMNS; ++k) {
    ColumnEnabled[k] = 0;
    LocalSegments[k].Reset();
    DisableColumn(k);
  }
}

// The VHold flag goes before the class: such a segment is listed as holding whatever its Class is.
// Its first field shows the frame's holding potential, while its own Voltage stays stored.
void PgfPresenter::ShowLocalSegment(int column) {
  VeStimSegment& segment = LocalSegments[column];
  int& selection = Edit(PgfId::ClassLists[column]).selection;
  if (segment.VHold) {
    selection = VHOLDPOSITION;
  } else {
    switch (segment.Class) {
      case VeStimSegment::CONSTANT: selection = CONSTANTPOSITION; break;
      case VeStimSegment::RAMP: selection = RAMPPOSITION; break;
      case VeStimSegment::SINE: selection = SINEPOSITION; break;
      case VeStimSegment::WAVE: selection = WAVEPOSITION; break;
      default: break;
    }
  }
  for (int row = 0; row < NSEGMENTROWS; ++row) {
    const double value = row == 0 && segment.VHold ? frame_.GetVHold() : SegmentValue(segment, row);
    ShowNumber(PgfId::SegmentFields[column][row], value);
  }
  EnableColumnByClass(column);
}

// Holding is a flag beside the class, so choosing it keeps Class and Voltage as they were. Any
// other position clears the flag, and an unknown one changes nothing else.
void PgfPresenter::ApplyClassPosition(VeStimSegment& segment, int position) const {
  if (position == VHOLDPOSITION) {
    segment.VHold = 1;
    return;
  }
  segment.VHold = 0;
  switch (position) {
    case CONSTANTPOSITION: segment.Class = VeStimSegment::CONSTANT; break;
    case RAMPPOSITION: segment.Class = VeStimSegment::RAMP; break;
    case SINEPOSITION: segment.Class = VeStimSegment::SINE; break;
    case WAVEPOSITION: segment.Class = VeStimSegment::WAVE; break;
    default: break;
  }
}

// A disabled column has no segment to change, so it is cleared and disabled again. A wave needs
// samples, so that choice goes to ReadWaveFile, which does its own storing and refreshing.
void PgfPresenter::OnClassChange(int column) {
  if (!ColumnEnabled[column]) {
    LocalSegments[column].Reset();
    DisableColumn(column);
    ExchangeFromControls();
    return;
  }
  const int position = GetSelectedClass(column);
  if (position == WAVEPOSITION) {
    ReadWaveFile(column);
  } else {
    ApplyClassPosition(LocalSegments[column], position);
    EnableColumnByClass(column);
    CopyLocalDataIntoData();
    Refresh();
  }
  ExchangeFromControls();
}

bool PgfPresenter::SequenceShown(int k) const {
  return FirstSequence + k >= 0 && ListObject::GetAt(frame_.pStimList, FirstSequence + k) != nullptr;
}

int PgfPresenter::SequenceCount() const { return ListObject::Count(frame_.pStimList); }

void PgfPresenter::OnSequenceButton(int k) {
  if (!SequenceShown(k)) {
    NewSequence();
    return;
  }
  CopyLocalDataIntoData();
  CurrentSequence = FirstSequence + k;
  Refresh();
}

void PgfPresenter::OnFirstSequence() {
  if (CurrentSequence <= 0 && FirstSequence <= 0) return;
  CopyLocalDataIntoData();
  CurrentSequence = FirstSequence = 0;
  Refresh();
}

void PgfPresenter::OnPreviousSequence() {
  if (FirstSequence < 1) return;
  CopyLocalDataIntoData();
  // The buttons move back by one place, and the current sequence moves along only if it would drop
  // off the last button: FirstSequence 3 and CurrentSequence 8 become 2 and 7.
  --FirstSequence;
  if (CurrentSequence - FirstSequence >= NSEQUENCEBUTTONS) --CurrentSequence;
  Refresh();
}

void PgfPresenter::OnNextSequence() {
  // The second button must hold a sequence, or the first one would be empty after the move.
  if (!SequenceShown(1)) return;
  CopyLocalDataIntoData();
  // A current sequence on the first button moves along to stay visible: with both indices at 2,
  // both become 3.
  if (CurrentSequence == FirstSequence) ++CurrentSequence;
  ++FirstSequence;
  Refresh();
}

void PgfPresenter::OnLastSequence() {
  const int n = SequenceCount();
  if (n < 2) return;
  CopyLocalDataIntoData();
  // The last sequence stands on the fifth button; the sixth stays free for a new one.
  FirstSequence = std::max(n - 5, 0);
  CurrentSequence = n - 1;
  Refresh();
}

void PgfPresenter::OnFirstSegment() {
  if (FirstSegment == 0) return;
  CopyLocalDataIntoData();
  FirstSegment = 0;
  Refresh();
}

void PgfPresenter::OnPreviousSegment() {
  if (FirstSegment == 0) return;
  CopyLocalDataIntoData();
  --FirstSegment;
  Refresh();
}

void PgfPresenter::OnNextSegment() {
  CopyLocalDataIntoData();
  // The columns may move past the last segment; those without a segment are then empty and
  // disabled.
  if (FirstSegment < INT_MAX) ++FirstSegment;
  Refresh();
}

void PgfPresenter::OnLastSegment() {
  if (CurrentStimulation == nullptr) return;
  // Puts the last segment into the last column: 10 segments with six columns give 4. Six segments
  // or fewer start at 0.
  const int target = std::max(ListObject::Count(CurrentStimulation->Segments) - NCOLUMNS, 0);
  if (target == FirstSegment) return;
  CopyLocalDataIntoData();
  FirstSegment = target;
  Refresh();
}

void PgfPresenter::DrawStimulation(CDC* dc, const RECT& client) {
  preview_.DrawStimulation(dc, client, CurrentStimulation, frame_.GetVHold());
}

void PgfPresenter::DrawSequenceButton(int k, CDC* dc, const RECT& client) {
  dc->FillRect(client, k == CurrentSequence - FirstSequence ? &currentSeqBrush_ : &seqBrush_);
  // The font is made at the first drawing, when a dc is at hand, and kept for later ones.
  if (!seqFont_.IsCreated()) seqFont_.CreatePointFont(80, "times", dc);
  CFont* oldFont = dc->SelectObject(&seqFont_);
  // A long name is cut off at the edge of the button.
  dc->IntersectClipRect(client);
  dc->TextOut(1, 5, Text(PgfId::SequenceButtons[k]));
  // The dc belongs to the caller, so it gets its former font back and does not keep seqFont_
  // selected.
  if (oldFont != nullptr) dc->SelectObject(oldFont);
}

void PgfPresenter::Sorry(const std::string& text) const {
  GetServices().MessageBox({text, "Sorry", MessageButtons::Ok, MessageIcon::None, true});
}
