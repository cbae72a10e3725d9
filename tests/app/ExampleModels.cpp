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
  // A[0], A[1]: opening rate (1/ms) at 0 mV and its valence; A[2], A[3] the
  // same of closing; A[4] the open channel's conductance (pS), A[5] its reversal potential (mV).
  return Build({{"C", "0", 0.3, 0.5}, {"O", "A[4]*(V-A[5])*0.001", 0.7, 0.5}},
               {{0, 1, "A[0]*EXP(A[1]*V/25)"}, {1, 0, "A[2]*EXP(-A[3]*V/25)"}}, {0.5, 1.2, 0.5, 0.8, 10.0, 0.0});
}

std::unique_ptr<Model> BuildThreeStateTransporter() {
  // Each step i -> j has the rate A[k]*EXP(A[k+1]*V/25): its rate at 0 mV and the valence it moves.
  auto model = Build({{"E1", "0", 0.2, 0.3}, {"E2", "0", 0.8, 0.3}, {"E3", "0", 0.5, 0.8}},
                     {{0, 1, "A[0]*EXP(A[1]*V/25)"},
                      {1, 0, "A[2]*EXP(-A[3]*V/25)"},
                      {1, 2, "A[4]*EXP(A[5]*V/25)"},
                      {2, 1, "A[6]*EXP(-A[7]*V/25)"},
                      {2, 0, "A[8]*EXP(A[9]*V/25)"},
                      {0, 2, "A[10]*EXP(-A[11]*V/25)"}},
                     {100.0, 0.4, 50.0, 0.3, 80.0, 0.2, 20.0, 0.1, 60.0, 0.5, 10.0, 0.2});
  model->Changecurrent("AUTO");
  model->SetUseCurrentFunction(1);
  model->UseChannelCurrent = 0;
  return model;
}

std::unique_ptr<Model> BuildFiveStateReceptor() {
  // A[0] the agonist concentration (uM), A[1] the binding rate per site
  // (1/(uM ms)), A[2] the unbinding rate per site (1/ms), A[3], A[4] opening
  // and shutting of the doubly bound receptor, A[5], A[6] those of the singly
  // bound one, A[7] the open conductance (pS), A[8] the reversal potential (mV).
  return Build({{"R", "0", 0.1, 0.7},
                {"AR", "0", 0.4, 0.7},
                {"A2R", "0", 0.7, 0.7},
                {"A2R*", "A[7]*(V-A[8])*0.001", 0.7, 0.25},
                {"AR*", "A[7]*(V-A[8])*0.001", 0.4, 0.25}},
               {{0, 1, "2*A[1]*A[0]"},
                {1, 0, "A[2]"},
                {1, 2, "A[1]*A[0]"},
                {2, 1, "2*A[2]"},
                {2, 3, "A[3]"},
                {3, 2, "A[4]"},
                {1, 4, "A[5]"},
                {4, 1, "A[6]"}},
               {10.0, 5.0, 2.0, 15.0, 0.5, 0.015, 3.0, 50.0, 0.0});
}

const std::vector<ExampleModel>& ExampleModels() {
  static const std::vector<ExampleModel> examples = {
      {"two-state-channel.mod", BuildTwoStateChannel},
      {"three-state-transporter.mod", BuildThreeStateTransporter},
      {"five-state-receptor.mod", BuildFiveStateReceptor},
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
