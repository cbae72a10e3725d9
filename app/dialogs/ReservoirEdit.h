#pragma once

#include <string>

class Model;

// The fields of a model that the reservoir dialog edits, held apart from the
// model so that only a confirmed dialog writes them back.
struct ReservoirEdit {
  // The dialog edits the first two reservoirs.
  static constexpr int NEDITED = 2;

  struct Substrate {
    int Use = 0;
    // Parameter slots of the inside and outside concentrations.
    int InsideIndex = 0;
    double InitialInside = 0.0;
    int OutsideIndex = 0;
    double InitialOutside = 0.0;
    std::string FluxString;
  };

  double InternalVolume = 0.0;
  double ExternalVolume = 0.0;
  Substrate Substrates[NEDITED];

  void TakeFrom(const Model& model);
  // Writes every field back; a reservoir whose flux text changed loses its
  // compiled flux, which the reservoir run compiles from the text again.
  void StoreInto(Model& model) const;
};
