#pragma once

#include <functional>

#include "platform/CDC.h"
#include "platform/GdiTypes.h"

// What the state diagram needs of the pane that shows it: its window, its
// child controls and its document.
class DiagramWindow {
 public:
  virtual ~DiagramWindow() = default;

  virtual RECT ClientRect() = 0;
  // A context on the pane's window, valid until ReleaseDC.
  virtual CDC* GetDC() = 0;
  virtual void ReleaseDC(CDC* dc) = 0;
  // Clears the pane and draws it afresh with the diagram's OnDraw.
  virtual void Invalidate() = 0;
  // Places the child controls in the client area and sets them from the
  // model and the settings record.
  virtual void ArrangeControls() = 0;
  // Marks the document modified.
  virtual void SetModifiedFlag() = 0;
  // Shows popup menu `menu` at the client point with the items that enabled
  // accepts; returns the command chosen, or 0.
  virtual int TrackPopupMenu(int menu, POINT point, const std::function<bool(int)>& enabled) = 0;

  // The holding-potential field: shows V (unclamped), or reads the typed
  // text back into the field's value and returns it.
  virtual void SetVoltageFieldValue(double V) = 0;
  virtual double GetVoltageFieldValue() = 0;
  // Moves the slider without notifying anyone.
  virtual void SetSliderPosition(int position) = 0;
  // Repaints the field and the slider at once.
  virtual void RepaintVoltageControls() = 0;
};
