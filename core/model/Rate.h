#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/expr/FunctionNode.h"

class CFile;

// One transition of a model, owned by the model's rate table.
struct Rate {
  std::string Expression;
  std::unique_ptr<FunctionNode> Tree;
  std::int32_t FastEquilibrium = 0;
  // An inactive transition stays in the table but the engine ignores it.
  std::int32_t Active = 1;

  // Reads the expression, the fast-equilibrium flag and, from version 6, the
  // active flag, then compiles the expression. False on a short read or an
  // expression that does not compile.
  bool ReadFromFile(CFile* file, int version);

  // Copies the flags and the expression and compiles the target's own tree.
  static void CopyTo(const Rate& source, Rate& target);
};
