#pragma once

// The command voltage (mV) at time t (s); tag is handed through from the
// initialise operation of the integration.
using StimulusFunction = double (*)(double t, int tag);

// The built-in stimuli read their settings from the program's integration
// state and ignore the tag.
// V0 + Slope t.
double RampVoltage(double t, int tag);
// V0 + V1 sin(Omega t).
double SineVoltage(double t, int tag);
// V0.
double ConstantVoltage(double t, int tag);
// ReservoirHoldVoltage.
double ReservoirVoltage(double t, int tag);
