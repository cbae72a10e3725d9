#pragma once

// What the application's key filter looks at before a typed character
// reaches its window.
struct ShortcutKeyContext {
  bool activeDocumentWindow = false;
  // The model text window of the active document's diagram.
  bool textWindowCreated = false;
  bool textWindowVisible = false;
  bool plotView = false;
  // The focus is on the active document window itself, its plot view or its diagram.
  bool focusInDocumentWindow = false;
};

// The command that a typed character gives in a document window, or 0 when
// the character goes on to its window: the lower-case letters a, e, i and r
// for the variable commands and f for Fit KD and Tau, while the diagram's
// text window exists but is hidden.
int ShortcutKeyCommand(const ShortcutKeyContext& context, int character);
