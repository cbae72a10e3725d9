#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/model/StimulusFunctions.h"
#include "core/expr/FunctionNode.h"

class Model;

// What the derivative and stimulus functions of the numerical integration
// share. There is one instance in the program (GetIntegrationState), so one
// integration runs at a time; every initialise operation overwrites the
// fields it uses. Series resistance in MOhm, capacitance in pF, voltages in
// mV, currents in pA.
struct IntegrationState {
  StimulusFunction Stimulus = nullptr;
  // The model being integrated; the derivative functions' context points at
  // this record.
  Model* StimulusModel = nullptr;
  std::int32_t StimulusTag = 0;
  // Ramp start, sine offset or constant level.
  double V0 = 0.0;
  // Ramp end or sine amplitude.
  double V1 = 0.0;
  double Omega = 0.0;
  double Slope = 0.0;
  double ReservoirHoldVoltage = 0.0;
  double Rs = 2.0;
  double Cm = 20.0;
  // Channels of the series-resistance run, transporters of the reservoir run.
  std::int32_t NChannels = 1;
  // Integrated components of the series-resistance and reservoir runs.
  std::int32_t Dimension = 1;
  // Left by the series-resistance derivative: the current through the series
  // resistance, the channel and leak current, and the membrane voltage (the
  // reservoir derivative also leaves its voltage here).
  double TotalCurrent = 1.0;
  double IonicCurrent = 1.0;
  double MembraneVoltage = 1.0;
  std::string LeakText;
  // The leak current function of the whole program, compiled from LeakText
  // by the series-resistance initialisation; none means no leak.
  std::unique_ptr<FunctionNode> LeakTree;
  bool LeakWarningShown = false;
};

IntegrationState& GetIntegrationState();

// Lets the next failing leak function show its warning again.
void ResetLeakFunctionWarning();
