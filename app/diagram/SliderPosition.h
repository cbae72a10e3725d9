#pragma once

// The holding-potential slider runs from position 0 at VLeft to 100 at Vright.
constexpr int SliderPositions = 100;

// The voltage at a slider position: position/100 (Vright - VLeft) + VLeft.
double SliderVoltage(int position, double VLeft, double Vright);

// The slider position of the voltage V, truncated: computed in double and
// held to 0..100 before it becomes an int, so that equal range ends and huge
// voltages put the slider at one of its ends. The voltage of a position
// gives that position back.
int SliderPositionOf(double V, double VLeft, double Vright);
