/*
 * Writes small measured-data collections into a temporary folder, loads them through the menu
 * handlers and checks the resulting program state. A collection lists oocyte files, an oocyte file
 * lists data-set files with their conditions, and a data-set file lists binary files; the whole
 * chain has to be on disk before Load runs. Load queues the collection's path as the file dialog's
 * answer, so the tests judge a run by Data(), the recorded message boxes and the text drawn in the
 * fake window. Tests that load repeatedly rewrite the same file names and clear the boxes in
 * between.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/data/MeasuredDataFixture.h"

namespace {
// GoogleTest builds a new fixture object for each test, so folder, program state and scripted
// services start afresh. Within one test they carry over from Load to Load, which the tests of
// replaced or kept data depend on.
struct MeasuredDataLoad : MeasuredDataFixture, ::testing::Test {
  // A tail file of n sweeps of m points; sample k of sweep i is 100 i + k.
  std::string WriteTailFile(const std::string& name, int n, int m, double scale = 1.0) {
    ExportBinaryHeader h;
    h.NTraces = n;
    h.NPoints = m;
    // Offset and interval put sample k at (3 + k) x 0.001, the rule behind the time checks below;
    // sample 2 lies at 0.005.
    h.Offset = 3;
    h.SampleInterval = 0.001;
    h.VT = -120.0;
    h.DVT = 10.0;
    std::vector<double> samples;
    // Samples go out sweep after sweep. With distinct values per sweep and point, a swapped index
    // shows up: sample 2 of sweep 1 is 102, sample 1 of sweep 2 is 201.
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < m; ++k) samples.push_back(scale * (100 * i + k));
    return folder.Write(name, ExportBinaryBytes(h, samples));
  }
  // A new-format file of one sweep of m points.
  std::string WriteNewFile(const std::string& name, int m) {
    NewDataHeader h;
    // The sweep count is not set here, so the single sweep rests on the default of NewDataHeader.
    h.NPoints = m;
    return folder.Write(name, NewDataBytes(h, std::vector<double>(static_cast<std::size_t>(m), 1.5)));
  }
  // One oocyte holding one data set of the given binary files.
  std::string WriteSingleSet(const std::string& binaryNames) {
    // Overwrites o1.txt, s1.txt and the collection, so a second call in one test replaces the
    // first set. The binary files must be written separately before the load.
    folder.Write("o1.txt", "s1.txt 0\n");
    folder.Write("s1.txt", binaryNames + "\n");
    return WriteCollection("o1.txt");
  }
};
}  // namespace

TEST_F(MeasuredDataLoad, ReadsTheFourLevelsWithTheFolderPrefix) {
  WriteTailFile("a.bin", 2, 4);
  WriteTailFile("b.bin", 1, 4, -2.0);
  WriteTailFile("c.bin", 3, 5, 0.5);
  folder.Write("o1.txt", "s1.txt 0\ns2.txt 1\n");
  folder.Write("o2.txt", "s2.txt 1\n");
  // The leading space before b.bin and the missing final newline check that names are separated by
  // white space, not by exact lines.
  folder.Write("s1.txt", "a.bin\n b.bin");
  folder.Write("s2.txt", "c.bin");
  Load(WriteCollection("o1.txt o2.txt"), false, 1.0, &window);

  ASSERT_EQ(Data().NOocytes, 2);
  EXPECT_FALSE(Data().NewData);
  EXPECT_EQ(Data().FileName, "cells.all");
  EXPECT_EQ(program.DataTitle, "cells.all");
  const Oocyte& first = Data().Oocytes[0];
  ASSERT_EQ(first.NDataSets, 2);
  EXPECT_EQ(first.DataSets[1].Condition, 1);
  EXPECT_EQ(Data().Oocytes[1].DataSets[0].Condition, 1);
  const DataSet& set = first.DataSets[0];
  ASSERT_EQ(set.NFiles, 2);
  EXPECT_EQ(set.FileNames[1], folder.Path("b.bin"));
  const ExportBinary& a = set.Files[0];
  EXPECT_EQ(a.Type, 1);
  EXPECT_EQ(a.NTraces, 2);
  EXPECT_EQ(a.NPoints, 4);
  EXPECT_EQ(a.Offset, 3);
  EXPECT_EQ(a.DVT, 10.0);
  EXPECT_EQ(a.Compressed, 0);
  // An uncompressed tail file stores no time table, so PointTime has to work from offset and
  // interval: (3 + 2) x 0.001 = 0.005.
  EXPECT_TRUE(a.Times.empty());
  EXPECT_EQ(a.Data[1][2], 102.0);
  EXPECT_DOUBLE_EQ(a.PointTime(2), 0.005);
  // b.bin holds -2 x 3 = -6 at most in size; c.bin 0.5 x 204 = 102.
  EXPECT_EQ(first.MaxAbsValue, 103.0);
  EXPECT_EQ(Data().Oocytes[1].MaxAbsValue, 102.0);
  // Sweeps are counted once per naming, not once per file: a.bin gives 2, b.bin 1, and c.bin 3 for
  // each of the two oocytes that list s2.txt, 9 together.
  EXPECT_EQ(program.NTotalTraces, 2 + 1 + 3 + 3);

  // Without compression only the name of each file is shown.
  std::vector<std::string> lines;
  for (auto& dc : window.contexts)
    for (const RecordingDC::Call& call : dc->CallsOf(RecordingDC::Kind::TextOut)) lines.push_back(call.text);
  // One line per file loaded: a.bin, b.bin, and c.bin twice, since both oocytes name it. The text
  // may be spread over several device contexts, so all of them are searched.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "loading " + folder.Path("a.bin") + "        ");
  EXPECT_EQ(window.Outstanding(), 0);
  EXPECT_TRUE(services->boxes.empty());
}

TEST_F(MeasuredDataLoad, CompressesAndShowsTheProgressOfEachSweep) {
  WriteTailFile("a.bin", 2, 1000);
  Load(WriteSingleSet("a.bin"), false, 1.05, &window);
  ASSERT_EQ(Data().NOocytes, 1);
  const ExportBinary& file = Data().Oocytes[0].DataSets[0].Files[0];
  EXPECT_EQ(file.NPoints, 143);
  // Once compressed, points are no longer evenly spaced, so each bin needs its own entry in Times,
  // and PointTime must return that entry.
  EXPECT_EQ(file.Compressed, 1);
  ASSERT_EQ(file.Times.size(), 143u);
  // The last bin averages samples 972 to 999 of sweep 1.
  EXPECT_DOUBLE_EQ(file.Data[1][142], 100 + 985.5);
  EXPECT_DOUBLE_EQ(file.Times[142], (3 + 985.5) * 0.001);
  EXPECT_DOUBLE_EQ(file.PointTime(142), file.Times[142]);

  struct Line {
    int x, y;
    std::string text;
  };
  std::vector<Line> lines;
  for (auto& dc : window.contexts)
    for (const RecordingDC::Call& call : dc->CallsOf(RecordingDC::Kind::TextOut))
      lines.push_back({call.points[0].x, call.points[0].y, call.text});
  // The first sweep accounts for the five lines compared in full and the last line belongs to
  // sweep 1. The three lines between are checked only through the total of nine.
  ASSERT_EQ(lines.size(), 9u);
  const int h = 16;
  const std::vector<Line> expected = {{50, 80, "loading " + folder.Path("a.bin") + "        "},
                                      {50, 100, "loading tail "},
                                      {50, 100 + h, "NPoints 1000          "},
                                      {50, 100 + 2 * h, "NCompressedPoints 143          "},
                                      {50, 100 + 4 * h, "loading trace 0          "}};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(lines[k].x, expected[k].x) << k;
    EXPECT_EQ(lines[k].y, expected[k].y) << k;
    EXPECT_EQ(lines[k].text, expected[k].text) << k;
  }
  EXPECT_EQ(lines[8].text, "loading trace 1          ");
}

TEST_F(MeasuredDataLoad, SlowGateHeaderIs104Bytes) {
  ExportBinaryHeader h;
  h.Type = 4;
  h.NTraces = 1;
  h.NPoints = 2;
  h.VC = -30.0;
  const std::string bytes = ExportBinaryBytes(h, {5.5, -6.5});
  // The 16 bytes after the header are the two samples of 8 bytes each. A wrong header length would
  // shift them and spoil the sample checks below.
  ASSERT_EQ(bytes.size(), 104u + 16u);
  folder.Write("g.bin", bytes);
  Load(WriteSingleSet("g.bin"), false);
  ASSERT_EQ(Data().NOocytes, 1);
  const ExportBinary& file = Data().Oocytes[0].DataSets[0].Files[0];
  // The test does not set this value; it comes from what the header helper fills in, and shows
  // that the slow gate fields are read at their right places.
  EXPECT_EQ(file.SlowGateValues[1], 12.0);
  EXPECT_EQ(file.VC, -30.0);
  EXPECT_EQ(file.Data[0][0], 5.5);
  EXPECT_EQ(file.Data[0][1], -6.5);
}

TEST_F(MeasuredDataLoad, NewFormatKeepsItsTimesAndProtocol) {
  NewDataHeader h;
  h.NTraces = 1;
  h.NPoints = 3;
  h.Offset = 2;
  h.SampleInterval = 0.01;
  h.Concentration = 0.25;
  h.NSegments = 2;
  h.V[1] = -20.0;
  h.DT[0] = 0.5;
  const std::string bytes = NewDataBytes(h, {1.0, 2.0, 3.0});
  ASSERT_EQ(bytes.size(), 452u + 24u);
  folder.Write("n.bin", bytes);
  Load(WriteSingleSet("n.bin"), true);
  ASSERT_EQ(Data().NOocytes, 1);
  EXPECT_TRUE(Data().NewData);
  EXPECT_TRUE(Data().Oocytes[0].DataSets[0].NewData);
  const NewDataFile& file = Data().Oocytes[0].DataSets[0].NewFiles[0];
  EXPECT_EQ(file.Concentration, 0.25);
  EXPECT_EQ(file.UnusedValues[9], 109.0);
  EXPECT_EQ(file.NSegments, 2);
  EXPECT_EQ(file.V[1], -20.0);
  EXPECT_EQ(file.DT[0], 0.5);
  EXPECT_EQ(file.Compressed, 0);
  // Unlike the export format, the new format fills Times even without compression. Point 2 lies at
  // (2 + 2) x 0.01 = 0.04.
  ASSERT_EQ(file.Times.size(), 3u);
  EXPECT_DOUBLE_EQ(file.Times[2], 0.04);
  EXPECT_EQ(file.Data[0][2], 3.0);
  // The condition table is left alone.
  EXPECT_EQ(program.Conditions->NConditions, 0);
}

TEST_F(MeasuredDataLoad, FolderPrefixRule) {
  WriteTailFile("sub/a.bin", 1, 2);
  folder.Write("sub/o1.txt", "s1.txt 0\n");
  folder.Write("sub/s1.txt", "a.bin\n");
  // A folder named without its slash gets one, and only one.
  Load(folder.Write("x.all", folder.Path("sub") + " o1.txt"), false);
  ASSERT_EQ(Data().NOocytes, 1);
  EXPECT_EQ(Data().Oocytes[0].DataSets[0].FileNames[0], folder.Path("sub/a.bin"));
  Load(folder.Write("y.all", folder.Path("sub") + "/ o1.txt"), false);
  ASSERT_EQ(Data().NOocytes, 1);
  EXPECT_EQ(Data().Oocytes[0].DataSets[0].FileNames[0], folder.Path("sub/a.bin"));

  // A first token that names a file is the first oocyte, with no prefix.
  folder.Write("o2.txt", folder.Path("s2.txt") + " 0\n");
  folder.Write("s2.txt", folder.Path("sub/a.bin"));
  // The same oocyte file is named twice, so two oocytes must result. Taking the first token as a
  // prefix would leave one name at most.
  Load(folder.Write("z.all", folder.Path("o2.txt") + "\n" + folder.Path("o2.txt")), false);
  ASSERT_EQ(Data().NOocytes, 2);
  EXPECT_EQ(Data().Oocytes[1].DataSets[0].FileNames[0], folder.Path("sub/a.bin"));
  EXPECT_TRUE(services->boxes.empty());
}

TEST_F(MeasuredDataLoad, AFailureBelowTheCollectionLeavesNothingLoaded) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
    double factor = 1.0;
    bool newData = false;
  };
  ExportBinaryHeader big;
  // The product is 2^60 samples, or 2^63 bytes, which overflows 32-bit and signed 64-bit
  // arithmetic. The load must fail on the size of the file, without first reserving memory for the
  // counts.
  big.NTraces = 1 << 30;
  big.NPoints = 1 << 30;
  ExportBinaryHeader shortSamples;
  shortSamples.NTraces = 2;
  shortSamples.NPoints = 10;
  ExportBinaryHeader badType;
  badType.Type = 5;
  ExportBinaryHeader noSweeps;
  noSweeps.NTraces = 0;
  ExportBinaryHeader longSweep;
  longSweep.NPoints = 33001;
  NewDataHeader badKind;
  badKind.Kind = 1;
  NewDataHeader manySegments;
  manySegments.NSegments = 11;
  NewDataHeader noSegment;
  noSegment.NSegments = 0;
  const std::string name = folder.Path("bad.bin");
  const std::vector<Case> cases = {
      {"shorter than its header", ExportBinaryBytes({}, {}).substr(0, 40), "Error reading header " + name},
      {"huge counts on a tiny file", ExportBinaryBytes(big, {1.0, 2.0, 3.0}), "Error reading file " + name},
      {"fewer samples than counted", ExportBinaryBytes(shortSamples, std::vector<double>(19, 1.0)),
       "Error reading file " + name},
      {"type outside 0..4", ExportBinaryBytes(badType, {1.0}), "Error reading header " + name},
      {"no sweep", ExportBinaryBytes(noSweeps, {}), "Error reading header " + name},
      {"a sweep beyond the row buffer", ExportBinaryBytes(longSweep, std::vector<double>(33001, 1.0)),
       "Error reading file " + name + ": a sweep to compress holds more than 33000 points", 1.05},
      {"kind other than 0", NewDataBytes(badKind, {1.0}), "Error reading header " + name, 1.0, true},
      {"11 segments", NewDataBytes(manySegments, {1.0}), "Error reading header " + name, 1.0, true},
      {"no segment", NewDataBytes(noSegment, {1.0}), "Error reading header " + name, 1.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Valid data are loaded before each case, so the later count of 0 proves that the old data are
    // gone too, not merely that nothing was added.
    WriteTailFile("good.bin", 1, 3);
    WriteNewFile("goodnew.bin", 3);
    Load(WriteSingleSet(c.newData ? "goodnew.bin" : "good.bin"), c.newData);
    ASSERT_EQ(Data().NOocytes, 1);
    services->boxes.clear();

    folder.Write("bad.bin", c.bytes);
    // The good file comes first in s1.txt and the bad one second, so the failure strikes when part
    // of the oocyte has already been read. That part must be dropped as well.
    folder.Write("o1.txt", "s1.txt 0\ns2.txt 0\n");
    folder.Write("s2.txt", "bad.bin");
    Load(WriteCollection("o1.txt"), c.newData, c.factor);
    EXPECT_EQ(Data().NOocytes, 0);
    EXPECT_TRUE(Data().Oocytes.empty());
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].text, c.message);
    EXPECT_EQ(services->boxes[0].caption, "Alert");
  }
  // The 33000 samples that fit are loaded.
  services->boxes.clear();
  // One sample fewer than in the refused case, with the same factor of 1.05, which pins the limit
  // from both sides.
  folder.Write("full.bin", ExportBinaryBytes(ExportBinaryHeader{1, 1, 33000}, std::vector<double>(33000, 2.0)));
  Load(WriteSingleSet("full.bin"), false, 1.05);
  EXPECT_EQ(Data().NOocytes, 1);
  EXPECT_TRUE(services->boxes.empty());
}

TEST_F(MeasuredDataLoad, MissingListsAndFiles) {
  WriteTailFile("good.bin", 1, 3);
  struct Case {
    const char* what;
    std::string oocytes;
    std::string message;
  };
  // Each case names the valid o1.txt first and a faulty oocyte second. An end count of 0 therefore
  // shows that the oocyte already read is not kept.
  folder.Write("o1.txt", "s1.txt 0\n");
  folder.Write("s1.txt", "good.bin");
  folder.Write("o3.txt", "nothing.txt 0\n");
  folder.Write("o4.txt", "s4.txt 0\n");
  folder.Write("s4.txt", "missing.bin");
  folder.Write("o5.txt", "not-a-pair\n");
  folder.Write("o6.txt", "s6.txt 0\n");
  folder.Write("s6.txt", "");
  const std::vector<Case> cases = {
      {"an oocyte file that cannot be opened", "o1.txt o2.txt", "Could not open data-set file " + folder.Path("o2.txt")},
      {"a data-set file that cannot be opened", "o1.txt o3.txt",
       "Could not open data-set file " + folder.Path("nothing.txt")},
      {"a binary file that cannot be opened", "o1.txt o4.txt", "Error opening file " + folder.Path("missing.bin")},
      {"an oocyte file without pairs", "o1.txt o5.txt", ""},
      {"an empty data-set file", "o1.txt o6.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services->boxes.clear();
    Load(WriteCollection(c.oocytes), false);
    EXPECT_EQ(Data().NOocytes, 0);
    // Lists that open but hold no usable entry end the load without a message, while a file that
    // cannot be opened is reported by name.
    if (c.message.empty()) {
      EXPECT_TRUE(services->boxes.empty());
    } else {
      ASSERT_EQ(services->boxes.size(), 1u);
      EXPECT_EQ(services->boxes[0].text, c.message);
    }
  }
}

TEST_F(MeasuredDataLoad, AnEmptyCollectionOrCancelLeavesTheDataAsTheyWere) {
  WriteNewFile("goodnew.bin", 3);
  // New-format data are loaded first because the loads that follow ask for the other format, so a
  // wrongly cleared or switched NewData would show.
  Load(WriteSingleSet("goodnew.bin"), true);
  ASSERT_EQ(Data().NOocytes, 1);

  Load(folder.Write("empty.all", "  \n"), false);
  EXPECT_EQ(Data().NOocytes, 1);
  Load(folder.Write("prefix-only.all", folder.Path("")), false);
  EXPECT_EQ(Data().NOocytes, 1);
  EXPECT_TRUE(services->boxes.empty());
  // The title names the file chosen last, even when it loaded nothing.
  EXPECT_EQ(program.DataTitle, "prefix-only.all");

  // Cancel: the new-format data stay, and the condition table is rebuilt empty.
  services->fileDialogs.clear();
  // Called directly because Load would queue an answer; with none queued, the scripted dialog acts
  // as if cancelled.
  OnLoadData(program, 1.05, nullptr);
  EXPECT_EQ(Data().NOocytes, 1);
  EXPECT_TRUE(Data().NewData);
  EXPECT_EQ(program.Conditions->NConditions, 0);
  EXPECT_EQ(program.NTotalTraces, 0);
  ASSERT_EQ(services->fileDialogs.size(), 1u);
  EXPECT_EQ(services->fileDialogs[0].initialName, "*.all");
  EXPECT_EQ(services->fileDialogs[0].filter, "");

  // A collection that cannot be opened is reported, yet the earlier data survive. Only failures
  // below this level empty them.
  Load(folder.Path("no-such.all"), false);
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "Could not open file " + folder.Path("no-such.all"));
  EXPECT_EQ(Data().NOocytes, 1);
}

TEST_F(MeasuredDataLoad, AnOffsetNearTheLargestIntGivesTheTimesWithoutOverflow) {
  // Ten samples compressed by 1.05 are ten bins (nine in the new format) of
  // one sample each, so every time is (Offset + k) x SampleInterval.
  constexpr std::int32_t offset = 2147483647;
  constexpr double dt = 1e-4;
  // The sum is formed in floating point, since offset + 1 already exceeds the int range. Point 0
  // lies at 214748.3647.
  auto expected = [](int k) { return static_cast<double>((static_cast<long double>(offset) + k) * dt); };
  for (double factor : {1.0, 1.05}) {
    SCOPED_TRACE(factor);
    for (std::int32_t type : {1, 4}) {
      ExportBinaryHeader h;
      h.Type = type;
      h.NPoints = 10;
      h.Offset = offset;
      h.SampleInterval = dt;
      folder.Write("far.bin", ExportBinaryBytes(h, std::vector<double>(10, 1.0)));
      Load(WriteSingleSet("far.bin"), false, factor);
      ASSERT_EQ(Data().NOocytes, 1);
      const ExportBinary& file = Data().Oocytes[0].DataSets[0].Files[0];
      ASSERT_EQ(file.Offset, offset);
      ASSERT_EQ(file.NPoints, 10);
      // With factor 1.0 PointTime computes from the offset, with 1.05 it reads the bin times, so
      // both ways are tested near the limit.
      for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(file.PointTime(k), expected(k)) << type << " " << k;
    }
    NewDataHeader h;
    h.NPoints = 10;
    h.Offset = offset;
    h.SampleInterval = dt;
    folder.Write("far.bin", NewDataBytes(h, std::vector<double>(10, 1.0)));
    Load(WriteSingleSet("far.bin"), true, factor);
    ASSERT_EQ(Data().NOocytes, 1);
    const NewDataFile& file = Data().Oocytes[0].DataSets[0].NewFiles[0];
    // At factor 1.05 the ninth bin is the last in the new format and sample 9 is left out; the
    // nine times still match samples 0 to 8.
    ASSERT_EQ(file.NPoints, factor == 1.0 ? 10 : 9);
    ASSERT_EQ(file.Times.size(), static_cast<std::size_t>(file.NPoints));
    for (int k = 0; k < file.NPoints; ++k) {
      EXPECT_DOUBLE_EQ(file.Times[static_cast<std::size_t>(k)], expected(k)) << k;
      EXPECT_DOUBLE_EQ(file.PointTime(k), expected(k)) << k;
    }
  }
  EXPECT_TRUE(services->boxes.empty());
}

TEST_F(MeasuredDataLoad, FilesNamedOverAndOverAreLoadedWithinABudgetOfTheirSize) {
  // Each naming loads the file anew, up to 32 times the bytes of the
  // distinct files in all.
  WriteTailFile("a.bin", 2, 4);
  folder.Write("o1.txt", "s1.txt 0\n");
  folder.Write("s1.txt", "a.bin\n");
  auto collection = [](int n, const std::string& name) {
    std::string names;
    for (int k = 0; k < n; ++k) names += name + "\n";
    return names;
  };
  // Thirty-two namings use up the budget exactly and must still pass.
  Load(WriteCollection(collection(32, "o1.txt")), false);
  EXPECT_EQ(Data().NOocytes, 32);
  EXPECT_TRUE(services->boxes.empty());

  const std::string refused = "Error reading file " + folder.Path("a.bin") +
                              ": the lists name the same data files more than 32 times over";
  // 33 is the first count over the budget. With 20000 the load must also stop at one message
  // instead of reporting each further naming.
  for (int n : {33, 20000}) {
    SCOPED_TRACE(n);
    services->boxes.clear();
    Load(WriteCollection(collection(n, "o1.txt")), false);
    EXPECT_EQ(Data().NOocytes, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{refused});
  }

  // Other names of the same file count as the same file, also in a data-set list.
  std::filesystem::create_hard_link(folder.Path("a.bin"), folder.Path("b.bin"));
  services->boxes.clear();
  // Sixteen plain names, sixteen with ./ and one hard link make 33 loads of one file. The message
  // names b.bin, the entry that goes over.
  folder.Write("s1.txt", collection(16, "a.bin") + collection(16, "./a.bin") + "b.bin\n");
  Load(WriteCollection("o1.txt"), false);
  EXPECT_EQ(Data().NOocytes, 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error reading file " + folder.Path("b.bin") +
                                                 ": the lists name the same data files more than 32 times over"});

  // Distinct files widen the budget.
  services->boxes.clear();
  WriteTailFile("c.bin", 2, 4);
  // Both files have the same size, so the budget is 32 x 2 = 64 file sizes, just what these 64
  // namings need.
  folder.Write("s1.txt", collection(32, "a.bin") + collection(32, "c.bin"));
  Load(WriteCollection("o1.txt"), false);
  ASSERT_EQ(Data().NOocytes, 1);
  EXPECT_EQ(Data().Oocytes[0].DataSets[0].NFiles, 64);
  EXPECT_TRUE(services->boxes.empty());
}
