#include <gtest/gtest.h>

#include <cmath>

#include "tests/fit/FitFixture.h"

namespace {
struct Predictions : FitData, ::testing::Test {};

// A new-format file of one or more sweeps with the given segments
// (voltage, duration) and their increments per sweep.
struct Segment {
  double V, T, DV = 0.0, DT = 0.0;
};

NewDataHeader NewHeader(const std::vector<Segment>& segments, int n, int m, double concentration = 0.0) {
  NewDataHeader h;
  h.NTraces = n;
  h.NPoints = m;
  h.SampleInterval = 1e-3;
  h.Offset = 1;
  h.VH = -80.0;
  h.Concentration = concentration;
  h.NSegments = static_cast<int>(segments.size());
  for (std::size_t k = 0; k < segments.size(); ++k) {
    h.V[k] = segments[k].V;
    h.T[k] = segments[k].T;
    h.DV[k] = segments[k].DV;
    h.DT[k] = segments[k].DT;
  }
  return h;
}

void ExpectRelativelyNear(double value, long double reference, double tolerance, const std::string& what) {
  EXPECT_NEAR(value, static_cast<double>(reference), tolerance * std::fabs(static_cast<double>(reference)) + 1e-300)
      << what;
}
}  // namespace

TEST_F(Predictions, DataOfTheModelScaledBy37FitWithTheScale37) {
  WriteTailData("cond0.bin", channel, 3.7);
  // Condition 1 runs on the alternative value of A[0].
  TwoStateChannel alternative = channel;
  alternative.a0 = 300.0L;
  DocModel().UseAltParam[0] = 1;
  DocModel().A[64] = 300.0;
  WriteTailData("cond1.bin", alternative, 3.7, 2, 40, -60.0, 0.0, 0.01, -40.0, 50.0);
  folder.Write("s0.txt", "cond0.bin");
  folder.Write("s1.txt", "cond1.bin");
  WriteOocyte("o.txt", {{"s0.txt", 0}, {"s1.txt", 1}});
  Load(WriteCollection("o.txt"), false);
  ASSERT_EQ(Data().NOocytes, 1);

  const double objective = PredictAndChiSquare();
  EXPECT_TRUE(services->boxes.empty());
  EXPECT_NEAR(Data().Oocytes[0].Scale, 3.7, 1e-12);
  EXPECT_LT(objective, 1e-24);
  // The prediction itself is the channel's current.
  const ExportBinary& file = Data().Oocytes[0].DataSets[0].Files[0];
  EXPECT_EQ(file.Computed, 1);
  const long double start = channel.Relax(channel.OpenAtRest(-80.0L), 20.0L, 0.004L);
  for (int k : {0, 7, 59})
    ExpectRelativelyNear(file.Fit[2][k], channel.Current(-40.0L, channel.Relax(start, -40.0L, (2 + k) * 2e-4L)),
                         1e-12, "point " + std::to_string(k));
  EXPECT_EQ(DocModel().UseAltArray, 1);

  // A misfit in one parameter shows in the objective.
  DocModel().A[1] = 60.0;
  EXPECT_GT(PredictAndChiSquare(), 1e-6);
}

TEST_F(Predictions, CompressedDataArePredictedAtTheirBinTimes) {
  WriteTailData("a.bin", channel, -2.0, 2, 500);
  folder.Write("s.txt", "a.bin");
  WriteOocyte("o.txt", {{"s.txt", 0}});
  Load(WriteCollection("o.txt"), false, 1.05);
  const ExportBinary& file = Data().Oocytes[0].DataSets[0].Files[0];
  ASSERT_EQ(file.Compressed, 1);
  PredictAndChiSquare();
  const long double start = channel.Relax(channel.OpenAtRest(-80.0L), 20.0L, 0.004L);
  const int last = file.NPoints - 1;
  ExpectRelativelyNear(file.Fit[1][last], channel.Current(-70.0L, channel.Relax(start, -70.0L, file.Times[last])),
                       1e-12, "last bin");
  // The bin means of an exponential are not its value at the bin's middle,
  // so the fit is close but not exact.
  EXPECT_NEAR(Data().Oocytes[0].Scale, -2.0, 1e-3);
}

TEST_F(Predictions, NewFormatProtocols) {
  const long double rest = channel.OpenAtRest(-80.0L);
  struct Case {
    const char* what;
    std::vector<Segment> segments;
    // The open probability at point time t of sweep i.
    std::function<long double(int i, long double t)> open;
    // The voltage of the recorded segment of sweep i.
    std::function<long double(int i)> recorded;
  };
  const TwoStateChannel& c = channel;
  const std::vector<Case> cases = {
      {"every segment at the holding potential", {{-80.0, 0.1}, {-80.0, 0.2}, {-80.0, 0.0}},
       [&](int, long double) { return rest; }, [](int) { return -80.0L; }},
      {"one step prolonged by a segment at the same voltage", {{-20.0, 0.1}, {-20.0, 0.05}, {-20.0, 0.0}},
       [&](int, long double t) { return c.Relax(rest, -20.0L, t + 0.15L); }, [](int) { return -20.0L; }},
      {"steps that grow from sweep to sweep",
       {{0.0, 0.01, 10.0, 0.005}, {-40.0, 0.02}, {20.0, 0.0, -30.0}},
       [&](int i, long double t) {
         const long double p1 = c.Relax(rest, 10.0L * i, 0.01L + 0.005L * i);
         const long double p2 = c.Relax(p1, -40.0L, 0.02L);
         return c.Relax(p2, 20.0L - 30.0L * i, t);
       },
       [](int i) { return 20.0L - 30.0L * i; }},
      {"a step back to the holding potential before the recording", {{30.0, 0.004}, {-80.0, 0.003}},
       [&](int, long double t) { return c.Relax(c.Relax(rest, 30.0L, 0.004L), -80.0L, t); },
       [](int) { return -80.0L; }},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    DocModel().A[31] = 0.0;
    folder.Write("n.bin", NewDataBytes(NewHeader(cs.segments, 2, 30, 0.75), std::vector<double>(60, 1.0)));
    folder.Write("s.txt", "n.bin");
    WriteOocyte("o.txt", {{"s.txt", 0}});
    Load(WriteCollection("o.txt"), true);
    ASSERT_EQ(Data().NOocytes, 1);
    PredictAndChiSquare();
    const NewDataFile& file = Data().Oocytes[0].DataSets[0].NewFiles[0];
    EXPECT_EQ(file.Computed, 1);
    for (int i = 0; i < 2; ++i)
      for (int k : {0, 13, 29}) {
        const long double t = (1 + k) * 1e-3L;
        ExpectRelativelyNear(file.Fit[i][k], c.Current(cs.recorded(i), cs.open(i, t)), 1e-12,
                             "sweep " + std::to_string(i) + " point " + std::to_string(k));
      }
    // The concentration went into A[31].
    EXPECT_EQ(DocModel().A[31], 0.75);
  }
}

TEST_F(Predictions, FilesLeftOutOfTheConditionTableGetNoPrediction) {
  WriteTailData("kept.bin", channel, 1.0);
  WriteTailData("left.bin", channel, 50.0);
  folder.Write("s0.txt", "kept.bin");
  folder.Write("s1.txt", "left.bin");
  WriteOocyte("o.txt", {{"s0.txt", 0}, {"s1.txt", 25}});
  Load(WriteCollection("o.txt"), false);
  ASSERT_EQ(services->boxes.size(), 1u);
  const double objective = PredictAndChiSquare();
  EXPECT_EQ(Data().Oocytes[0].DataSets[1].Files[0].Computed, 0);
  // The left-out file counts neither in the scale nor in the objective.
  EXPECT_NEAR(Data().Oocytes[0].Scale, 1.0, 1e-12);
  EXPECT_LT(objective, 1e-24);
}

TEST_F(Predictions, TheWarningIsToldAfterEveryJump) {
  std::vector<bool> told;
  auto fitWithWarning = [&] {
    program.Conditions->SetConditionSolutionSize(Data(), DocModel().GetNStates());
    DataFit fit(Data(), *program.Conditions, Settings(), [&told](bool found) { told.push_back(found); });
    EXPECT_TRUE(fit.Predict(DocModel()));
  };
  // One protocol of 3 sweeps: the jump to the conditioning voltage, then one
  // to each test voltage. The two-state channel has real eigenvalues.
  WriteTailData("a.bin", channel, 1.0);
  folder.Write("s.txt", "a.bin");
  WriteOocyte("o.txt", {{"s.txt", 0}});
  Load(WriteCollection("o.txt"), false);
  fitWithWarning();
  EXPECT_EQ(told, std::vector<bool>(4, false));

  // New format: one jump per step of each sweep, 2 sweeps of 2 steps.
  told.clear();
  folder.Write("n.bin", NewDataBytes(NewHeader({{0.0, 0.01}, {-40.0, 0.0}}, 2, 5), std::vector<double>(10, 1.0)));
  folder.Write("s.txt", "n.bin");
  Load(WriteCollection("o.txt"), true);
  fitWithWarning();
  EXPECT_EQ(told, std::vector<bool>(4, false));
}
