#pragma once

class Model;

// The membrane voltage of a cell of n copies of a model behind a series
// resistance, with the program's leak current (the leak function of the
// integration state, none meaning no leak).

// The total steady-state current (A) at the membrane voltage V (mV): n
// times the model's current plus the leak current; NaN when the model has
// no steady state at V.
double SteadyStateTotalCurrent(double V, Model* m, int n);

// The membrane voltage Vm (mV) at which the command voltage Vc (mV) equals
// Vm plus the drop of the total current over Rs (MOhm), within 0.001 mV;
// 0 when the model is not ready, NaN when the search finds no such voltage.
double FindMembraneVoltage(Model* m, double Vc, double Rs, int n);
