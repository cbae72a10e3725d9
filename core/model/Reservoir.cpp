/*
 * Compiles a reservoir's flux text into its tree, and copies one reservoir to another through that
 * same step.
 */
#include "core/model/Reservoir.h"

#include "core/expr/CompileText.h"

bool Reservoir::Compile() {
  FluxTree.reset();
  FluxTree = CompileText(FluxString);
  return FluxTree != nullptr;
}

bool Reservoir::CopyTo(const Reservoir& source, Reservoir& target) {
  target.Use = source.Use;
  target.ShowInside = source.ShowInside;
  target.ShowOutside = source.ShowOutside;
  target.ShowFlux = source.ShowFlux;
  target.InsideIndex = source.InsideIndex;
  target.OutsideIndex = source.OutsideIndex;
  target.InitialInside = source.InitialInside;
  target.InitialOutside = source.InitialOutside;
  target.FluxString = source.FluxString;
  // On false the target already holds the source's settings and text, but no tree.
  return target.Compile();
}
