#pragma once

#include <string>

// What keeps a trace's gain (A per sample unit) and sample time (s) from
// scaling its samples, in words; empty when both can: the sample time must
// be above 0 and the gain must not be 0.
std::string TraceScaleProblem(double gain, double sampleTime);
