#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/expr/FunctionNode.h"

class CFile;

// One state of a model. A copy carries the texts and values but no compiled
// trees; inside the model's table a state moves to another slot with its trees.
struct State {
  std::string Label = "0";
  std::string Current = "0";
  std::unique_ptr<FunctionNode> CurrentTree;
  double I = 0.0;
  double Sigma = 0.0;
  std::int32_t Number = -1;
  double X = 0.5;
  double Y = 0.5;
  std::string SigmaString = "0";
  std::unique_ptr<FunctionNode> SigmaTree;
  std::string InitProbString = "1";
  std::unique_ptr<FunctionNode> InitProbTree;

  State() = default;
  State(const State& other);
  State& operator=(const State& other);
  State(State&&) = default;
  State& operator=(State&&) = default;
  ~State() = default;

  // Releases the three trees.
  void ReleaseTrees();
  // Compiles the three texts into the trees; a text that does not compile
  // leaves its tree empty.
  void CompileTrees();

  // The state record of the model file. Reading compiles the three trees and
  // gives the fields the version lacks their defaults: the current and sigma
  // texts from the stored numbers, the initial probability "1". False on a
  // short read or a text that does not compile.
  bool WriteOnFile(CFile* file) const;
  bool ReadFromFile(CFile* file, int version);

  // Copies every field but the trees, then compiles the target's own trees.
  static void CopyTo(const State& source, State& target);
};
