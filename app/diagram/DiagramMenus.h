#pragma once

#include <span>

// Command ids of the diagram pane's menus.
namespace DiagramCommand {
constexpr int EditParams = 32771;
constexpr int RemoveLastVariable = 32774;
// The Variables button's "Remove any" and "Show value" items: no handler.
constexpr int RemoveAnyVariableItem = 32775;
constexpr int InsertVariable = 32776;
constexpr int ShowValueItem = 32777;
constexpr int EditCurrentFunction = 32780;
constexpr int RemoveLastFunction = 32782;
constexpr int EditReservoirs = 32784;
constexpr int DeleteTransition1 = 32788;
constexpr int DeleteTransition2 = 32789;
constexpr int EditTransition1 = 32790;
constexpr int EditTransition2 = 32791;
constexpr int NewTransition1 = 32792;
constexpr int NewTransition2 = 32793;
constexpr int ToggleFastSlow = 32796;
constexpr int EditSelectedState = 32811;
constexpr int DuplicateSelectedState = 32812;
constexpr int RemoveSelectedState = 32813;
constexpr int NewStateAtClick = 32814;
constexpr int AddVariable = 32842;
constexpr int EditVariable = 32843;
constexpr int ToggleActivation1 = 32859;
constexpr int ToggleActivation2 = 32860;
constexpr int OpenTextWindow = 32894;
constexpr int AddFunction = 32962;
constexpr int EditFunction = 32963;
}  // namespace DiagramCommand

// Popup menus of the pane: of a state, of the pair of states under the
// cursor, of empty space, and those of the four buttons.
namespace DiagramMenu {
constexpr int Transition = 134;
constexpr int Parameters = 135;
constexpr int Variables = 138;
constexpr int State = 139;
constexpr int EmptySpace = 140;
constexpr int Functions = 145;
constexpr int Reservoirs = 147;
}  // namespace DiagramMenu

// One item of a menu; command 0 is a separator.
struct DiagramMenuItem {
  int command;
  const char* text;
};

// The items of a menu above, in order; empty for any other id.
std::span<const DiagramMenuItem> DiagramMenuItems(int menu);

// Whether an item of the transition menu is enabled, given whether the
// transition from the lower to the higher state of the pair exists (d1) and
// the reverse (d2).
bool TransitionMenuItemEnabled(int command, bool d1, bool d2);
