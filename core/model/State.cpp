/*
 * Copies State records and builds their trees, which are derived from the texts and owned by one
 * record each. Plain assignment leaves the target without trees; CopyTo assigns and then compiles.
 */
#include "core/model/State.h"

#include "core/expr/CompileText.h"

State::State(const State& other)
    : Label(other.Label),
      Current(other.Current),
      I(other.I),
      Sigma(other.Sigma),
      Number(other.Number),
      X(other.X),
      Y(other.Y),
      SigmaString(other.SigmaString),
      InitProbString(other.InitProbString) {}

State& State::operator=(const State& other) {
  // Without this test, assigning a state to itself would drop its trees.
  if (this != &other) {
    ReleaseTrees();
    Label = other.Label;
    Current = other.Current;
    I = other.I;
    Sigma = other.Sigma;
    Number = other.Number;
    X = other.X;
    Y = other.Y;
    SigmaString = other.SigmaString;
    InitProbString = other.InitProbString;
  }
  return *this;
}

void State::ReleaseTrees() {
  CurrentTree.reset();
  SigmaTree.reset();
  InitProbTree.reset();
}

// Must run again after a text changes, since the trees do not follow it.
void State::CompileTrees() {
  ReleaseTrees();
  CurrentTree = CompileText(Current);
  SigmaTree = CompileText(SigmaString);
  InitProbTree = CompileText(InitProbString);
}

void State::CopyTo(const State& source, State& target) {
  target = source;
  target.CompileTrees();
}
