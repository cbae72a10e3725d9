#pragma once

#include "platform/GdiObjects.h"
#include "platform/GdiTypes.h"
#include "platform/qt/BackingImageWidget.h"

class TransportDiag;

// A plot in the lower part of the transporter dialog: kind 0 the IV curves
// of the group the dialog shows, with the model curves after a fit; kind 1
// the measured and model reversal potentials against the chloride or proton
// equilibrium potential. It reads everything from its owner.
class DataWindow : public BackingImageWidget {
  Q_OBJECT

 public:
  DataWindow(TransportDiag* owner, const RECT& rect, int kind);

  // Redraws the plot of the window's kind.
  void Draw();
  // Draw the plots on dc over the window's client rectangle.
  void DrawIV(CDC* dc);
  void DrawErev(CDC* dc);

  // The pens: the zero axes of the IV plot, black, the model reversal
  // potentials, and one per IV curve.
  CPen AxisPen;
  CPen BlackPen;
  CPen ModelPen;
  CPen ColourPens[10];
  // The mappings of the last drawing, set by DrawIV and DrawErev.
  double IVIMin = 0.0;
  double IVVMin = 0.0;
  double IVXScale = 1.0;
  double IVYScale = 1.0;
  RECT ClientRect{0, 0, 0, 0};
  int Kind;
  double ErevYMin = 0.0;
  double ErevXMin = 0.0;
  double ErevXMax = 0.0;
  double ErevYMax = 0.0;
  double ErevXScale = 1.0;
  double ErevYScale = 1.0;

 protected:
  void OnDraw(CDC* dc) override;

 private:
  POINT IVPixel(double v, double i) const;
  POINT ErevPixel(double e, double u) const;
  // Clears the client rectangle with the current brush and takes it.
  void Begin(CDC* dc);

  TransportDiag* owner_;
};
