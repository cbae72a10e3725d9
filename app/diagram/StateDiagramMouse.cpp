/*
 * Turns mouse input into drags, menus and model edits. A press on a state starts a drag, and the
 * release writes the new position to the model. A double click edits the state under it or creates
 * one on empty space, and a right click opens the menu for what lies there, with states taking
 * precedence over transitions. A menu gives back a command id, which a table maps to an operation
 * without arguments. The selection fields must therefore be set before that operation runs.
 */
#include <cassert>
#include <string>

#include "app/diagram/DiagramCoordinates.h"
#include "app/diagram/DiagramMenus.h"
#include "app/diagram/DiagramWindow.h"
#include "app/diagram/StateDiagram.h"
#include "core/model/Model.h"

namespace {

struct DiagramCommandEntry {
  int id;
  void (StateDiagram::*operation)();
};

using namespace DiagramCommand;

// ServesCommand and OnCommand both search this table, so a new row makes a command run and also
// enables it in the state and empty-space menus. The transition menu decides by its own predicate
// instead, from the directions that exist.
constexpr DiagramCommandEntry diagramCommands[] = {
    {EditSelectedState, &StateDiagram::EditSelectedState},
    {DuplicateSelectedState, &StateDiagram::DuplicateSelectedState},
    {RemoveSelectedState, &StateDiagram::RemoveSelectedState},
    {NewStateAtClick, &StateDiagram::NewStateAtClick},
    {DeleteTransition1, &StateDiagram::DeleteTransition1},
    {DeleteTransition2, &StateDiagram::DeleteTransition2},
    {EditTransition1, &StateDiagram::EditTransition1},
    {EditTransition2, &StateDiagram::EditTransition2},
    {NewTransition1, &StateDiagram::NewTransition1},
    {NewTransition2, &StateDiagram::NewTransition2},
    {ToggleFastSlow, &StateDiagram::ToggleFastSlow},
    {ToggleActivation1, &StateDiagram::ToggleActivation1},
    {ToggleActivation2, &StateDiagram::ToggleActivation2},
};

const DiagramCommandEntry* FindCommand(int id) {
  for (const DiagramCommandEntry& entry : diagramCommands)
    if (entry.id == id) return &entry;
  return nullptr;
}

}  // namespace

bool StateDiagram::ServesCommand(int id) const { return FindCommand(id) != nullptr; }

bool StateDiagram::OnCommand(int id) {
  const DiagramCommandEntry* entry = FindCommand(id);
  // An id without a row in the table changes nothing.
  if (entry == nullptr) return false;
  (this->*entry->operation)();
  return true;
}

void StateDiagram::OnLButtonDown(int x, int y) {
  int state = 0;
  if (!FindStateAt(x, y, &state)) return;
  Dragging = 1;
  DraggedState = state;
}

// The model keeps the old position during the drag; a move only draws an outline centred on the
// pointer.
void StateDiagram::OnMouseMove(int x, int y) {
  if (!Dragging) return;
  // The outlines of earlier moves stay until the repaint at the end of the drag.
  CDC* dc = window_.GetDC();
  dc->Rectangle(x - StateBoxHalfSide, y - StateBoxHalfSide, x + StateBoxHalfSide, y + StateBoxHalfSide);
  window_.ReleaseDC(dc);
}

void StateDiagram::OnLButtonUp(int x, int y) {
  // DraggedState keeps its index after a drag, so without this test a plain release would move
  // that state again.
  if (!Dragging) return;
  // Cleared before the model is asked, so the drag ends even when the new position is refused.
  Dragging = 0;
  double X = 0.0, Y = 0.0;
  ClientPointToModel(window_.ClientRect(), x, y, &X, &Y);
  if (!pModel->SetStatePosition(DraggedState, X, Y)) Sorry("failed changing position");
  window_.Invalidate();
}

void StateDiagram::OnLButtonDblClk(int x, int y) {
  int state = 0;
  if (FindStateAt(x, y, &state)) {
    EditState(state);
    window_.Invalidate();
    return;
  }
  int first = 0, second = 0;
  // A double click on the band between two states does nothing; in particular, it creates no state
  // there.
  if (FindTransitionAt(x, y, &first, &second)) return;
  NewState(x, y);
}

void StateDiagram::OnRButtonDown(int x, int y) {
  int state = 0;
  if (FindStateAt(x, y, &state)) {
    ShowStateMenu(x, y, state);
  } else if (FindTransitionAt(x, y, &SelectedState, &SecondState)) {
    ShowTransitionMenu(x, y);
  } else {
    ShowEmptySpaceMenu(x, y);
  }
  window_.Invalidate();
}

void StateDiagram::ShowStateMenu(int x, int y, int state) {
  SelectedState = state;
  const int chosen = window_.TrackPopupMenu(DiagramMenu::State, {x, y}, [this](int id) { return ServesCommand(id); });
  OnCommand(chosen);
}

void StateDiagram::ShowTransitionMenu(int x, int y) {
  std::string expression;
  int fast = 0, active = 0;
  // Only the two results matter here, since the second call reuses the variables of the first. If
  // only the transition from the lower to the higher state exists, d1 is true and d2 is false.
  const bool d1 = pModel->GetRate(SelectedState, SecondState, expression, fast, active);
  const bool d2 = pModel->GetRate(SecondState, SelectedState, expression, fast, active);
  const int chosen = window_.TrackPopupMenu(DiagramMenu::Transition, {x, y},
                                            [d1, d2](int id) { return TransitionMenuItemEnabled(id, d1, d2); });
  OnCommand(chosen);
}

void StateDiagram::ShowEmptySpaceMenu(int x, int y) {
  // Stored before the menu opens, because NewStateAtClick takes the place of the new state from
  // it.
  ClickPoint = {x, y};
  const int chosen =
      window_.TrackPopupMenu(DiagramMenu::EmptySpace, {x, y}, [this](int id) { return ServesCommand(id); });
  OnCommand(chosen);
}

void StateDiagram::EditSelectedState() {
  EditState(SelectedState);
  window_.Invalidate();
}

void StateDiagram::NewStateAtClick() {
  NewState(ClickPoint.x, ClickPoint.y);
  window_.Invalidate();
}

void StateDiagram::RemoveSelectedState() {
  if (Confirm("remove state")) {
    if (pModel->RemoveState(SelectedState)) {
      window_.SetModifiedFlag();
    } else {
      Sorry("Removal failed");
    }
  }
  window_.Invalidate();
}

void StateDiagram::DuplicateSelectedState() {
  if (pModel->DuplicateState(SelectedState)) {
    window_.SetModifiedFlag();
  } else {
    Sorry("Duplication failed");
  }
  window_.Invalidate();
}
