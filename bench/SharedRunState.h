#pragma once

#include "protocols/RunFrame.h"
#include "runs/ProgramState.h"

// The main frame's state that every benchmarked view of one program shares,
// as the views of the program share the main frame's.
inline RunFrame& SharedFrame() {
  static RunFrame frame;
  return frame;
}
inline ProgramState& SharedProgram() {
  static ProgramState program;
  return program;
}
