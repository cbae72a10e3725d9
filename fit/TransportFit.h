#pragma once

#include "core/model/Model.h"
#include "fit/TransportSettings.h"
#include "platform/CDC.h"
#include "protocols/Params.h"

// The transporter fit without its window: the model currents and reversal
// potentials under the measured conditions, the fit of the flagged
// parameters to the data until F11, and the export of the reversal
// potentials. The model's parameters 24 to 27 carry the chloride
// concentrations outside and inside and the proton concentrations outside
// and inside.
class TransportFit {
 public:
  static constexpr int kClext = 24;
  // Steps after which the search for a reversal potential gives up.
  static constexpr int kMaxSecantSteps = 200;

  // *I = the steady-state current at V (mV) under the conditions; with
  // randomOrientation less the current of transporters sitting the other way
  // round. The parameters 24 to 27 keep the last values written.
  void CalcCurrent(int randomOrientation, double V, double Clext, double Clint, double Hext, double Hint, double* I);
  // Fills IModel of every curve and ErevModel of every reversal potential.
  void CalcModel(int randomOrientation);
  // The zero of the model current under the point's conditions, searched by
  // secants from the settings' VLeft and Vright; not a number when the search
  // cannot proceed or does not settle within kMaxSecantSteps.
  double FindErev(int randomOrientation, const ErevPoint& point);
  // Whether FindErev finds a number for every measured reversal potential.
  bool ReversalPotentialsFound(int randomOrientation);
  // The fit button: refusals in boxes captioned "Sorry", among them a model
  // without a reversal potential in the range while those are fitted; then the simplex
  // until F11, with its status written on dc. True when the loop ran.
  bool OnFit(CDC* dc);
  // The export button: the reversal potentials as text lines, leaving out
  // those for which the model has none.
  void OnExportErev();

  TransportSettings Settings;
  // The model to fit and the main settings (AllStates, VLeft, Vright); not
  // owned, null until a document window has been bound.
  Model* pModel = nullptr;
  Params* pParams = nullptr;
};
