/*
 * Edits states, transitions and scale factors through prompts and writes the answers to the model.
 * An answer other than promptOk ends the edit at that point. The operations numbered 1 and 2 act
 * on the pair SelectedState and SecondState, which a transition menu sets beforehand, and differ
 * only in direction. SetRate takes the expression and both flags together, so changing one of them
 * means reading all three with GetRate first and passing the others back.
 */
#include <string>
#include <utility>

#include "app/diagram/DiagramCoordinates.h"
#include "app/diagram/DiagramWindow.h"
#include "app/diagram/StateDiagram.h"
#include "core/model/Model.h"
#include "core/util/InputPrompt.h"

namespace {

// The result of a prompt that was accepted; other results are treated as a cancellation.
constexpr int promptOk = 1;

std::string TransitionPrompt(int a, int b) {
  return "Function from state " + std::to_string(a) + " to " + std::to_string(b);
}

}  // namespace

// Each field is written as soon as its prompt is accepted, so cancelling at the sigma prompt keeps
// a label and a current that were already changed. A value the model refuses is reported, and the
// next prompt still follows.
void StateDiagram::EditState(int i) {
  State state;
  if (!pModel->GetState(i, state)) {
    Sorry("could not get state");
    return;
  }
  InputPrompt prompt;
  std::string text = state.Label;
  if (prompt.AskString(text, "label") != promptOk) return;
  // Set once here for all four fields, because the later prompts can only be reached through this
  // line.
  window_.SetModifiedFlag();
  if (!pModel->SetStateLabel(i, text)) Sorry("failed changing label");
  text = state.Current;
  if (prompt.AskString(text, "current") != promptOk) return;
  if (!pModel->SetStateCurrent(i, text)) Sorry("failed changing current");
  text = state.SigmaString;
  if (prompt.AskString(text, "sigma") != promptOk) return;
  if (!pModel->SetStateSigma(i, text)) Sorry("failed changing sigma");
  text = state.InitProbString;
  if (prompt.AskString(text, "Initial popen function") != promptOk) return;
  if (!pModel->SetStateInitProb(i, text)) Sorry("failed changing Initial popen function");
}

// Unlike EditState, this collects all four answers in a local State before it touches the model,
// so cancelling at any prompt adds nothing. The point x, y is in client pixels and is converted to
// model coordinates for the new state.
void StateDiagram::NewState(int x, int y) {
  State state;
  ClientPointToModel(window_.ClientRect(), x, y, &state.X, &state.Y);
  InputPrompt prompt;
  if (prompt.AskString(state.Label, "label") != promptOk) return;
  if (prompt.AskString(state.Current, "current") != promptOk) return;
  if (prompt.AskString(state.SigmaString, "sigma") != promptOk) return;
  if (prompt.AskString(state.InitProbString, "Initial probability function") != promptOk) return;
  if (pModel->AddState(state) < 0) Sorry("Creation of state failed; probably bad function string");
  window_.SetModifiedFlag();
  window_.Invalidate();
}

void StateDiagram::EditTransition(int a, int b) {
  std::string expression;
  int fast = 0, active = 0;
  // Without a rate from a to b there is nothing to edit, and no prompt appears.
  if (!pModel->GetRate(a, b, expression, fast, active)) return;
  InputPrompt prompt;
  if (prompt.AskString(expression, TransitionPrompt(a, b)) != promptOk) return;
  if (pModel->SetRate(a, b, expression, fast, active)) {
    window_.SetModifiedFlag();
  } else {
    Sorry("Failed");
  }
  window_.Invalidate();
}

void StateDiagram::NewTransition(int a, int b) {
  std::string reverse;
  int fast = 0, active = 1;
  // Separate variables keep the defaults above intact, whatever a failed GetRate leaves in its
  // outputs.
  int reverseFast = 0, reverseActive = 0;
  // The new transition takes both flags from the opposite direction when that exists; otherwise it
  // starts with fast 0 and active 1.
  if (pModel->GetRate(b, a, reverse, reverseFast, reverseActive)) {
    fast = reverseFast;
    active = reverseActive;
  }
  std::string expression;
  InputPrompt prompt;
  if (prompt.AskString(expression, TransitionPrompt(a, b)) != promptOk) return;
  if (pModel->SetRate(a, b, expression, fast, active)) {
    window_.SetModifiedFlag();
  } else {
    Sorry("Failed");
  }
  window_.Invalidate();
}

void StateDiagram::DeleteTransition(int a, int b) {
  // The && asks the model to delete only after a Yes, and the document counts as modified only
  // when the deletion succeeded.
  if (Confirm("delete transition from state " + std::to_string(a) + " to " + std::to_string(b)) &&
      pModel->DeleteRate(a, b))
    window_.SetModifiedFlag();
  window_.Invalidate();
}

void StateDiagram::ToggleActivation(int a, int b) {
  std::string expression;
  int fast = 0, active = 0;
  if (!pModel->GetRate(a, b, expression, fast, active)) return;
  // Expression and fast flag go back as they were read; a nonzero active becomes 0, and 0 becomes
  // 1.
  if (pModel->SetRate(a, b, expression, fast, active ? 0 : 1)) {
    window_.SetModifiedFlag();
  } else {
    Sorry("Failed");
  }
  window_.Invalidate();
}

void StateDiagram::EditTransition1() { EditTransition(SelectedState, SecondState); }
void StateDiagram::EditTransition2() { EditTransition(SecondState, SelectedState); }
void StateDiagram::NewTransition1() { NewTransition(SelectedState, SecondState); }
void StateDiagram::NewTransition2() { NewTransition(SecondState, SelectedState); }
void StateDiagram::DeleteTransition1() { DeleteTransition(SelectedState, SecondState); }
void StateDiagram::DeleteTransition2() { DeleteTransition(SecondState, SelectedState); }
void StateDiagram::ToggleActivation1() { ToggleActivation(SelectedState, SecondState); }
void StateDiagram::ToggleActivation2() { ToggleActivation(SecondState, SelectedState); }

void StateDiagram::ToggleFastSlow() {
  // The menu offers the toggle when either direction exists; the pair
  // shares its flag, so the direction present carries it.
  int a = SelectedState, b = SecondState;
  std::string expression;
  int fast = 0, active = 0;
  if (!pModel->GetRate(a, b, expression, fast, active)) {
    std::swap(a, b);
    if (!pModel->GetRate(a, b, expression, fast, active)) return;
  }
  pModel->SetRate(a, b, expression, fast ? 0 : 1, active);
  window_.SetModifiedFlag();
  window_.Invalidate();
}

void StateDiagram::EditScale(double& scale, const std::string& prompt) {
  // The reference points into the model, so the prompt works on a copy and a cancelled prompt
  // leaves the model's factor alone.
  double value = scale;
  InputPrompt input;
  if (input.AskDouble(value, prompt) != promptOk) return;
  scale = value;
  window_.SetModifiedFlag();
}

void StateDiagram::EditScaleCurrent() { EditScale(pModel->ScaleCurrent, "scale current"); }
void StateDiagram::EditScaleVCurrent() { EditScale(pModel->ScaleVCurrent, "Scale VCurrent"); }
void StateDiagram::EditScaleVRates() { EditScale(pModel->ScaleVRates, "Scale VRates"); }
