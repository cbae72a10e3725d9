/*
 * Checks the time course export by computing the expected currents independently and comparing
 * them with the file read back. The fixture sets up a two-state channel, a jump protocol and a
 * scratch folder; Written runs one export, and ReadTix decodes the bytes while checking the
 * constant fields. ExpectedCurrents solves the same protocol from the channel's exact relaxation,
 * and ExpectSamples compares the two after scaling by the largest current of the whole file.
 * Further tests cover step counting, refusals, the remembered file name and files that cannot be
 * opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/runs/PlotFakes.h"
#include "tests/runs/TwoStateChannel.h"

static_assert(std::endian::native == std::endian::little, "the file's fields are read in place");

namespace {
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder of its own for the test's files, removed with everything in it.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    std::random_device seed;
    path = std::filesystem::temp_directory_path() / ("trellisoria-tix-" + std::to_string(seed()));
    std::filesystem::create_directories(path / "temp");
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload does not throw on a failed removal; an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  bool TempEmpty() const { return std::filesystem::is_empty(path / "temp"); }
};

// A TixFile read back field by field; the fields that never change are
// checked while reading.
struct TixContents {
  std::size_t size = 0;
  int nTraces = 0;
  std::vector<int> counts;
  double vHold = 0.0, dt = 0.0, scale = 0.0;
  // Holding, pulse 1, pulse 2: voltage, duration and their increments.
  double segments[3][4] = {};
  std::vector<std::vector<int>> samples;
};

// Copies with memcpy because the fields are packed at offsets, such as 86, that do not suit the
// alignment of T. Reading past the end records a failure and returns zero, so the caller goes on.
template <class T>
T At(const std::string& bytes, std::size_t offset) {
  T value{};
  EXPECT_LE(offset + sizeof value, bytes.size());
  if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Compares the full width including the zero padding, so stray bytes after the text fail. The
// offset must not lie beyond the end of the file, where substr throws.
void ExpectText(const std::string& bytes, std::size_t offset, std::size_t width, const std::string& text) {
  std::string expected = text;
  expected.resize(width, '\0');
  EXPECT_EQ(bytes.substr(offset, width), expected) << offset;
}

// Walks the layout in file order: 358 fixed bytes, 60 per trace, 444 more fixed bytes from h on,
// then two bytes per sample. One trace of 250 samples thus takes 358 + 60 + 444 + 500 = 1362
// bytes.
TixContents ReadTix(const std::string& bytes) {
  TixContents tix;
  tix.size = bytes.size();
  ExpectText(bytes, 0, 64, "2.0");
  ExpectText(bytes, 64, 12, "A");
  EXPECT_EQ(At<double>(bytes, 76), 0.0);
  EXPECT_EQ(At<std::int16_t>(bytes, 84), 1);
  EXPECT_EQ(At<double>(bytes, 86), 0.0);
  ExpectText(bytes, 94, 256, "");
  tix.nTraces = At<std::int32_t>(bytes, 350);
  EXPECT_EQ(At<std::int32_t>(bytes, 354), 1);
  // Keeps a garbled count from driving the loops below; the view itself refuses to write 10001
  // traces.
  if (tix.nTraces < 1 || tix.nTraces > 10000) {
    ADD_FAILURE() << tix.nTraces;
    return tix;
  }
  for (int k = 0; k < tix.nTraces; ++k) {
    const std::size_t block = 358 + 60 * k;
    tix.counts.push_back(At<std::int32_t>(bytes, block));
    EXPECT_EQ(At<std::int32_t>(bytes, block + 4), tix.counts.back());
    EXPECT_EQ(At<std::int16_t>(bytes, block + 8), 0);
    EXPECT_EQ(At<std::int16_t>(bytes, block + 26), 0);
    for (std::size_t at : {10, 18, 28, 36, 44, 52}) EXPECT_EQ(At<double>(bytes, block + at), 0.0);
  }
  const std::size_t h = 358 + 60 * tix.nTraces;
  tix.vHold = At<double>(bytes, h);
  EXPECT_EQ(At<double>(bytes, h + 8), 0.0);
  EXPECT_EQ(At<double>(bytes, h + 16), 0.0);
  tix.dt = At<double>(bytes, h + 24);
  tix.scale = At<double>(bytes, h + 32);
  ExpectText(bytes, h + 40, 100, "");
  EXPECT_EQ(At<std::int32_t>(bytes, h + 140), 0);
  EXPECT_EQ(At<std::int32_t>(bytes, h + 144), tix.nTraces);
  EXPECT_EQ(At<std::int32_t>(bytes, h + 148), 1);
  EXPECT_EQ(At<std::int16_t>(bytes, h + 152), 0);
  EXPECT_EQ(At<double>(bytes, h + 154), tix.vHold);
  EXPECT_EQ(At<std::int16_t>(bytes, h + 162), 3);
  for (int s = 0; s < 3; ++s) {
    const std::size_t block = h + 164 + 82 * s;
    for (int f = 0; f < 4; ++f) tix.segments[s][f] = At<double>(bytes, block + 8 * f);
    for (std::size_t at : {32, 40, 50, 58, 66, 74}) EXPECT_EQ(At<double>(bytes, block + at), 1.0);
    EXPECT_EQ(At<std::int16_t>(bytes, block + 48), 0);
  }
  EXPECT_EQ(At<std::int16_t>(bytes, h + 410), 0);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(At<double>(bytes, h + 412 + 8 * f), 1.0);
  std::size_t at = h + 444;
  for (int count : tix.counts) {
    std::vector<int> trace;
    // Stops at the end of a short file, so missing samples show up as a trace shorter than its
    // count; the check after the loop catches surplus bytes.
    for (int i = 0; i < count && at + 2 <= bytes.size(); ++i, at += 2) trace.push_back(At<std::int16_t>(bytes, at));
    tix.samples.push_back(trace);
  }
  EXPECT_EQ(at, bytes.size());
  return tix;
}

struct TixFileRun : PlotViewFixture, ::testing::Test {
  TwoStateChannel channel;
  ScratchFolder scratch;
  // Must be declared after scratch, because its initializer uses that folder.
  std::string out = scratch / "out.dat";

  TixFileRun() {
    document.model = channel.Build();
    document.path = scratch / "model.mod";
    services->temporaryFolder = scratch / "temp";
    Params& s = Settings();
    SetJumpProtocol(s);
    // A power of two, so multiples of this step are exact in binary and sample times carry no
    // rounding error.
    s.dt = 0.125;
  }

  // Runs one export that has to succeed. Boxes are not cleared here, so a caller that provoked one
  // earlier must clear it first. The message with front() is evaluated only when the check fails,
  // that is, when there is a box.
  TixContents Written() {
    services->saveAnswers.push_back(out);
    view.WriteTimecourseToTixFile();
    EXPECT_TRUE(services->boxes.empty()) << services->boxes.front().text;
    EXPECT_TRUE(scratch.TempEmpty());
    return ReadTix(ReadBytes(out));
  }

  // The currents of trace k from the channel's exact relaxation: the
  // holding current, then each pulse sampled j dt after its start, from
  // `switchTime` on with the rates of `switched`.
  std::vector<double> ExpectedCurrents(int k, const TwoStateChannel& switched = {}, double switchTime = 1e300) {
    const Params& s = Settings();
    const double V1 = s.V1 + k * s.DV1, V2 = s.V2 + k * s.DV2;
    // Adding 0.5 rounds to the nearest whole step, so a quotient just below 16 still counts as 16.
    // The holding time, unlike the pulses, does not grow with k.
    const int n0 = static_cast<int>(std::fabs(s.t0) / s.dt + 0.5);
    const int n1 = static_cast<int>((s.t1 + k * s.dt1) / s.dt + 0.5);
    const int n2 = static_cast<int>((s.t2 + k * s.dt2) / s.dt + 0.5);
    const double pHold = channel.POpen(s.VHold);
    std::vector<double> currents(n0, channel.Current(s.VHold, pHold));
    // The open probability at the switch, or at the end of pulse 1 if the switch comes later. From
    // there pulse1 goes on with the other rates and a clock restarted at the switch.
    const double pSwitch = channel.POpenAfter(V1, pHold, std::min(switchTime, n1 * s.dt));
    auto pulse1 = [&](double e) {
      return e <= switchTime ? channel.POpenAfter(V1, pHold, e) : switched.POpenAfter(V1, pSwitch, e - switchTime);
    };
    for (int j = 1; j <= n1; ++j) currents.push_back(channel.Current(V1, pulse1(j * s.dt)));
    // A switch inside pulse 1 stays in force through pulse 2. No switch back is modelled, so a
    // test must put TSwitchBack beyond the end of the trace.
    const TwoStateChannel& second = switchTime < n1 * s.dt ? switched : channel;
    for (int j = 1; j <= n2; ++j)
      currents.push_back(second.Current(V2, second.POpenAfter(V2, pulse1(n1 * s.dt), j * s.dt)));
    return currents;
  }

  // Expects every sample to be trunc(8000 I / M); a current that lies within
  // a millionth of a sample step of a step edge may fall on either side.
  static void ExpectSamples(const std::vector<int>& samples, const std::vector<double>& currents, double M) {
    ASSERT_EQ(samples.size(), currents.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const double scaled = 8000.0 * currents[i] / M;
      const double tolerance = std::fabs(scaled - std::round(scaled)) < 1e-6 ? 1.0 : 0.0;
      EXPECT_NEAR(samples[i], std::trunc(scaled), tolerance) << i;
    }
  }
};

double Largest(const std::vector<std::vector<double>>& traces) {
  double M = 0.0;
  for (const auto& trace : traces)
    for (double I : trace) M = std::max(M, std::fabs(I));
  return M;
}
}  // namespace

TEST_F(TixFileRun, EverySampleIsTheTruncatedScaledCurrentOfTheExactRelaxation) {
  Params& s = Settings();
  s.NPulses = 3;
  s.DV1 = 10.0;
  s.DV2 = -5.0;
  s.dt1 = 0.25;
  s.dt2 = 0.5;
  std::vector<std::vector<double>> expected;
  for (int k = 0; k < 3; ++k) expected.push_back(ExpectedCurrents(k));
  const double M = Largest(expected);
  // Both settings of AllStates are held to the same currents and the same file layout.
  for (int allStates : {0, 1}) {
    s.AllStates = allStates;
    const TixContents tix = Written();
    ASSERT_EQ(tix.nTraces, 3);
    for (int k = 0; k < 3; ++k) {
      // 8 holding samples, 16 + 2k in pulse 1 and 16 + 4k in pulse 2.
      EXPECT_EQ(tix.counts[k], 8 + 16 + 2 * k + 16 + 4 * k) << k;
      ExpectSamples(tix.samples[k], expected[k], M);
    }
    EXPECT_EQ(tix.size, 802u + 60 * 3 + 2 * (40 + 46 + 52));
    EXPECT_EQ(tix.vHold, -0.08);
    EXPECT_EQ(tix.dt, 0.125);
    EXPECT_NEAR(tix.scale, M / 8000.0 * 1e-12, 1e-12 * M / 8000.0 * 1e-12);
    // Voltages and durations are stored times 1e-3, so DV1 = 10 appears as 0.01 and dt1 = 0.25 as
    // 0.00025, while the dt field above keeps its value 0.125.
    const double segments[3][4] = {
        {-0.08, 0.001, 0.0, 0.0}, {0.04, 0.002, 0.01, 0.00025}, {-0.12, 0.002, -0.005, 0.0005}};
    for (int g = 0; g < 3; ++g)
      for (int f = 0; f < 4; ++f) EXPECT_DOUBLE_EQ(tix.segments[g][f], segments[g][f]) << g << " " << f;
  }
}

TEST_F(TixFileRun, ASwitchInsidePulseOneTakesTheAlternativeRatesAndEachPulseStartsAfresh) {
  Params& s = Settings();
  s.NPulses = 2;
  s.DV1 = 20.0;
  s.SwitchParams = 1;
  s.TSwitchToAlt = 1.0;
  // Beyond the end of both traces, which last 1 + 2 + 2 = 5, so no switch back occurs.
  s.TSwitchBack = 100.0;
  TwoStateChannel alternative = channel;
  alternative.a0 = 4.0;
  document.model->UseAltParam[0] = 1;
  // a[64] is the alternative of a[0]. Both traces expect the switch 1.0 after the start of their
  // own pulse 1, so the second has to begin with the ordinary rates again.
  document.model->A[64] = alternative.a0;
  const std::vector<std::vector<double>> expected = {ExpectedCurrents(0, alternative, 1.0),
                                                     ExpectedCurrents(1, alternative, 1.0)};
  const TixContents tix = Written();
  ASSERT_EQ(tix.nTraces, 2);
  for (int k = 0; k < 2; ++k) ExpectSamples(tix.samples[k], expected[k], Largest(expected));
}

TEST_F(TixFileRun, TheSettingsDefaultsGiveTwoHundredFiftySamplesInAFileOf1362Bytes) {
  Settings() = Params();
  const TixContents tix = Written();
  ASSERT_EQ(tix.nTraces, 1);
  EXPECT_EQ(tix.counts[0], 250);
  EXPECT_EQ(tix.size, 1362u);
  int largest = 0;
  for (int sample : tix.samples[0]) largest = std::max(largest, std::abs(sample));
  // The largest current defines the scale, so its own sample must come out as 8000 in magnitude.
  EXPECT_EQ(largest, 8000);
}

TEST_F(TixFileRun, StepsAreCountedSoThatSmallStepsNeitherLoseASampleNorHang) {
  Params& s = Settings();
  s.t0 = s.t1 = s.t2 = 1.0;
  // 1000 additions of 0.001 overshoot 1, yet 1000 steps fit in each segment.
  s.dt = 0.001;
  TixContents tix = Written();
  ASSERT_EQ(tix.nTraces, 1);
  EXPECT_EQ(tix.counts[0], 3000);
  // A step too small to count the samples of a trace is refused before the file is chosen.
  for (double dt : {1e-31, 1e-9}) {
    s.dt = dt;
    services->boxes.clear();
    view.WriteTimecourseToTixFile();
    ASSERT_EQ(services->boxes.size(), 1u) << dt;
    EXPECT_EQ(services->boxes[0].text, "dt too small");
    EXPECT_EQ(services->boxes[0].caption, "Sorry");
  }
  // The one dialog belongs to the successful write above.
  EXPECT_EQ(services->fileDialogs.size(), 1u);
}

TEST_F(TixFileRun, ModelWithoutCurrentsWritesZeroSamplesAndAZeroScale) {
  document.model = BuildKineticModel({"0", "0"}, Link(0, 1, "1", "2"));
  document.model->UpdateAfterChange();
  const TixContents tix = Written();
  ASSERT_EQ(tix.nTraces, 1);
  // With no current there is no largest magnitude to divide by, so zeros are expected instead of
  // the result of 0 / 0.
  EXPECT_EQ(tix.scale, 0.0);
  ASSERT_EQ(tix.samples[0].size(), 40u);
  for (int sample : tix.samples[0]) EXPECT_EQ(sample, 0);
}

TEST_F(TixFileRun, RefusalsAreSaidInSorryBoxesBeforeAnyFileIsChosen) {
  const struct {
    int nPulses;
    double dt;
    const char* message;
  } cases[] = {{10001, 0.125, "too many traces"}, {0, 0.125, "less than 1 pulse "}, {1, 0.0, "dt too small"}};
  // Each case spoils one setting and keeps the other valid, which ties the message to that
  // setting.
  for (const auto& c : cases) {
    Settings().NPulses = c.nPulses;
    Settings().dt = c.dt;
    services->boxes.clear();
    view.WriteTimecourseToTixFile();
    ASSERT_EQ(services->boxes.size(), 1u) << c.message;
    EXPECT_EQ(services->boxes[0].text, c.message);
    EXPECT_EQ(services->boxes[0].caption, "Sorry");
  }
  EXPECT_TRUE(services->fileDialogs.empty());
}

TEST_F(TixFileRun, TheChosenNameIsKeptForTheNextFileAndTheTemporaryFileIsRemoved) {
  // A cancel counts as no write: DatWritten stays 0, and the proposal still comes from the model's
  // path.
  services->saveAnswers.push_back(std::nullopt);
  view.WriteTimecourseToTixFile();
  ASSERT_EQ(services->fileDialogs.size(), 1u);
  EXPECT_EQ(services->fileDialogs[0].initialName, scratch / "model.dat");
  EXPECT_EQ(view.DatWritten, 0);
  EXPECT_FALSE(std::filesystem::exists(out));

  Written();
  EXPECT_EQ(view.DatWritten, 1);
  EXPECT_EQ(view.DatFileName, out);
  services->saveAnswers.push_back(std::nullopt);
  view.WriteTimecourseToTixFile();
  EXPECT_EQ(services->fileDialogs.back().initialName, out);
}

TEST_F(TixFileRun, AFileThatCannotBeOpenedIsReportedAndTheOneThereIsKept) {
  // This folder is never created, so opening the chosen file fails; the temporary folder must
  // still end up empty.
  const std::string missing = scratch / "missing/out.dat";
  services->saveAnswers.push_back(missing);
  view.WriteTimecourseToTixFile();
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "Cannot create the TixFile " + missing);
  EXPECT_EQ(services->boxes[0].caption, "Alert");
  EXPECT_TRUE(scratch.TempEmpty());

  {
    // The inner block closes the stream, so the contents are on disk before the export starts.
    std::ofstream previous(out, std::ios::binary);
    previous << "previous contents";
  }
  // A missing temporary folder has to be noticed before the chosen file is opened for writing, or
  // its previous contents would be lost.
  services->temporaryFolder = scratch / "no such folder";
  services->boxes.clear();
  services->saveAnswers.push_back(out);
  view.WriteTimecourseToTixFile();
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "Cannot create a temporary file in " + scratch / "no such folder");
  EXPECT_EQ(ReadBytes(out), "previous contents");
}
