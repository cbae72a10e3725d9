/*
 * Holds the diagram pane's popup menus as constant tables and decides which transition items can
 * be chosen. DiagramMenuItems maps a menu id to its table, and the caller builds the real menu
 * from the items and their command ids. TransitionMenuItemEnabled needs only the command and the
 * two existence flags, so it can be asked while a menu is being filled.
 */
#include "app/diagram/DiagramMenus.h"

namespace {

using namespace DiagramCommand;

// The order here is the order on screen, and an ampersand marks the letter that serves as the
// keyboard shortcut within the menu.
constexpr DiagramMenuItem transitionMenu[] = {
    {DeleteTransition1, "&Delete Transition1"},
    {DeleteTransition2, "Delete Transition&2"},
    {EditTransition1, "&Edit Transition1"},
    {EditTransition2, "Ed&it Transition2"},
    {NewTransition1, "&New Transition1"},
    {NewTransition2, "Ne&w Transition2"},
    {ToggleFastSlow, "T&oggleFastSlow"},
    {ToggleActivation1, "Toggle&Activation Transition1"},
    {ToggleActivation2, "To&ggleActivation Transition2"},
};

constexpr DiagramMenuItem parametersMenu[] = {{EditParams, "Edit Params"}};

constexpr DiagramMenuItem variablesMenu[] = {
    {AddVariable, "Add"},
    {EditVariable, "Edit"},
    {RemoveLastVariable, "Remove last"},
    {RemoveAnyVariableItem, "Remove any"},
    {InsertVariable, "Insert before "},
    {ShowValueItem, "Show value"},
};

constexpr DiagramMenuItem stateMenu[] = {
    {EditSelectedState, "EditState"},
    {DuplicateSelectedState, "DuplicateState"},
    {RemoveSelectedState, "RemoveState"},
};

constexpr DiagramMenuItem emptySpaceMenu[] = {
    {NewStateAtClick, "NewState"},
    {OpenTextWindow, "Edit model in text window"},
};

constexpr DiagramMenuItem functionsMenu[] = {
    {EditCurrentFunction, "Edit Transporter / Gating current function"},
    {0, ""},
    {AddFunction, "Add"},
    {RemoveLastFunction, "Remove last"},
    {EditFunction, "Edit"},
};

constexpr DiagramMenuItem reservoirsMenu[] = {{EditReservoirs, "Edit"}};

}  // namespace

// The spans point into the constant tables above, which last as long as the program, so a caller
// may keep them.
std::span<const DiagramMenuItem> DiagramMenuItems(int menu) {
  switch (menu) {
    case DiagramMenu::Transition:
      return transitionMenu;
    case DiagramMenu::Parameters:
      return parametersMenu;
    case DiagramMenu::Variables:
      return variablesMenu;
    case DiagramMenu::State:
      return stateMenu;
    case DiagramMenu::EmptySpace:
      return emptySpaceMenu;
    case DiagramMenu::Functions:
      return functionsMenu;
    case DiagramMenu::Reservoirs:
      return reservoirsMenu;
    default:
      return {};
  }
}

// Deleting, editing and toggling activation need an existing transition, and creating one needs
// its absence. With d1 true and d2 false, for example, the Delete, Edit and ToggleActivation items
// of transition 1 are enabled together with New Transition2.
bool TransitionMenuItemEnabled(int command, bool d1, bool d2) {
  switch (command) {
    case DeleteTransition1:
    case EditTransition1:
    case ToggleActivation1:
      return d1;
    case NewTransition1:
      return !d1;
    case DeleteTransition2:
    case EditTransition2:
    case ToggleActivation2:
      return d2;
    case NewTransition2:
      return !d2;
    case ToggleFastSlow:
      // One existing direction is enough for this item.
      return d1 || d2;
    // A command that is not in the transition menu counts as disabled.
    default:
      return false;
  }
}
