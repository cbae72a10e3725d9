/*
 * Turns a typed letter into a command id once the context checks have passed; the comparison is by
 * exact character, so an upper-case 'A' gives 0.
 */
#include "app/ShortcutKeys.h"

#include "app/Commands.h"

int ShortcutKeyCommand(const ShortcutKeyContext& context, int character) {
  if (!context.activeDocumentWindow) return 0;
  if (!context.textWindowCreated || context.textWindowVisible) return 0;
  if (!context.plotView || !context.focusInDocumentWindow) return 0;
  switch (character) {
    case 'a': return Cmd::AddVariable;
    case 'e': return Cmd::EditVariable;
    case 'i': return Cmd::InsertVariable;
    case 'r': return Cmd::RemoveAnyVariable;
    case 'f': return Cmd::FitKDAndTau;
    default: return 0;
  }
}
