#include "tests/app/ExampleModels.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/model/Model.h"
#include "platform/CFile.h"

namespace {
struct StatePlace {
  const char* label;
  const char* current;
  double x, y;
};

struct RateText {
  int from, to;
  const char* expression;
};

std::unique_ptr<Model> Build(std::initializer_list<StatePlace> states, std::initializer_list<RateText> rates,
                             std::initializer_list<double> parameters) {
  auto model = std::make_unique<Model>();
  for (const StatePlace& place : states) {
    State state;
    state.Label = place.label;
    state.Current = place.current;
    state.X = place.x;
    state.Y = place.y;
    model->AddState(state);
  }
  for (const RateText& rate : rates) model->SetRate(rate.from, rate.to, rate.expression, 0, 1);
  int index = 0;
  for (double value : parameters) model->SetParameter(value, index++);
  // The empty current function, set as reading a model file sets it.
  model->Changecurrent("");
  return model;
}
}  // namespace

std::unique_ptr<Model> BuildTwoStateChannel() {
  // Rates in 1/s. A[0], A[1]: opening rate at 0 mV and its valence; A[2],
  // A[3] the same of closing (17 ms at 0 mV, half open at 0 mV, e-fold per
  // 21 mV); A[4] the open channel's conductance (pS), A[5] its reversal
  // potential (mV).
  return Build({{"C", "0", 0.08, 0.45}, {"O", "A[4]*(V-A[5])*0.001", 0.56, 0.45}},
               {{0, 1, "A[0]*EXP(A[1]*V/25)"}, {1, 0, "A[2]*EXP(-A[3]*V/25)"}}, {30.0, 0.6, 30.0, 0.6, 10.0, 0.0});
}

std::unique_ptr<Model> BuildThreeStateTransporter() {
  // Each step i -> j has the rate A[k]*EXP(A[k+1]*V/25) in 1/s: its rate at
  // 0 mV and the valence it moves; the cycle turns over some 50 times a second.
  auto model = Build({{"E1", "0", 0.06, 0.22}, {"E2", "0", 0.56, 0.22}, {"E3", "0", 0.31, 0.7}},
                     {{0, 1, "A[0]*EXP(A[1]*V/25)"},
                      {1, 0, "A[2]*EXP(-A[3]*V/25)"},
                      {1, 2, "A[4]*EXP(A[5]*V/25)"},
                      {2, 1, "A[6]*EXP(-A[7]*V/25)"},
                      {2, 0, "A[8]*EXP(A[9]*V/25)"},
                      {0, 2, "A[10]*EXP(-A[11]*V/25)"}},
                     {200.0, 0.4, 100.0, 0.3, 160.0, 0.2, 40.0, 0.1, 120.0, 0.5, 20.0, 0.2});
  model->Changecurrent("AUTO");
  model->SetUseCurrentFunction(1);
  model->UseChannelCurrent = 0;
  return model;
}

std::unique_ptr<Model> BuildFiveStateReceptor() {
  // The two-site mechanism of the nicotinic receptor with the rate
  // constants of the classic worked example of single-channel theory, in
  // 1/s: A[0] the agonist concentration (uM), A[1] the binding rate per
  // site (1/(uM s)), A[2] the unbinding rate per site, A[3], A[4] opening
  // and shutting of the doubly bound receptor, A[5], A[6] those of the
  // singly bound one, A[7] the open conductance (pS), A[8] the reversal
  // potential (mV), A[9] the voltage (mV) per e-fold of the doubly bound
  // shutting rate, which speeds up with depolarisation.
  return Build({{"R", "0", 0.05, 0.68},
                {"AR", "0", 0.3, 0.68},
                {"A2R", "0", 0.56, 0.68},
                {"A2R*", "A[7]*(V-A[8])*0.001", 0.56, 0.22},
                {"AR*", "A[7]*(V-A[8])*0.001", 0.3, 0.22}},
               {{0, 1, "2*A[1]*A[0]"},
                {1, 0, "A[2]"},
                {1, 2, "A[1]*A[0]"},
                {2, 1, "2*A[2]"},
                {2, 3, "A[3]"},
                {3, 2, "A[4]*EXP(V/A[9])"},
                {1, 4, "A[5]"},
                {4, 1, "A[6]"}},
               {1.0, 500.0, 2000.0, 15000.0, 500.0, 15.0, 3000.0, 50.0, 0.0, 100.0});
}

namespace {
// The time course's holding time, pulse durations and step in s.
Params WithTimes(double t0, double pulse, double dt) {
  Params settings;
  settings.t0 = t0;
  settings.t1 = pulse;
  settings.t2 = pulse;
  settings.dt = dt;
  return settings;
}
}  // namespace

Params TwoStateChannelSettings() {
  Params settings = WithTimes(0.01, 0.05, 0.0002);
  settings.Ymin = -1.5;
  settings.Ymax = 1.5;
  return settings;
}

Params ThreeStateTransporterSettings() {
  // Currents of fA: the plot scales itself to them.
  Params settings = WithTimes(0.005, 0.02, 0.0001);
  settings.UseFixedScale = 0;
  return settings;
}

Params FiveStateReceptorSettings() {
  Params settings = WithTimes(0.002, 0.01, 0.00005);
  settings.Ymin = -6.0;
  settings.Ymax = 6.0;
  return settings;
}

const std::vector<ExampleModel>& ExampleModels() {
  static const std::vector<ExampleModel> examples = {
      {"two-state-channel.mod", BuildTwoStateChannel, "two-state-channel.par", TwoStateChannelSettings},
      {"three-state-transporter.mod", BuildThreeStateTransporter, "three-state-transporter.par",
       ThreeStateTransporterSettings},
      {"five-state-receptor.mod", BuildFiveStateReceptor, "five-state-receptor.par", FiveStateReceptorSettings},
  };
  return examples;
}

std::string ExamplesFolder() { return TRELLISORIA_EXAMPLES; }

std::unique_ptr<Model> ReadExample(const std::string& path) {
  auto model = std::make_unique<Model>();
  CFile file;
  EXPECT_TRUE(file.Open(path, CFile::modeRead));
  EXPECT_TRUE(model->ReadFromFile(&file));
  return model;
}
