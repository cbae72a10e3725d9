/*
 * Creates the clipboard model and the condition table at once, so both pointers can be
 * dereferenced from the start.
 */
#include "runs/ProgramState.h"

ProgramState::ProgramState()
    : ClipboardModel(std::make_unique<Model>()), Conditions(std::make_unique<ConditionTable>()) {}
