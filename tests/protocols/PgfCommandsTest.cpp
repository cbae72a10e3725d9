/*
 * Drives the sequence editor's commands through its dialog and checks the list of VeStimulation
 * records behind it. Each test builds a list with MakeList, opens the dialog and queues answers
 * for prompts, message boxes or file dialogs before it calls a command. Afterwards it compares the
 * names, the current selection and the recorded box texts. The list lives in frame and outlasts a
 * single dialog, so loops over cases must delete it and build it again. Edits typed into a field
 * reach the record only when a command commits them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/protocols/PgfFixture.h"

namespace {

using namespace PgfId;

TEST_F(PgfTest, NewSequenceNameRules) {
  struct Case {
    std::optional<std::string> answer;
    const char* message;
    std::vector<std::string> names;
  };
  // The answer is trimmed and then compared: " nil " is refused in either case, while a clash with
  // an existing name needs the same case, so "iv" may stand beside "IV".
  const Case cases[] = {
      {std::nullopt, nullptr, {"IV", "A"}},
      {" nil ", "NIL is an inavlid name", {"IV", "A"}},
      {"IV", "Name already present. ", {"IV", "A"}},
      {"iv", nullptr, {"IV", "A", "iv"}},
      {"  B ", nullptr, {"IV", "A", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.value_or("(cancel)"));
    VeStimulation::DeleteList(frame.pStimList);
    // MakeList appends to the list it finds, so the pointer to the deleted records has to be
    // cleared first.
    frame.pStimList = nullptr;
    MakeList({"IV", "A"});
    Open();
    host->boxes.clear();
    host->prompts.clear();
    host->promptAnswers.push_back(c.answer);
    // Two sequences occupy the buttons 0 and 1; the button after them asks for a new one.
    dialog->OnSequenceButton(2);
    ASSERT_EQ(host->prompts.size(), 1u);
    EXPECT_EQ(host->prompts[0].initialText, "");
    EXPECT_EQ(BoxTexts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    if (c.message) {
      EXPECT_EQ(host->boxes[0].caption, "Sorry");
    }
    EXPECT_EQ(Names(), c.names);
    // Only an accepted name adds a third sequence and selects it; otherwise the first stays
    // current.
    EXPECT_EQ(dialog->CurrentSequence, static_cast<int>(c.names.size()) == 3 ? 2 : 0);
  }
  // Looks at the sequence added by the last case, B: it starts without segments.
  VeStimulation* added = static_cast<VeStimulation*>(ListObject::GetAt(frame.pStimList, 2));
  EXPECT_EQ(added->NumberOfSegments, 0);
  EXPECT_EQ(added->SampleInterval, 0.1);
}

TEST_F(PgfTest, CopyNeedsANewNameAndCopiesTheCommittedSequence) {
  MakeList({"IV", "A"});
  Open();
  host->promptAnswers.push_back(std::nullopt);
  dialog->OnCopy();
  EXPECT_EQ(host->prompts.back().initialText, "IV");
  EXPECT_TRUE(host->boxes.empty());

  host->promptAnswers.push_back("IV");  // the proposal, confirmed
  dialog->OnCopy();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Name already present."}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"IV", "A"}));

  // This edit is not committed yet. OnCopy has to commit before it copies, so both the original
  // and the copy show 7.
  dialog->SetText(NumberSweeps, "7");
  host->promptAnswers.push_back("NIL");
  dialog->OnCopy();
  EXPECT_EQ(Names(), (std::vector<std::string>{"IV", "A", "NIL"}));
  EXPECT_EQ(dialog->CurrentSequence, 2);
  EXPECT_EQ(frame.pStimList->NumberSweeps, 7);
  EXPECT_EQ(Current().NumberSweeps, 7);
  // Changing the copy's segment must leave the original's at 1.0, which shows that the segments
  // are copied as well.
  Current().GetSegment(0)->Duration = 42.0;
  EXPECT_EQ(frame.pStimList->GetSegment(0)->Duration, 1.0);
}

TEST_F(PgfTest, CopyOntoASixthSequenceShowsTheLastFive) {
  MakeList({"S0", "S1", "S2", "S3", "S4", "S5"});
  Open();
  host->promptAnswers.push_back("copy");
  dialog->OnCopy();
  // The list now has seven sequences with the indices 0 to 6, so the last five begin at 2.
  EXPECT_EQ(dialog->FirstSequence, 2);
  EXPECT_EQ(dialog->CurrentSequence, 6);
}

TEST_F(PgfTest, MoveTakesTheAnswerWithinTheList) {
  struct Case {
    std::optional<std::string> answer;
    std::vector<std::string> names;
    int current;
  };
  // An answer outside the list is brought to its nearest end: 99 becomes 3 and -1 becomes 0. The
  // number is the place after the move, so 2 turns ABCD into BCAD.
  const Case cases[] = {
      {"99", {"B", "C", "D", "A"}, 3},
      {"-1", {"A", "B", "C", "D"}, 0},
      {"0", {"A", "B", "C", "D"}, 0},
      {std::nullopt, {"A", "B", "C", "D"}, 0},
      {"2", {"B", "C", "A", "D"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.value_or("(cancel)"));
    VeStimulation::DeleteList(frame.pStimList);
    frame.pStimList = nullptr;
    MakeList({"A", "B", "C", "D"});
    Open();
    host->promptAnswers.push_back(c.answer);
    dialog->OnMove();
    EXPECT_EQ(host->prompts.back().prompt, "new index");
    EXPECT_EQ(host->prompts.back().initialText, "0");
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(dialog->CurrentSequence, c.current);
    EXPECT_EQ(dialog->FirstSequence, c.current);
    // The selection follows the moved sequence instead of staying at its old index.
    EXPECT_EQ(Current().Name, "A");
  }
}

TEST_F(PgfTest, LinkedGoesToTheSequenceNamedAsLink) {
  MakeList({"A", "B", "C"});
  Open();
  // The name nil, in lower case too, means no link, so the command does nothing and shows no
  // message.
  dialog->SetText(LinkedSeq, "nil");
  dialog->CommitAndRefresh();
  dialog->OnLinked();
  EXPECT_EQ(dialog->CurrentSequence, 0);
  EXPECT_TRUE(host->boxes.empty());

  // Link names are matched with their case, so "c" does not find "C".
  dialog->SetText(LinkedSeq, "c");
  dialog->CommitAndRefresh();
  dialog->OnLinked();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"linked sequence not found"}));
  EXPECT_EQ(dialog->CurrentSequence, 0);

  dialog->SetText(LinkedSeq, "C");
  dialog->CommitAndRefresh();
  dialog->OnLinked();
  EXPECT_EQ(dialog->CurrentSequence, 2);
  EXPECT_EQ(dialog->FirstSequence, 2);
}

TEST_F(PgfTest, DeleteKeepsOneSequenceAndAsksFirst) {
  MakeList({"A"});
  Open();
  dialog->OnDelete();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"can't delete last sequence"}));

  // Appends to the list that still holds A, giving A, B, C with A current.
  MakeList({"B", "C"});
  host->boxes.clear();
  host->boxAnswers.push_back(MessageResult::No);
  dialog->OnDelete();
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Really delete this sequence");
  EXPECT_EQ(host->boxes[0].caption, "Please confirm");
  EXPECT_EQ(host->boxes[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(host->boxes[0].icon, MessageIcon::Question);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));

  host->boxAnswers.push_back(MessageResult::Yes);
  dialog->OnDelete();
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C"}));
  // The next sequence moves up into index 0 and becomes current.
  EXPECT_EQ(dialog->CurrentSequence, 0);
  EXPECT_EQ(Current().Name, "B");

  // Selects the last sequence. After its deletion index 1 no longer exists, so the selection has
  // to fall back to B.
  dialog->OnSequenceButton(1);
  host->boxAnswers.push_back(MessageResult::Yes);
  dialog->OnDelete();
  EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(Current().Name, "B");
}

TEST_F(PgfTest, InternalBufferPastesCopiesUnderItsName) {
  MakeList({"A", "B"});
  Open();
  // Nothing has been copied yet, so pasting changes nothing.
  dialog->OnPaste();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));

  dialog->OnCopyInInternalBuffer();
  ASSERT_NE(frame.pCopiedStim, nullptr);
  // The buffer holds a single sequence, without a link to B, which followed the original.
  EXPECT_EQ(frame.pCopiedStim->next, nullptr);
  dialog->OnPaste();
  // The duplicate name brings a warning only; the copy is pasted all the same.
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Name already present. It is suggested to rename immediately to avoid confusion."}));
  EXPECT_EQ(host->boxes[0].caption, "Attention");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "A"}));
  EXPECT_EQ(dialog->CurrentSequence, 2);
  // Alters the pasted sequence. The next paste must still give 0.0, as each paste makes its own
  // copy of the buffer.
  Current().GetSegment(0)->Voltage = 55.0;
  dialog->OnPaste();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "A", "A"}));
  EXPECT_EQ(Current().GetSegment(0)->Voltage, 0.0);
}

TEST_F(PgfTest, MakeTrainRepeatsTheSegmentsWithinTheCapacity) {
  struct Case {
    std::string answer;
    int segments;
    const char* message;
    const char* nextProposal;
  };
  // The sign is dropped, so -3 gives 3 * 2 = 6 segments. 5000 copies reach the limit of 10000
  // exactly, and 5001 would need 10002. The magnitude of -2147483648 does not fit an int: the
  // message shows it in full, but the next proposal is held at 2147483647.
  const Case cases[] = {
      {"-3", 6, nullptr, "3"},
      {"1", 2, nullptr, "1"},
      {"5001", 2, "A train of 5001 copies of 2 segments would have more than 10000 segments.", "5001"},
      {"-2147483648", 2, "A train of 2147483648 copies of 2 segments would have more than 10000 segments.",
       "2147483647"},
      {"5000", 10000, nullptr, "5000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    VeStimulation::DeleteList(frame.pStimList);
    frame.pStimList = nullptr;
    // The session remembers the last number across dialogs; without this reset the first proposal
    // would not be 1.
    PgfPresenter::Session() = PgfPresenter::SessionState{};
    MakeList({"train"});
    Open();
    host->boxes.clear();
    host->promptAnswers.push_back(c.answer);
    dialog->OnMakeTrain();
    EXPECT_EQ(host->prompts.back().prompt, "Of how many copies of the existing segments shall the train consist?");
    EXPECT_EQ(host->prompts.back().initialText, "1");
    EXPECT_EQ(Current().NumberOfSegments, c.segments);
    // The stored count and the real length of the linked list have to agree.
    EXPECT_EQ(ListObject::Count(Current().Segments), c.segments);
    EXPECT_EQ(BoxTexts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    // The second prompt is cancelled; it serves only to read the proposal left by the first
    // answer, which is remembered even when the train was refused.
    host->promptAnswers.push_back(std::nullopt);
    dialog->OnMakeTrain();
    EXPECT_EQ(host->prompts.back().initialText, c.nextProposal);
  }
  int i = 0;
  // Walks the 10000 segments of the last case. The durations 1 and 2 must alternate, and each
  // copied segment must point to the sequence that holds it.
  for (VeStimSegment* s = Current().Segments; s != nullptr; s = s->Next(), ++i) {
    ASSERT_EQ(s->Duration, i % 2 + 1.0) << i;
    ASSERT_EQ(s->Stimulation, &Current());
  }
}

TEST_F(PgfTest, InsertButtonsAddOnlyDirectlyAfterTheLastSegment) {
  MakeList({"IV"}, 2);
  Open();
  // The segments have the indices 0 and 1, so column 3 would leave a gap and is ignored.
  dialog->InsertSegment(3);
  EXPECT_EQ(Current().NumberOfSegments, 2);
  EXPECT_FALSE(dialog->IsEnabled(ClassLists[3]));

  // Column 2 comes directly after the last segment, so a segment with default values is appended.
  dialog->InsertSegment(2);
  ASSERT_EQ(Current().NumberOfSegments, 3);
  const VeStimSegment& appended = *Current().GetSegment(2);
  EXPECT_EQ(appended.Class, VeStimSegment::CONSTANT);
  EXPECT_EQ(appended.Voltage, 0.0);
  EXPECT_EQ(appended.Duration, 0.0);
  EXPECT_EQ(appended.DeltaVFactor, 1.0);
  EXPECT_EQ(appended.DeltaTFactor, 1.0);
  EXPECT_EQ(appended.Stimulation, &Current());
  EXPECT_EQ(dialog->ColumnEnabled[2], 1);

  // Within the list the new segment goes before the one at the index: the durations 1, 2, 0 become
  // 1, 0, 2, 0.
  dialog->InsertSegment(1);
  ASSERT_EQ(Current().NumberOfSegments, 4);
  EXPECT_EQ(Current().GetSegment(0)->Duration, 1.0);
  EXPECT_EQ(Current().GetSegment(1)->Duration, 0.0);
  EXPECT_EQ(Current().GetSegment(2)->Duration, 2.0);
  // The columns are refreshed too, so the shifted segment's duration appears one column further
  // on.
  EXPECT_EQ(dialog->Text(SegmentFields[2][1]), "2.");

  dialog->DeleteSegment(0);
  EXPECT_EQ(Current().NumberOfSegments, 3);
  EXPECT_EQ(Current().GetSegment(0)->Duration, 0.0);
  // A column without a segment is ignored without a message.
  dialog->DeleteSegment(5);
  EXPECT_EQ(Current().NumberOfSegments, 3);
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(PgfTest, LoadReplacesTheListOnlyWhenTheFileHoldsASequence) {
  MakeList({"old"});
  frame.StimFileName = "/before.pgf";
  Open();
  // Kept to show that a failed load leaves the very same list in place, not an equal copy.
  VeStimulation* old = frame.pStimList;

  const std::string empty = Scratch("empty.pgf");
  WriteText(empty, "");
  struct Case {
    std::optional<std::string> path;
    const char* message;
  };
  // A cancelled dialog is silent, while a missing file and a file without any sequence each bring
  // their own message.
  const Case failures[] = {
      {std::nullopt, nullptr},
      {Scratch("missing.pgf"), "could not open stim file for read"},
      {empty, "ERROR READING STIM FILE"},
  };
  for (const Case& c : failures) {
    host->boxes.clear();
    host->openAnswers.push_back(c.path);
    dialog->OnLoad();
    EXPECT_EQ(host->fileDialogs.back().initialName, "/before.pgf");
    EXPECT_EQ(BoxTexts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(frame.pStimList, old);
    EXPECT_EQ(frame.StimFileName, "/before.pgf");
    EXPECT_TRUE(host->profile.empty());
  }

  std::unique_ptr<VeStimulation> saved(MakeStim("first", 1));
  saved->next = MakeStim("second", 3);
  saved->next->prev = saved.get();
  const std::string path = Scratch("two.pgf");
  {
    // The inner scope closes the file before the dialog reads it.
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate));
    ASSERT_TRUE(VeStimulation::WriteListOnFile(&file, saved.get(), 3));
  }
  // The unique_ptr deletes only the head, so the rest of the chain is freed here.
  VeStimulation::DeleteList(saved->Next());
  host->openAnswers.push_back(path);
  dialog->OnLoad();
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(frame.StimFileName, path);
  EXPECT_EQ((host->profile[{"StimSection", "StimItem"}]), path);
  EXPECT_EQ(dialog->CurrentSequence, 0);
  EXPECT_EQ(dialog->Title(), path);
}

TEST_F(PgfTest, SaveCommitsAndWritesTheListThatLoadReadsBack) {
  MakeList({"A", "B"});
  Open();
  // The folder does not exist, so the save fails and the profile must stay empty.
  host->saveAnswers.push_back(Scratch("no/such/folder/x.pgf"));
  dialog->OnSave();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Could not open file for output."}));
  EXPECT_TRUE(host->profile.empty());

  const std::string path = Scratch("saved.pgf");
  // The edit is still only in the field. Reading 9 back from the file shows that OnSave commits
  // before it writes.
  dialog->SetText(NumberSweeps, "9");
  host->saveAnswers.push_back(path);
  dialog->OnSave();
  // The one box is left from the failed save, so the successful one added none.
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(frame.StimFileName, path);
  EXPECT_EQ(dialog->Title(), path);
  EXPECT_EQ((host->profile[{"StimSection", "StimItem"}]), path);

  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead));
  std::unique_ptr<VeStimulation> read(VeStimulation::ReadListFromFile(&file, 3));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Name, "A");
  EXPECT_EQ(read->NumberSweeps, 9);
  EXPECT_EQ(read->Next()->Name, "B");
  // Frees B; the unique_ptr takes care of A.
  VeStimulation::DeleteList(read->Next());
}

TEST_F(PgfTest, WaveFileOf250NumbersMakesA25MillisecondSegment) {
  MakeList({"IV"}, 2);
  // Set so that the later check can see the change to WAVE put it back to 0.
  frame.pStimList->GetSegment(1)->VHold = 1;
  Open();
  std::string text;
  // The values run from -3 to 3 and repeat, so the last one is 249 % 7 - 3 = 1.
  for (int i = 0; i < 250; ++i) text += std::to_string(i % 7 - 3) + "\n";
  const std::string path = Scratch("wave.txt");
  WriteText(path, text);
  host->openAnswers.push_back(path);
  // The selection is set first because OnClassChange reads the new class from it.
  dialog->SetSelection(ClassLists[1], PgfPresenter::WAVEPOSITION);
  dialog->OnClassChange(1);

  const VeStimSegment& wave = *Current().GetSegment(1);
  EXPECT_EQ(wave.Class, VeStimSegment::WAVE);
  EXPECT_EQ(wave.VHold, 0);
  ASSERT_EQ(wave.NWavePoints, 250);
  EXPECT_EQ(wave.WavePoints[0], -3.0);
  EXPECT_EQ(wave.WavePoints[249], 249 % 7 - 3.0);
  // 250 points at 0.1 each give 25, replacing the segment's earlier duration of 2.
  EXPECT_DOUBLE_EQ(wave.Duration, 25.0);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "250.");
  EXPECT_EQ(host->boxes[0].caption, "NPoints read");
  EXPECT_EQ(dialog->Selection(ClassLists[1]), PgfPresenter::WAVEPOSITION);
  // A wave takes its values from the file, so the segment's number fields are locked.
  for (int id : SegmentFields[1]) EXPECT_FALSE(dialog->IsEnabled(id));
  EXPECT_FALSE(dialog->ReadingWaveFile);

  // Choosing WAVE again asks for no file; the next file dialog starts at the last wave file.
  dialog->OnClassChange(1);
  // The count is still 1, so the repeated choice opened no dialog.
  EXPECT_EQ(host->fileDialogs.size(), 1u);
  dialog->SetSelection(ClassLists[0], PgfPresenter::WAVEPOSITION);
  // Cancelling is enough here, as only the proposed name matters.
  host->openAnswers.push_back(std::nullopt);
  dialog->OnClassChange(0);
  EXPECT_EQ(host->fileDialogs.back().initialName, path);
}

TEST_F(PgfTest, WaveFileThatGivesNoSampleLeavesTheSegmentAsItWas) {
  const std::string words = Scratch("words.txt");
  // The first line is no number. Reading stops there, so the numbers after it do not count.
  WriteText(words, "volts\n1\n2\n");
  struct Case {
    std::optional<std::string> path;
    const char* message;
  };
  const Case cases[] = {
      {std::nullopt, nullptr},
      {Scratch("missing.txt"), "could not open wave file for read"},
      {words, "less than 1 point read"},
  };
  MakeList({"IV"}, 2);
  Open();
  // The cases share one dialog, which works because each failure must leave the segment as it was.
  for (const Case& c : cases) {
    host->boxes.clear();
    host->openAnswers.push_back(c.path);
    dialog->SetSelection(ClassLists[1], PgfPresenter::WAVEPOSITION);
    dialog->OnClassChange(1);
    EXPECT_EQ(BoxTexts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    const VeStimSegment& segment = *Current().GetSegment(1);
    EXPECT_EQ(segment.Class, VeStimSegment::CONSTANT);
    EXPECT_EQ(segment.NWavePoints, 0);
    EXPECT_EQ(segment.Duration, 2.0);
    // The list box had been set to WAVE, so the failed change has to put it back to match the
    // record.
    EXPECT_EQ(dialog->Selection(ClassLists[1]), PgfPresenter::CONSTANTPOSITION);
    EXPECT_FALSE(dialog->ReadingWaveFile);
  }
}

}  // namespace
