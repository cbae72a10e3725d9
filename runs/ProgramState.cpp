#include "runs/ProgramState.h"

#include <cassert>
#include <utility>

namespace {
ProgramState* installed = nullptr;
}  // namespace

ProgramState::ProgramState()
    : ClipboardModel(std::make_unique<Model>()), Conditions(std::make_unique<ConditionTable>()) {}

ProgramState& GetProgramState() {
  assert(installed != nullptr);
  return *installed;
}

ProgramState* InstallProgramState(ProgramState* state) { return std::exchange(installed, state); }
