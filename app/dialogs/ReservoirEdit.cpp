/*
 * Moves the volumes and the first NEDITED reservoirs between a model and a detached record.
 * TakeFrom fills the record before editing and StoreInto writes it back; both must cover the same
 * fields, or an edit would be lost or a default written over the model's value.
 */
#include "app/dialogs/ReservoirEdit.h"

#include "core/model/Model.h"

void ReservoirEdit::TakeFrom(const Model& model) {
  InternalVolume = model.InternalVolume;
  ExternalVolume = model.ExternalVolume;
  for (int k = 0; k < NEDITED; ++k) {
    const Reservoir& reservoir = model.Reservoirs[k];
    Substrate& substrate = Substrates[k];
    substrate.Use = reservoir.Use;
    substrate.InsideIndex = reservoir.InsideIndex;
    substrate.InitialInside = reservoir.InitialInside;
    substrate.OutsideIndex = reservoir.OutsideIndex;
    substrate.InitialOutside = reservoir.InitialOutside;
    substrate.FluxString = reservoir.FluxString;
  }
}

void ReservoirEdit::StoreInto(Model& model) const {
  model.InternalVolume = InternalVolume;
  model.ExternalVolume = ExternalVolume;
  for (int k = 0; k < NEDITED; ++k) {
    Reservoir& reservoir = model.Reservoirs[k];
    const Substrate& substrate = Substrates[k];
    reservoir.Use = substrate.Use;
    reservoir.InsideIndex = substrate.InsideIndex;
    reservoir.InitialInside = substrate.InitialInside;
    reservoir.OutsideIndex = substrate.OutsideIndex;
    reservoir.InitialOutside = substrate.InitialOutside;
    // Compared before the assignment: afterwards the texts would be equal, and a tree built from
    // the old text would remain.
    if (reservoir.FluxString != substrate.FluxString) {
      reservoir.FluxString = substrate.FluxString;
      reservoir.FluxTree.reset();
    }
  }
}
