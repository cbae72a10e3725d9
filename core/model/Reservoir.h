#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/expr/FunctionNode.h"

class CFile;

// A limited reservoir whose concentrations inside and outside feed two parameters.
struct Reservoir {
  std::int32_t Use = 0;
  std::int32_t ShowInside = 0;
  std::int32_t ShowOutside = 0;
  std::int32_t ShowFlux = 0;
  // Parameter slots A[] that receive the concentrations.
  std::int32_t InsideIndex = 0;
  std::int32_t OutsideIndex = 0;
  double InitialInside = 0.0;
  double InitialOutside = 0.0;
  // Flux from inside to outside.
  std::string FluxString = "0";
  std::unique_ptr<FunctionNode> FluxTree;
  // Working values of a running integration.
  double Flux = 0.0;
  double Inside = 0.0;
  double Outside = 0.0;

  // The reservoir record of the model file; the flux text is not compiled on
  // reading, and the record is the same in every version.
  bool WriteOnFile(CFile* file) const;
  bool ReadFromFile(CFile* file, int version);

  // Compiles FluxString into FluxTree; false when it does not compile.
  bool Compile();

  // Copies the settings and the flux text (not the working values) and
  // compiles the target's flux.
  static bool CopyTo(const Reservoir& source, Reservoir& target);
};
