/*
 * Checks PlotView::Simulate, which draws random channel openings for a pulse protocol and can also
 * write them to a binary file or add them as a trace. The fixture supplies a model whose channels
 * stay open, so the samples are known exactly; later tests replace it with random, grouped or
 * gating-charge models. Dialog and message box answers are queued before the run, and the results
 * are read from the file's bytes, the trace list, the drawn lines and the logged boxes. Samples
 * are 16-bit integers scaled so that the largest possible current is 8000.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/util/Random.h"
#include "data/TraceArray.h"
#include "tests/core/model/KineticModels.h"
#include "tests/runs/PlotFakes.h"
#include "tests/runs/RunTestHelpers.h"
#include "tests/runs/TwoStateChannel.h"

// At copies the file's bytes into a value without swapping them, so the numbers only come out
// right on a host with the file's byte order.
static_assert(std::endian::native == std::endian::little, "the file's fields are read in place");

namespace {
constexpr double kOpenCurrent = 5.0;

// Binary mode keeps line-end translation from changing sample bytes. A file that cannot be opened
// gives an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Copies instead of casting the pointer because fields are not aligned: an int32 lies at 350 and a
// double at 502. A read past the end fails the test and yields zero.
template <class T>
T At(const std::string& bytes, std::size_t offset) {
  T value{};
  EXPECT_LE(offset + sizeof value, bytes.size()) << offset;
  if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Whether bytes [offset, offset + width) are the text followed by zero bytes.
bool TextAt(const std::string& bytes, std::size_t offset, std::size_t width, const std::string& text) {
  // The caller must have checked the file size first, since substr throws when the offset lies
  // past the end.
  std::string expected = text;
  expected.resize(width, '\0');
  return bytes.substr(offset, width) == expected;
}

// A folder of its own for the test's files, removed with everything in it.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    std::random_device seed;
    // The random number keeps test processes that run at the same time out of each other's folder.
    path = std::filesystem::temp_directory_path() / ("trellisoria-simulate-" + std::to_string(seed()));
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    // With an error code remove_all reports a failed removal instead of throwing, which would end
    // the program from within a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// A closed state 0 of no current and an open state 1 of kOpenCurrent pA
// that no channel ever leaves.
std::unique_ptr<Model> AlwaysOpen() {
  auto model = BuildKineticModel({"0", "5"}, Link(0, 1, "1", "0"));
  model->UpdateAfterChange();
  return model;
}

// Protocol of two pulses with four channels, each pulse holding three segments at VHold, V1 and
// V2. Four open channels of 5 pA give 20 pA, the middle of the 0 to 40 range used for drawing.
struct SimulateRun : PlotViewFixture, ::testing::Test {
  ScratchFolder scratch;
  TraceArray traces;

  SimulateRun() {
    document.model = AlwaysOpen();
    document.path = scratch / "model.mod";
    view.Traces = &traces;
    Params& s = Settings();
    s.NPulses = 2;
    s.NChannels = 4;
    s.VHold = -80.0;
    s.V1 = 40.0;
    s.V2 = -120.0;
    // A negative duration counts by its size: 1 / 0.25 gives 4 samples, and the file holds 1.0.
    s.t0 = -1.0;
    s.t1 = 2.0;
    s.t2 = 1.5;
    s.dt = 0.25;
    // Every channel starts open.
    s.UseVHold = 0;
    s.InitProb[0] = 0.0;
    s.InitProb[1] = 1.0;
    view.YMin = 0.0;
    view.YMax = 40.0;
  }

  // The samples per repetition of the settings above: 4 + 8 + 6.
  static constexpr int kN = 18;

  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : services->boxes) texts.push_back(box.caption + ": " + box.text);
    return texts;
  }

  // Gathers the lines over all contexts, and is empty both when none was opened and when none
  // holds a line.
  std::vector<Segment> AllLines() const {
    std::vector<Segment> lines;
    for (const auto& dc : window.contexts)
      for (const Segment& line : Lines(*dc)) lines.push_back(line);
    return lines;
  }
};

TEST_F(SimulateRun, WritesTheHeaderAndSamplesOfTwoPulses) {
  const std::string out = scratch / "sim.dat";
  Settings().AskFileForSimulation = 1;
  services->saveAnswers.push_back(out);
  // Starts with the opposite of the expected value, so the check below proves that Simulate sets
  // it.
  bool added = true;
  EXPECT_TRUE(view.Simulate(&added));
  EXPECT_FALSE(added);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(services->boxes.empty()) << BoxTexts().front();
  ASSERT_EQ(services->fileDialogs.size(), 1u);
  EXPECT_EQ(services->fileDialogs[0].initialName, scratch / "model.dat");
  EXPECT_EQ(view.DatWritten, 1);
  EXPECT_EQ(view.DatFileName, out);

  const std::string bytes = ReadBytes(out);
  // A fixed part of 358 bytes and one 60-byte block per repetition put h at 478. The second header
  // part takes 444 bytes and the 36 samples two bytes each, 994 in all.
  const std::size_t h = 358 + 60 * 2;
  ASSERT_EQ(bytes.size(), h + 444 + 2 * 2 * kN);
  EXPECT_TRUE(TextAt(bytes, 0, 64, "2.0"));
  EXPECT_TRUE(TextAt(bytes, 64, 12, "A"));
  EXPECT_TRUE(TextAt(bytes, 76, 274, ""));
  EXPECT_EQ(At<std::int32_t>(bytes, 350), 2);
  EXPECT_EQ(At<std::int32_t>(bytes, 354), 1);
  for (std::size_t block : {358u, 418u}) {
    EXPECT_EQ(At<std::int32_t>(bytes, block), kN);
    EXPECT_EQ(At<std::int32_t>(bytes, block + 4), kN);
    EXPECT_TRUE(TextAt(bytes, block + 8, 52, ""));
  }
  EXPECT_EQ(At<double>(bytes, h), -80.0);
  EXPECT_TRUE(TextAt(bytes, h + 8, 16, ""));
  EXPECT_EQ(At<double>(bytes, h + 24), 0.25);
  // unit = M x NChannels / 8000 with M = 5 pA.
  EXPECT_DOUBLE_EQ(At<double>(bytes, h + 32), 5.0 * 4 / 8000 * 1e-12);
  EXPECT_TRUE(TextAt(bytes, h + 40, 104, ""));
  EXPECT_EQ(At<std::int32_t>(bytes, h + 144), 2);
  EXPECT_EQ(At<std::int32_t>(bytes, h + 148), 1);
  EXPECT_EQ(At<std::int16_t>(bytes, h + 152), 0);
  EXPECT_EQ(At<double>(bytes, h + 154), -80.0);
  EXPECT_EQ(At<std::int16_t>(bytes, h + 162), 3);
  // The file holds volts, so the -80 mV of VHold becomes -0.08.
  const double voltages[] = {-0.08, 0.04, -0.12}, durations[] = {1.0, 2.0, 1.5};
  for (int s = 0; s < 3; ++s) {
    // Three blocks of 82 bytes run from h + 164 to h + 410, where the closing fields begin.
    const std::size_t block = h + 164 + 82 * s;
    EXPECT_EQ(At<double>(bytes, block), voltages[s]) << s;
    EXPECT_EQ(At<double>(bytes, block + 8), durations[s]) << s;
    EXPECT_EQ(At<double>(bytes, block + 16), 0.0) << s;
    EXPECT_EQ(At<double>(bytes, block + 24), 0.0) << s;
    // The 16-bit field at 48 moves the doubles after it to 50, 58, 66 and 74, so they do not
    // continue in steps of eight from 40.
    for (std::size_t at : {32u, 40u, 50u, 58u, 66u, 74u}) EXPECT_EQ(At<double>(bytes, block + at), 1.0) << s;
    EXPECT_EQ(At<std::int16_t>(bytes, block + 48), 0) << s;
  }
  EXPECT_EQ(At<std::int16_t>(bytes, h + 410), 0);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(At<double>(bytes, h + 412 + 8 * f), 1.0);
  // All four channels open all the time: full scale in every sample.
  for (int i = 0; i < 2 * kN; ++i) EXPECT_EQ(At<std::int16_t>(bytes, h + 444 + 2 * i), 8000) << i;

  // Each repetition is drawn from time 0 at the current of four open channels.
  const std::vector<Segment> lines = AllLines();
  ASSERT_EQ(lines.size(), 2u * (kN - 1));
  const int y = PlotY(20.0, 0.0, 40.0, window.client.bottom);
  for (const Segment& line : lines) {
    EXPECT_EQ(line.from.y, y);
    EXPECT_EQ(line.to.y, y);
  }
  EXPECT_EQ(lines[0].from.x, lines[kN - 1].from.x);
  EXPECT_LT(lines[0].from.x, lines[kN - 2].to.x);
  EXPECT_EQ(window.Outstanding(), 0);

  // The next file dialog proposes the same file.
  services->saveAnswers.push_back(std::nullopt);
  // Cancelling the file dialog does not make the simulation fail.
  EXPECT_TRUE(view.Simulate(&added));
  ASSERT_EQ(services->fileDialogs.size(), 2u);
  EXPECT_EQ(services->fileDialogs[1].initialName, out);
}

TEST_F(SimulateRun, AddsTheSimulationAsTheCurrentTrace) {
  Settings().AskAddSimulationAsTrace = 1;
  // The list counts from 1. The marks on the existing trace show that it is kept and that the new
  // one does not inherit its Filtered flag.
  traces.SetSize(1, true);
  traces[1].Filtered = true;
  traces[1].Gain = 7.0;
  services->boxAnswers.push_back(MessageResult::Yes);
  bool added = false;
  EXPECT_TRUE(view.Simulate(&added));
  EXPECT_TRUE(added);
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "Please confirm: Add simulation as trace");
  EXPECT_EQ(services->boxes[0].buttons, MessageButtons::YesNo);
  ASSERT_EQ(traces.Count, 2);
  EXPECT_EQ(traces[1].Gain, 7.0);
  const Trace& trace = traces[2];
  EXPECT_EQ(view.CurrentTrace, 2);
  EXPECT_DOUBLE_EQ(trace.Gain, 5.0 * 4 / 8000 * 1e-12);
  EXPECT_EQ(trace.SampleTime, 0.25);
  EXPECT_EQ(trace.VHold, -80.0);
  EXPECT_FALSE(trace.Filtered);
  // Both repetitions go into one trace, end to end.
  ASSERT_EQ(trace.Samples.Count, 2 * kN);
  for (int i = 0; i < 2 * kN; ++i) EXPECT_EQ(trace.Samples.Data[i], 8000) << i;

  // Answered No: the list stays as it is.
  services->boxAnswers.push_back(MessageResult::No);
  EXPECT_TRUE(view.Simulate(&added));
  EXPECT_FALSE(added);
  EXPECT_EQ(traces.Count, 2);
  EXPECT_EQ(view.CurrentTrace, 2);
}

TEST_F(SimulateRun, TheMeasuringPassOnlyScansTheRange) {
  Params& s = Settings();
  s.AskFileForSimulation = 1;
  s.AskAddSimulationAsTrace = 1;
  // Both questions are switched on and no answer is queued, so a dialog or box in this pass would
  // show in the logs.
  view.MeasurePass = 1;
  bool added = true;
  EXPECT_TRUE(view.Simulate(&added));
  EXPECT_FALSE(added);
  EXPECT_TRUE(AllLines().empty());
  EXPECT_TRUE(services->boxes.empty());
  EXPECT_TRUE(services->fileDialogs.empty());
  EXPECT_EQ(traces.Count, 0);
  // Four channels at 5 pA give 20 at every sample, so minimum and maximum agree.
  EXPECT_EQ(view.ScanYMin, 20.0);
  EXPECT_EQ(view.ScanYMax, 20.0);
}

TEST_F(SimulateRun, RefusesWhatItCannotSimulate) {
  struct Case {
    const char* what;
    std::function<void(Params&, FakePlotDocument&)> change;
    const char* message;
  };
  // Each case spoils one thing in an otherwise valid setup. NaN has its own case because it fails
  // every ordered comparison, so a plain test for dt <= 0 would let it through. A dt of 1e-10 asks
  // for 4.5e10 samples per repetition, and 1e300*1e300 overflows to infinity.
  const Case cases[] = {
      {"empty model", [](Params&, FakePlotDocument& d) { d.model = std::make_unique<Model>(); }, "Model not ready"},
      {"no pulse", [](Params& s, FakePlotDocument&) { s.NPulses = 0; }, "less than 1 pulse "},
      {"no channel", [](Params& s, FakePlotDocument&) { s.NChannels = 0; }, "less than 1 channel "},
      {"dt 0", [](Params& s, FakePlotDocument&) { s.dt = 0.0; }, "dt too small"},
      {"dt not a number", [](Params& s, FakePlotDocument&) { s.dt = std::nan(""); }, "dt too small"},
      {"more samples than a trace holds", [](Params& s, FakePlotDocument&) { s.dt = 1e-10; }, "dt too small"},
      {"no current",
       [](Params&, FakePlotDocument& d) {
         d.model = BuildKineticModel({"0", "0"}, Link(0, 1, "1", "1"));
         d.model->UpdateAfterChange();
       },
       "All states have 0 current"},
      {"infinite current",
       [](Params&, FakePlotDocument& d) {
         d.model = BuildKineticModel({"0", "1e300*1e300"}, Link(0, 1, "1", "1"));
         d.model->UpdateAfterChange();
       },
       "The state currents are too large to be scaled"},
      {"no channel current",
       [](Params&, FakePlotDocument& d) { d.model->UseChannelCurrent = 0; },
       "All states have 0 current"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case its own empty logs and answer queues; the boxes have to be read from host
    // here, not from services.
    ScopedScriptedServices host;
    const Params saved = Settings();
    // A chosen file that exists stays as it was.
    const std::string out = scratch / "kept.dat";
    WriteBytes(out, "kept");
    Settings().AskFileForSimulation = 1;
    host->saveAnswers.push_back(out);
    c.change(Settings(), document);
    // The fixture is shared by the cases, so contexts are compared with the count before the run.
    const std::size_t contexts = window.contexts.size();
    bool added = true;
    EXPECT_FALSE(view.Simulate(&added));
    EXPECT_FALSE(added);
    ASSERT_EQ(host->boxes.size(), 1u);
    EXPECT_EQ(host->boxes[0].caption, "Sorry");
    EXPECT_EQ(host->boxes[0].text, c.message);
    EXPECT_EQ(window.contexts.size(), contexts);
    EXPECT_EQ(ReadBytes(out), "kept");
    EXPECT_EQ(traces.Count, 0);
    // Settings and model go back to the valid setup, or the next case could be refused for this
    // one's reason.
    Settings() = saved;
    document.model = AlwaysOpen();
  }
}

TEST_F(SimulateRun, SegmentsShorterThanASampleGiveAnEmptyTrace) {
  Params& s = Settings();
  // At a dt of 0.25 the sizes 0.1, 0.2 and 0 each hold no whole sample. The file still gets its
  // full header of 922 bytes, and the trace is added with no samples.
  s.t0 = 0.1;
  s.t1 = -0.2;
  s.t2 = 0.0;
  s.AskAddSimulationAsTrace = 1;
  s.AskFileForSimulation = 1;
  const std::string out = scratch / "empty.dat";
  services->saveAnswers.push_back(out);
  services->boxAnswers.push_back(MessageResult::Yes);
  bool added = false;
  EXPECT_TRUE(view.Simulate(&added));
  EXPECT_TRUE(added);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Please confirm: Add simulation as trace"});
  ASSERT_EQ(traces.Count, 1);
  EXPECT_EQ(traces[1].Samples.Count, 0);
  EXPECT_TRUE(AllLines().empty());
  const std::string bytes = ReadBytes(out);
  ASSERT_EQ(bytes.size(), 358u + 120 + 444);
  EXPECT_EQ(At<std::int32_t>(bytes, 358), 0);
}

TEST_F(SimulateRun, SaysSoWhenTheFileCannotBeCreatedAndStillDraws) {
  // The folder in this path is never created, so the file cannot be opened. Simulate reports that
  // and still returns true.
  const std::string out = scratch / "missing/sim.dat";
  Settings().AskFileForSimulation = 1;
  services->saveAnswers.push_back(out);
  bool added = true;
  EXPECT_TRUE(view.Simulate(&added));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Alert: Cannot create the TixFile " + out});
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(AllLines().size(), 2u * (kN - 1));
}

// The mean sample of a stationary two-state channel against its open
// probability, which also tells the rates' direction: P(O) = a / (a + b).
TEST_F(SimulateRun, TheMeanSampleFollowsTheOpenProbability) {
  TwoStateChannel channel;
  channel.a0 = 4.0;
  channel.za = 0.0;
  channel.b0 = 1.0;
  channel.zb = 0.0;
  document.model = channel.Build();
  Params& s = Settings();
  // Equal voltages in all segments, with the start taken from VHold instead of InitProb, keep the
  // channels stationary from the first sample. The fixture's InitProb would start them all open
  // and raise the mean.
  s.VHold = s.V1 = s.V2 = 50.0;
  s.UseVHold = 1;
  s.NChannels = 40;
  s.NPulses = 20;
  s.t0 = 10.0;
  s.t1 = 10.0;
  s.t2 = 10.0;
  s.dt = 0.05;
  s.AskAddSimulationAsTrace = 1;
  services->boxAnswers.push_back(MessageResult::Yes);
  // A fixed seed makes the run repeatable, so the statistical limit below cannot fail now and
  // then.
  MTSeed(11);
  bool added = false;
  ASSERT_TRUE(view.Simulate(&added));
  ASSERT_EQ(traces.Count, 1);
  const Trace& trace = traces[1];
  const int n = trace.Samples.Count;
  // Each pulse lasts 30 in all, or 600 samples at a dt of 0.05.
  ASSERT_EQ(n, 20 * 600);
  long double sum = 0.0L;
  for (int i = 0; i < n; ++i) {
    // 40 channels share 8000 units: 200 for each open one.
    EXPECT_EQ(trace.Samples.Data[i] % 200, 0) << i;
    sum += trace.Samples.Data[i];
  }
  const double p = channel.POpen(50.0);
  ASSERT_NEAR(p, 0.8, 1e-12);
  // The open count of 40 channels sampled every dt with correlation
  // rho = exp(-dt / tau) between neighbours: the variance of the mean is
  // sigma^2 / n x (1 + rho) / (1 - rho).
  const double rho = std::exp(-s.dt / channel.Tau(50.0));
  // With p = 0.8 sigma is about 506 units. With tau = 1 / (4 + 1) = 0.2 rho is about 0.78, and the
  // standard deviation of the mean about 13. The limit of five of them is some 65 units around
  // 6400, while swapped rates would give a mean near 1600.
  const double sigma = 8000.0 * std::sqrt(p * (1.0 - p) / 40.0);
  const double sd = sigma * std::sqrt((1.0 + rho) / (1.0 - rho) / n);
  EXPECT_NEAR(static_cast<double>(sum / n), 8000.0 * p, 5.0 * sd);
  EXPECT_DOUBLE_EQ(trace.Gain, std::fabs(channel.g * 50.0) * 40 / 8000 * 1e-12);
}

// States 0 and 1 closed and in fast equilibrium, 2 open; the fixed initial
// probabilities put every channel into state 1, which the simulation of the
// effective states sees as the closed group.
TEST_F(SimulateRun, FastGroupsStartFromTheirSummedProbabilities) {
  document.model = BuildKineticModel({"0", "0", "5"}, Join({Link(0, 1, "1", "1", 1), Link(1, 2, "0", "0")}));
  document.model->UpdateAfterChange();
  ASSERT_TRUE(document.model->IsReady());
  ASSERT_TRUE(document.model->SetVoltage(-80.0, true));
  // The expectation below rests on this order: group 0 holds states 0 and 1, and group 1 only the
  // open state 2.
  ASSERT_EQ(document.model->GetNEffectiveStates(), 2);
  ASSERT_EQ(document.model->EffectiveStates[1].NMembers, 1);
  ASSERT_EQ(document.model->EffectiveStates[1].Member[0], 2);
  Params& s = Settings();
  s.AllStates = 0;
  // InitProb is indexed by the model's states, not by the groups. Were its entry 1 taken for group
  // 1, every channel would start open and, as the rates to and from state 2 are zero, stay there
  // at 8000.
  s.InitProb[0] = 0.0;
  s.InitProb[1] = 1.0;
  s.InitProb[2] = 0.0;
  s.AskAddSimulationAsTrace = 1;
  services->boxAnswers.push_back(MessageResult::Yes);
  bool added = false;
  ASSERT_TRUE(view.Simulate(&added));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Please confirm: Add simulation as trace"});
  ASSERT_EQ(traces.Count, 1);
  ASSERT_EQ(traces[1].Samples.Count, 2 * kN);
  for (int i = 0; i < 2 * kN; ++i) EXPECT_EQ(traces[1].Samples.Data[i], 0) << i;
}

// Only the gating current: one elementary charge moves with every jump from
// 0 to 1, so the largest current is that charge within one sample.
TEST_F(SimulateRun, TheGatingChargeSetsTheScaleOfATwoStateModel) {
  document.model = BuildKineticModel({"0", "0"}, Link(0, 1, "100*EXP(0.5*V/25)", "100*EXP(-0.5*V/25)"));
  ASSERT_TRUE(document.model->Changecurrent("AUTO"));
  document.model->SetUseCurrentFunction(1);
  // Without the channel current only the charge moved by jumps is left to set the scale.
  document.model->UseChannelCurrent = 0;
  document.model->UpdateAfterChange();
  Params& s = Settings();
  s.AllStates = 1;
  s.UseVHold = 1;
  s.NChannels = 1;
  s.NPulses = 1;
  s.dt = 1e-4;
  s.t0 = 0.5;
  s.t1 = 0.5;
  s.t2 = 0.5;
  s.AskAddSimulationAsTrace = 1;
  services->boxAnswers.push_back(MessageResult::Yes);
  MTSeed(3);
  bool added = false;
  ASSERT_TRUE(view.Simulate(&added));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Please confirm: Add simulation as trace"});
  ASSERT_EQ(traces.Count, 1);
  const Trace& trace = traces[1];
  // The model derives the charge from the rates' voltage dependence, to rounding.
  const double gain = 1.60218e-19 / 1e-4 * 1e12 / 8000 * 1e-12;
  EXPECT_NEAR(trace.Gain, gain, 1e-9 * gain);
  int jumps = 0;
  for (int i = 0; i < trace.Samples.Count; ++i) {
    const int sample = trace.Samples.Data[i];
    // A single channel moves one charge forward, one back or none within a sample, which is full
    // scale either way or zero.
    EXPECT_TRUE(sample == 0 || sample == 8000 || sample == -8000) << i << " " << sample;
    jumps += sample != 0;
  }
  // The loop would also accept a trace of zeros. At these rates and voltages about 65 jumps are
  // expected, so 20 leaves a wide margin.
  EXPECT_GT(jumps, 20);
}
}  // namespace
