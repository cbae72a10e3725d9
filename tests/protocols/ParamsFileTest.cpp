/*
 * Pins down the binary settings file of Params: the offset of its fields, the exact bits of its
 * values and what a reader does with a file that ends early. WrittenBytes and ReadBytesInto pass
 * records through real temporary files, and ParamsOffsets gives the places that shift with the
 * three texts. ReadFromFile returns 1 for a complete file, -1 when the cut lies in the first block
 * and -2 when it comes later. The last tests cover the count of varied parameters and the range
 * check of the indices.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "protocols/Params.h"
#include "tests/protocols/ParamsFiles.h"

namespace {

// Gives fields distinct values, so that a swapped, skipped or rounded field shows up. Several
// doubles are chosen because only an exact copy of their bits keeps them.
Params NonDefaultParams() {
  Params p;
  p.NPulses = 7;
  p.PCode[3] = 0xFFFFFFF0u;
  p.VHold = -63.25;
  // The sum rounds to the next double above 0.1, so a loss of one bit would be seen.
  p.dt = 0.1 + 1e-17;
  // Negative zero equals 0.0 in a normal comparison; only its sign bit tells them apart.
  p.Scalep = -0.0;
  p.RateTo[7] = 42;
  p.NChannels = 1000;
  p.AskFileForSimulation = 1;
  p.DoseConcParam = 12;
  p.InitProb[99] = std::nextafter(0.3, 1.0);
  p.SpareString = "spare";
  p.SpareInts[4] = -9;
  p.LoopString = "1-2-3";
  p.NLog10Units = 2.5;
  p.Vary[63] = {1, 499, 1, 1, 1e-300, std::numeric_limits<double>::denorm_min(), 17};
  p.ExportToFile = 1;
  p.SSParamNStep = 33;
  p.TEquilibrate = 250.0;
  p.UseRsCmLeak = 0;
  p.LeakFunction = "0.001*(v+40)";
  p.AdmittanceDV = 4.5;
  p.dV = 0.25;
  p.SpareInt2 = -50;
  // ScaleCond1, AverageNPoints, MaxIter and ParamsFileName are not stored in the file; the round
  // trip test relies on their values here differing from its own.
  p.ScaleCond1 = 3.0;
  p.AverageNPoints = 4;
  p.MaxIter = 77;
  p.ParamsFileName = "/somewhere/settings";
  return p;
}

TEST(ParamsFile, FieldsStandAtTheirOffsets) {
  const Params p = NonDefaultParams();
  const std::string bytes = WrittenBytes(p);
  // The lengths of "spare", "1-2-3" and "0.001*(v+40)". They give S = 1229, T = 1282, U = 3730 and
  // a size of 3772 + 22 = 3794.
  const ParamsOffsets at{5, 5, 12};
  ASSERT_EQ(bytes.size(), at.Size());
  ASSERT_EQ(bytes.size(), 3794u);
  EXPECT_EQ(IntAt(bytes, 0), 7);
  EXPECT_EQ(static_cast<std::uint32_t>(IntAt(bytes, 16)), 0xFFFFFFF0u);
  EXPECT_EQ(DoubleBitsAt(bytes, 20), std::bit_cast<std::uint64_t>(-63.25));
  EXPECT_EQ(DoubleBitsAt(bytes, 100), std::bit_cast<std::uint64_t>(0.1 + 1e-17));
  EXPECT_EQ(DoubleBitsAt(bytes, 124), std::bit_cast<std::uint64_t>(-0.0));
  EXPECT_EQ(IntAt(bytes, 228), 42);
  EXPECT_EQ(IntAt(bytes, 264), 1000);
  EXPECT_EQ(IntAt(bytes, 268), 1);
  EXPECT_EQ(IntAt(bytes, 300), 12);
  EXPECT_EQ(DoubleBitsAt(bytes, 1208), std::bit_cast<std::uint64_t>(std::nextafter(0.3, 1.0)));
  // Each text is stored as a 4-byte length followed by its characters, here 5 at 1220 and the text
  // from 1224.
  EXPECT_EQ(IntAt(bytes, 1220), 5);
  EXPECT_EQ(bytes.substr(1224, 5), "spare");
  EXPECT_EQ(IntAt(bytes, at.S() + 16), -9);
  EXPECT_EQ(bytes.substr(at.S() + 48, 5), "1-2-3");
  EXPECT_EQ(DoubleBitsAt(bytes, at.T()), std::bit_cast<std::uint64_t>(2.5));
  // A Vary entry takes 36 bytes: four ints, two doubles and one int. Entry 63 therefore starts at
  // 1282 + 48 + 2268 = 3598.
  const std::size_t lastEntry = at.T() + 48 + 63 * 36;
  EXPECT_EQ(IntAt(bytes, lastEntry + 4), 499);
  // The smallest denormal double has the bit pattern 1.
  EXPECT_EQ(DoubleBitsAt(bytes, lastEntry + 24), 1u);
  EXPECT_EQ(IntAt(bytes, lastEntry + 32), 17);
  EXPECT_EQ(IntAt(bytes, at.T() + 2352), 1);
  EXPECT_EQ(IntAt(bytes, at.T() + 2376), 33);
  EXPECT_EQ(DoubleBitsAt(bytes, at.T() + 2420), std::bit_cast<std::uint64_t>(250.0));
  EXPECT_EQ(IntAt(bytes, at.T() + 2428), 0);
  EXPECT_EQ(bytes.substr(at.T() + 2436, 12), "0.001*(v+40)");
  EXPECT_EQ(DoubleBitsAt(bytes, at.U()), std::bit_cast<std::uint64_t>(4.5));
  EXPECT_EQ(DoubleBitsAt(bytes, at.U() + 48), std::bit_cast<std::uint64_t>(0.25));
  EXPECT_EQ(IntAt(bytes, at.U() + 60), -50);
}

// The fixed part is 3772 bytes, so the default texts hold one character in total.
TEST(ParamsFile, DefaultRecordIsTheFixedSize) { EXPECT_EQ(WrittenBytes(Params()).size(), 3773u); }

TEST(ParamsFile, AFailedWriteIsNotReportedAsSuccess) {
  // The file was never opened, so the write has to fail.
  CFile closed;
  EXPECT_EQ(Params().WriteOnFile(&closed), -1);
}

// Every byte of a file read and written again comes back: each field is
// transferred bit for bit (NaN payloads included) and none is left out.
TEST(ParamsFile, ReadingAndWritingGivesTheSameBytes) {
  // Empty texts are among the cases, since they make the following fields directly adjoin the
  // length.
  const ParamsOffsets lengths[] = {{0, 0, 0}, {3, 17, 1}, {40, 0, 9}};
  unsigned seed = 1;
  for (const ParamsOffsets& at : lengths) {
    const std::string bytes = RandomParamsFile(at, seed++);
    Params p;
    // Random bytes also fill the index fields, and the read must still return 1: ReadFromFile
    // leaves the range check to CheckRanges.
    EXPECT_EQ(ReadBytesInto(p, bytes), 1);
    EXPECT_EQ(WrittenBytes(p), bytes) << "texts " << at.L1 << ", " << at.L2 << ", " << at.L3;
  }
}

TEST(ParamsFile, RoundTripKeepsTheFieldsThatAreNotStored) {
  const Params written = NonDefaultParams();
  Params read;
  read.ScaleCond1 = 9.0;
  read.AverageNPoints = 9;
  read.MaxIter = 9;
  read.ParamsFileName = "mine";
  EXPECT_EQ(ReadBytesInto(read, WrittenBytes(written) + "trailing bytes are not looked at"), 1);
  EXPECT_EQ(read.LeakFunction, "0.001*(v+40)");
  EXPECT_EQ(read.LoopString, "1-2-3");
  EXPECT_TRUE(SameBits(read.Vary[63].High, std::numeric_limits<double>::denorm_min()));
  EXPECT_TRUE(SameBits(read.Scalep, -0.0));
  EXPECT_EQ(read.ScaleCond1, 9.0);
  EXPECT_EQ(read.AverageNPoints, 9);
  EXPECT_EQ(read.MaxIter, 9);
  EXPECT_EQ(read.ParamsFileName, "mine");
}

// A file cut short: the fields before the cut are new, the first missing one
// takes its fixed value where it has one, and the rest keep their values.
class ParamsTruncation : public ::testing::Test {
 protected:
  // These values differ from those in source and from the fixed values, so a test can tell whether
  // a field was read, set to its fixed value or left alone.
  void SetUp() override {
    file = WrittenBytes(source);
    previous.AskFileForSimulation = 5;
    previous.NLog10Units = 8.0;
    previous.SpareDouble = 8.0;
    previous.UseRsCmLeak = 8;
    previous.ExportToFile = 8;
    previous.Vary[2].Logarithmic = 8;
    previous.Vary[3].Use = 8;
  }

  int ReadCut(std::size_t length) {
    // Starts afresh from previous, so a second cut in the same test sees nothing of the first.
    target = previous;
    return ReadBytesInto(target, file.substr(0, length));
  }

  Params source = [] {
    Params p = NonDefaultParams();
    p.Vary[2] = {1, 400, 3, 1, 0.5, 2.5, 9};
    p.Vary[3] = {1, 401, 1, 0, 0.5, 2.5, 9};
    p.SpareDouble = 6.0;
    return p;
  }();
  const ParamsOffsets at{5, 5, 12};
  std::string file;
  Params previous;
  Params target;
};

TEST_F(ParamsTruncation, EmptyFileChangesNothing) {
  EXPECT_EQ(ReadCut(0), -1);
  EXPECT_EQ(WrittenBytes(target), WrittenBytes(previous));
}

TEST_F(ParamsTruncation, InsideTheFirstBlock) {
  // Byte 104 falls in the middle of dt, which starts at 100. The half that is present must not be
  // stored, while NPulses before it is.
  EXPECT_EQ(ReadCut(104), -1);
  EXPECT_EQ(target.NPulses, 7);
  EXPECT_TRUE(SameBits(target.dt, previous.dt));
  EXPECT_EQ(target.NChannels, previous.NChannels);
}

TEST_F(ParamsTruncation, FirstBlockOnlyStoresNoFixedValue) {
  // NChannels ends at 268, so the first block is complete. The next field, AskFileForSimulation,
  // has no fixed value and keeps its 5.
  EXPECT_EQ(ReadCut(268), -2);
  EXPECT_EQ(target.NChannels, 1000);
  EXPECT_EQ(target.AskFileForSimulation, 5);
  EXPECT_EQ(target.NLog10Units, 8.0);
  EXPECT_EQ(target.ExportToFile, 8);
}

TEST_F(ParamsTruncation, TheFirstFieldWithAFixedValue) {
  // The file ends right before NLog10Units, which becomes 3.0. SpareDouble comes later and stays
  // untouched, as only the first missing field gets its fixed value.
  EXPECT_EQ(ReadCut(at.T()), -2);
  EXPECT_EQ(target.LoopString, "1-2-3");
  EXPECT_EQ(target.NLog10Units, 3.0);
  EXPECT_EQ(target.SpareDouble, 8.0);
  EXPECT_EQ(target.ExportToFile, 8);

  // Eight more bytes complete NLog10Units, and now SpareDouble is the first missing field.
  EXPECT_EQ(ReadCut(at.T() + 8), -2);
  EXPECT_EQ(target.NLog10Units, 2.5);
  EXPECT_EQ(target.SpareDouble, 0.0);
}

TEST_F(ParamsTruncation, FieldWithoutAFixedValue) {
  // TEquilibrate ends here, and UseRsCmLeak would come next.
  EXPECT_EQ(ReadCut(at.T() + 2428), -2);
  EXPECT_EQ(target.TEquilibrate, 250.0);
  EXPECT_EQ(target.UseRsCmLeak, 8);
  EXPECT_EQ(target.LeakFunction, previous.LeakFunction);
}

TEST_F(ParamsTruncation, InsideAVaryEntry) {
  // Ten bytes into entry 2: Use and Index are complete, but Logarithmic has only two of its four
  // bytes and keeps the previous 8.
  EXPECT_EQ(ReadCut(at.T() + 48 + 2 * 36 + 10), -2);
  EXPECT_EQ(target.Vary[1].Steps, source.Vary[1].Steps);
  EXPECT_EQ(target.Vary[2].Use, 1);
  EXPECT_EQ(target.Vary[2].Index, 400);
  EXPECT_EQ(target.Vary[2].Logarithmic, 8);
  EXPECT_EQ(target.Vary[3].Use, 8);
  EXPECT_EQ(target.ExportToFile, 8);

  // All 64 entries are present, so ExportToFile is the first missing field and takes 0.
  EXPECT_EQ(ReadCut(at.T() + 48 + 64 * 36), -2);
  EXPECT_EQ(target.Vary[63].Steps, 17);
  EXPECT_EQ(target.ExportToFile, 0);
}

TEST_F(ParamsTruncation, InsideAText) {
  // 1222 cuts the length of SpareString in half; 1226 leaves two of its five characters. Neither
  // may change the string.
  EXPECT_EQ(ReadCut(1222), -2);
  EXPECT_EQ(target.SpareInt3, source.SpareInt3);
  EXPECT_EQ(target.SpareString, previous.SpareString);
  EXPECT_EQ(ReadCut(1226), -2);
  EXPECT_EQ(target.SpareString, previous.SpareString);
}

TEST(ParamsVary, CountsAndCombinations) {
  Params p;
  EXPECT_EQ(p.CountVariedParams(), 0);
  // With nothing varied the number of combinations is 0, not the empty product 1.
  EXPECT_EQ(p.NumberOfVarySteps(), 0);
  p.Vary[0] = {1, 3, 0, 0, 0.0, 1.0, 3};
  p.Vary[5] = {1, 499, 1, 0, 1.0, 10.0, 4};
  EXPECT_EQ(p.CountVariedParams(), 2);
  // The step counts are multiplied: 3 * 4 = 12.
  EXPECT_EQ(p.NumberOfVarySteps(), 12);
  // None of these four entries counts: index 500 and index -1 are out of range, the third has no
  // steps and the last has Use at 0.
  p.Vary[6] = {1, 500, 0, 0, 0.0, 1.0, 5};
  p.Vary[7] = {1, -1, 0, 0, 0.0, 1.0, 5};
  p.Vary[8] = {1, 2, 0, 0, 0.0, 1.0, 0};
  p.Vary[9] = {0, 2, 0, 0, 0.0, 1.0, 5};
  EXPECT_EQ(p.CountVariedParams(), 2);
  EXPECT_EQ(p.NumberOfVarySteps(), 12);
}

TEST(ParamsVary, CombinationsSaturateInsteadOfOverflowing) {
  Params p;
  // Four times 1000 steps would give 10^12 combinations, far more than an int can hold.
  for (int k = 0; k < 4; ++k) p.Vary[k] = {1, k, 0, 0, 0.0, 1.0, 1000};
  EXPECT_EQ(p.NumberOfVarySteps(), INT_MAX);
  p.Vary[0].Steps = INT_MAX;
  EXPECT_EQ(p.NumberOfVarySteps(), INT_MAX);
}

TEST(ParamsRanges, IndicesOutsideTheirArraysAreNamed) {
  EXPECT_EQ(Params().CheckRanges(), "");
  Params p;
  p.DoseConcParam = 500;
  EXPECT_EQ(p.CheckRanges(),
            "Bad value of DoseConcParam in the settings file: 500 (allowed 0 to 499). The settings were not loaded.");
  struct Case {
    int Params::*field;
    int value;
    bool accepted;
  };
  // The pairs sit at the edges of the allowed ranges. INT_MIN is refused even where other negative
  // values pass, because it is the one int whose negation overflows; -INT_MAX is still accepted
  // for NDataTauFit.
  const Case cases[] = {
      {&Params::DoseConcParam, 499, true},   {&Params::DoseConcParam, -1, false},
      {&Params::VaryParamIndex, 500, false}, {&Params::SSParamIndex, -3, false},
      {&Params::SSParamIndex, 0, true},      {&Params::MaxFilterCoeffs, 0, false},
      {&Params::MaxFilterCoeffs, 1000, true}, {&Params::MaxFilterCoeffs, 1001, false},
      {&Params::LoopIndex, -2, true},        {&Params::LoopIndex, INT_MIN, false},
      {&Params::NDataTauFit, INT_MIN, false}, {&Params::NDataTauFit, -INT_MAX, true},
  };
  for (const Case& c : cases) {
    // A fresh record per case, so that an earlier bad value cannot cause the refusal.
    Params q;
    q.*c.field = c.value;
    EXPECT_EQ(q.CheckRanges().empty(), c.accepted) << c.value;
  }
}

}  // namespace
