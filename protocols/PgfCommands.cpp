// The commands of the pulse generator dialog that change the stimulation
// list or the current sequence's segments, and its file commands.

#include <algorithm>
#include <cstdlib>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include "core/util/InputPrompt.h"
#include "core/util/TextHelpers.h"
#include "core/util/ValueBoxes.h"
#include "platform/CFile.h"
#include "platform/Services.h"
#include "protocols/PgfPresenter.h"
#include "protocols/SaveReplacing.h"
#include "protocols/WaveFile.h"

// Selects the last sequence and puts it on the fifth button: with 8 sequences FirstSequence
// becomes 3 and CurrentSequence 7. With fewer than five the buttons start at 0. Only the two
// indices change, so a Refresh has to follow.
void PgfPresenter::ShowLastSequences() {
  const int n = SequenceCount();
  FirstSequence = std::max(n - 5, 0);
  CurrentSequence = n - 1;
}

void PgfPresenter::NewSequence() {
  std::string name;
  InputPrompt prompt;
  if (prompt.AskString(name, "Name") != InputPrompt::Ok) return;
  TrimLeft(name);
  TrimRight(name);
  // The name is compared after trimming and in capitals, so "nil" with spaces around it is refused
  // as well.
  if (UpperAscii(name) == "NIL") {
    Sorry("NIL is an inavlid name");
    return;
  }
  if (VeStimulation::IndexOfName(frame_.pStimList, name) >= 0) {
    Sorry("Name already present. ");
    return;
  }
  // Pending edits are stored while CurrentStimulation is still the edited sequence, because
  // Refresh writes the fields anew.
  CopyLocalDataIntoData();
  auto stim = std::make_unique<VeStimulation>();
  stim->Name = name;
  frame_.pStimList = static_cast<VeStimulation*>(ListObject::Append(frame_.pStimList, stim.release()));
  CurrentSequence = std::max(SequenceCount() - 1, 0);
  // The buttons move on by one whole set when the new sequence lies beyond them: with six buttons
  // starting at 0 and a seventh sequence added, CurrentSequence and FirstSequence both become 6.
  if (CurrentSequence - FirstSequence >= NSEQUENCEBUTTONS) FirstSequence += NSEQUENCEBUTTONS;
  Refresh();
}

void PgfPresenter::OnCopy() {
  if (CurrentStimulation == nullptr) return;
  std::string name = CurrentStimulation->Name;
  InputPrompt prompt;
  if (prompt.AskString(name, "Name") != InputPrompt::Ok) return;
  if (VeStimulation::IndexOfName(frame_.pStimList, name) >= 0) {
    Sorry("Name already present.");
    return;
  }
  // The edits go into the current sequence first, so the clone contains them too.
  CopyLocalDataIntoData();
  VeStimulation* copy = VeStimulation::Clone(CurrentStimulation);
  copy->Name = name;
  frame_.pStimList = static_cast<VeStimulation*>(ListObject::Append(frame_.pStimList, copy));
  ShowLastSequences();
  Refresh();
}

void PgfPresenter::OnMove() {
  int answer = CurrentSequence;
  InputPrompt prompt;
  if (prompt.AskInt(answer, "new index") != InputPrompt::Ok) return;
  // An index past the end means the last place: with 5 sequences, 9 becomes 4. A negative one
  // cancels the move.
  answer = std::min(answer, SequenceCount() - 1);
  if (answer == CurrentSequence || answer < 0) return;
  CopyLocalDataIntoData();
  frame_.pStimList = static_cast<VeStimulation*>(ListObject::Move(frame_.pStimList, CurrentSequence, answer));
  CurrentSequence = FirstSequence = answer;
  Refresh();
}

void PgfPresenter::OnLinked() {
  if (CurrentStimulation == nullptr || CurrentStimulation->HasNoLink()) return;
  const int index = VeStimulation::IndexOfName(frame_.pStimList, CurrentStimulation->LinkedSeq);
  if (index < 0) {
    Sorry("linked sequence not found");
    return;
  }
  CopyLocalDataIntoData();
  CurrentSequence = FirstSequence = index;
  Refresh();
}

void PgfPresenter::OnDelete() {
  if (SequenceCount() < 2) {
    Sorry("can't delete last sequence");
    return;
  }
  const MessageResult answer = GetServices().MessageBox(
      {"Really delete this sequence", "Please confirm", MessageButtons::YesNo, MessageIcon::Question, true});
  if (answer != MessageResult::Yes) return;
  CopyLocalDataIntoData();
  // The pointer would refer to the removed sequence, so it is cleared before the removal, and
  // Refresh finds the new current one by index. Clearing it any earlier would make
  // CopyLocalDataIntoData return without storing anything.
  CurrentStimulation = nullptr;
  frame_.pStimList = VeStimulation::RemoveAt(frame_.pStimList, CurrentSequence);
  CurrentSequence = std::max(CurrentSequence - 1, 0);
  Refresh();
}

void PgfPresenter::OnCopyInInternalBuffer() {
  if (CurrentStimulation == nullptr) return;
  VeStimulation* copy = VeStimulation::Clone(CurrentStimulation);
  VeStimulation::DeleteList(frame_.pCopiedStim);
  frame_.pCopiedStim = copy;
}

void PgfPresenter::OnPaste() {
  if (frame_.pCopiedStim == nullptr) return;
  // A name already in use only brings a warning here, while NewSequence and OnCopy refuse it. The
  // list gets a clone of the buffer, so the same sequence can be pasted again.
  if (VeStimulation::IndexOfName(frame_.pStimList, frame_.pCopiedStim->Name) >= 0)
    GetServices().MessageBox(
        {"Name already present. It is suggested to rename immediately to avoid confusion.", "Attention",
         MessageButtons::Ok, MessageIcon::None, true});
  VeStimulation* copy = VeStimulation::Clone(frame_.pCopiedStim);
  frame_.pStimList = static_cast<VeStimulation*>(ListObject::Append(frame_.pStimList, copy));
  ShowLastSequences();
  Refresh();
}

// Repeats the current segments until the train has the requested number of copies, the existing
// ones included: 3 copies of 2 segments add 4 new ones and end with 6.
void PgfPresenter::OnMakeTrain() {
  SessionState& session = Session();
  int answer = session.TrainCopies;
  InputPrompt prompt;
  if (prompt.AskInt(answer, "Of how many copies of the existing segments shall the train consist?") != InputPrompt::Ok)
    return;
  // The sign is ignored. The number is widened first because the absolute value of INT_MIN does
  // not fit an int; for that input the remembered count is cut to INT_MAX.
  const long long copies = std::llabs(static_cast<long long>(answer));
  session.TrainCopies = static_cast<int>(std::min<long long>(copies, INT_MAX));
  if (copies < 2 || CurrentStimulation == nullptr) return;
  const int m = ListObject::Count(CurrentStimulation->Segments);
  if (m < 1) return;
  if (copies * m > MAXSEGMENTS) {
    Sorry("A train of " + std::to_string(copies) + " copies of " + IntToString(m) +
          " segments would have more than " + IntToString(MAXSEGMENTS) + " segments.");
    return;
  }
  WaitCursor wait;
  // The new segments stay apart from the list until all are built, so the source loop runs over
  // the old segments only, and an exception on the way frees the copies.
  std::vector<std::unique_ptr<VeStimSegment>> train;
  for (long long c = 1; c < copies; ++c) {
    for (VeStimSegment* source = CurrentStimulation->Segments; source != nullptr; source = source->Next()) {
      train.push_back(std::make_unique<VeStimSegment>());
      *train.back() = *source;
      train.back()->Stimulation = CurrentStimulation;
    }
  }
  for (std::size_t i = 1; i < train.size(); ++i) {
    train[i - 1]->next = train[i].get();
    train[i]->prev = train[i - 1].get();
  }
  // There are at least two copies of at least one segment here, so the train is not empty. After
  // the release the chain hangs together by its links alone, and Append joins it to the list.
  ListObject* chain = train.front().get();
  for (std::unique_ptr<VeStimSegment>& segment : train) segment.release();
  CurrentStimulation->Segments = static_cast<VeStimSegment*>(ListObject::Append(CurrentStimulation->Segments, chain));
  CurrentStimulation->NumberOfSegments = ListObject::Count(CurrentStimulation->Segments);
  Refresh();
}

// In a filled column a new segment is inserted at that column's index. In the first free column
// the working segment becomes a new constant one. A free column further right is only cleared and
// disabled, since a segment there would leave a gap.
void PgfPresenter::InsertSegment(int column) {
  if (CurrentStimulation == nullptr) return;
  if (column >= 1 && !ColumnEnabled[column - 1]) {
    ColumnEnabled[column] = 0;
    LocalSegments[column].Reset();
    DisableColumn(column);
    ExchangeFromControls();
    return;
  }
  auto segment = std::make_unique<VeStimSegment>();
  if (!ColumnEnabled[column]) {
    VeStimSegment& working = LocalSegments[column];
    working.DeltaVFactor = 1.0;
    working.DeltaTFactor = 1.0;
    *segment = working;
    segment->Class = VeStimSegment::CONSTANT;
    CurrentStimulation->AddSegment(segment.release());
  } else {
    segment->Stimulation = CurrentStimulation;
    CurrentStimulation->Segments = static_cast<VeStimSegment*>(
        ListObject::InsertAt(CurrentStimulation->Segments, segment.release(), FirstSegment + column));
  }
  CurrentStimulation->NumberOfSegments = ListObject::Count(CurrentStimulation->Segments);
  CopyDataIntoLocalData();
  Refresh();
}

void PgfPresenter::DeleteSegment(int column) {
  if (CurrentStimulation == nullptr || !ColumnEnabled[column]) return;
  CurrentStimulation->Segments = VeStimSegment::RemoveAt(CurrentStimulation->Segments, FirstSegment + column);
  CurrentStimulation->NumberOfSegments = ListObject::Count(CurrentStimulation->Segments);
  CopyDataIntoLocalData();
  Refresh();
}

void PgfPresenter::OnLoad() {
  FileDialogRequest request;
  request.title = "Open";
  request.initialName = frame_.StimFileName;
  std::optional<std::string> path = GetServices().OpenFileDialog(request);
  if (!path) return;
  CFile file;
  if (!file.Open(*path, CFile::modeRead)) {
    Sorry("could not open stim file for read");
    return;
  }
  VeStimulation* list = nullptr;
  {
    WaitCursor wait;
    list = VeStimulation::ReadListFromFile(&file, frame_.GetFileVersion());
  }
  if (list == nullptr) {
    Sorry("ERROR READING STIM FILE");
    return;
  }
  frame_.StimFileName = *path;
  // Only a list that was read replaces the old one. The pointer into the old list is cleared
  // before that list is deleted, and Refresh sets it again from index 0.
  CurrentStimulation = nullptr;
  VeStimulation::DeleteList(frame_.pStimList);
  frame_.pStimList = list;
  frame_.WriteStimItem();
  CurrentSequence = FirstSequence = 0;
  Refresh();
}

void PgfPresenter::OnSave() {
  FileDialogRequest request;
  request.title = "Save As";
  request.initialName = frame_.StimFileName;
  std::optional<std::string> path = GetServices().SaveFileDialog(request);
  if (!path) return;
  // The list goes into a new file that replaces the old one only when
  // everything was written, so a failed save keeps the previous file.
  bool opened = false;
  // If the callback never ran, opened is still false and the failure is reported as one of
  // opening. In that case neither StimFileName nor the list has been changed, because both happen
  // inside the callback.
  const bool written = SaveFileReplacing(*path, [&](CFile* file) {
    opened = true;
    frame_.StimFileName = *path;
    WaitCursor wait;
    CopyLocalDataIntoData();
    return VeStimulation::WriteListOnFile(file, frame_.pStimList, frame_.GetFileVersion());
  });
  if (!opened) {
    Sorry("Could not open file for output.");
    return;
  }
  if (!written) {
    Sorry("Could not write stim on file.");
    return;
  }
  title_ = *path;
  frame_.WriteStimItem();
}

// Duration follows from the samples: 200 points at a SampleInterval of 0.5 give 100.
// CurrentStimulation must be set, which ReadWaveFile checks before it calls this.
void PgfPresenter::ReplaceWaveSamples(VeStimSegment& segment, WaveSamples samples) {
  segment.WavePoints = std::move(samples.Points);
  segment.NWavePoints = samples.Count;
  segment.Duration = segment.NWavePoints * CurrentStimulation->SampleInterval;
  segment.Class = VeStimSegment::WAVE;
  // The samples are the voltage; a holding-potential flag would hide them in the dialog.
  segment.VHold = 0;
}

// Remembers the segment's class and holding flag as they are when the list gets the focus.
// ReadWaveFile needs them when choosing a wave file is cancelled or fails.
void PgfPresenter::OnClassListFocus(int column) {
  const VeStimSegment* segment =
      CurrentStimulation == nullptr ? nullptr : CurrentStimulation->GetSegment(FirstSegment + column);
  classChoice_[column] = segment == nullptr ? ClassChoice{} : ClassChoice{segment, segment->Class, segment->VHold};
}

void PgfPresenter::RestoreClassChoice(int column, VeStimSegment& segment) const {
  const ClassChoice& choice = classChoice_[column];
  // The column may show another segment by now, and the remembered class does not belong to that
  // one.
  if (choice.Segment != &segment) return;
  segment.Class = choice.Class;
  segment.VHold = choice.VHold;
}

// Turns the column's segment into a wave with samples from a chosen file; a segment that is
// already a wave keeps its samples. While ReadingWaveFile is set, CopyLocalDataIntoData does
// nothing, so working copies that do not match the segment yet cannot overwrite it, and a nested
// call opens no second dialog.
void PgfPresenter::ReadWaveFile(int column) {
  if (CurrentStimulation == nullptr) return;
  if (!ReadingWaveFile) {
    VeStimSegment* segment = CurrentStimulation->GetSegment(FirstSegment + column);
    if (segment == nullptr) {
      LocalSegments[column].Class = VeStimSegment::CONSTANT;
      LocalSegments[column].VHold = 0;
      EnableColumnByClass(column);
      CopyLocalDataIntoData();
      Refresh();
      return;
    }
    if (segment->Class == VeStimSegment::WAVE) {
      ExchangeFromControls();
    } else {
      ReadingWaveFile = true;
      FileDialogRequest request;
      request.title = "Open";
      request.initialName = Session().WaveFileName;
      std::optional<std::string> path = GetServices().OpenFileDialog(request);
      WaveSamples samples;
      if (path) {
        Session().WaveFileName = *path;
        CFile file;
        if (!file.Open(*path, CFile::modeRead)) {
          Sorry("could not open wave file for read");
          path.reset();
        } else {
          samples = ReadWaveSamples(&file);
          if (samples.Count < 1) {
            Sorry("less than 1 point read");
            path.reset();
          }
        }
      }
      // After a cancel, a failed open or a file without points, the remembered class goes back
      // into the segment, and the columns are then filled from the data again so that the class
      // list follows.
      if (!path) {
        RestoreClassChoice(column, *segment);
        CopyDataIntoLocalData();
        ReadingWaveFile = false;
        return;
      }
      ReplaceWaveSamples(*segment, std::move(samples));
      ShowIntAsDouble(segment->NWavePoints, "NPoints read");
      CopyDataIntoLocalData();
      ExchangeFromControls();
      ReadingWaveFile = false;
      ExchangeFromControls();
    }
  }
  LocalSegments[column].Class = VeStimSegment::WAVE;
  LocalSegments[column].VHold = 0;
  EnableColumnByClass(column);
  // Once the flag is down, this stores the other columns and recomputes Duration. The samples
  // stay, because the working copy of a wave column is not copied back.
  CopyLocalDataIntoData();
  Refresh();
}
