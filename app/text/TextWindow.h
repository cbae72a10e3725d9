#pragma once

#include <string>

// What the model text commands need of the text window laid over the
// diagram pane. Lines are counted from 0; an empty window has one empty line.
class TextWindow {
 public:
  virtual ~TextWindow() = default;

  virtual bool IsVisible() const = 0;
  // Replaces the whole text; Undo cannot bring the old text back.
  virtual void SetText(const std::string& text) = 0;
  virtual int GetLineCount() const = 0;
  // Line k without its end, whole however long it is.
  virtual std::string GetLine(int k) const = 0;
  // Replaces line k by text as one step that Undo takes back.
  virtual void ReplaceLine(int k, const std::string& text) = 0;
  // Selects the first count characters of line k.
  virtual void SelectInLine(int k, int count) = 0;
  // Shows the window over the whole pane and gives it the focus.
  virtual void ShowOverPane() = 0;
  virtual void Hide() = 0;
};
