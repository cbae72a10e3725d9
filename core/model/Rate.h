#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/expr/FunctionNode.h"

// One transition of a model, owned by the model's rate table.
struct Rate {
  std::string Expression;
  std::unique_ptr<FunctionNode> Tree;
  std::int32_t FastEquilibrium = 0;
  // An inactive transition stays in the table but the engine ignores it.
  std::int32_t Active = 1;

  // Copies the flags and the expression and compiles the target's own tree.
  static void CopyTo(const Rate& source, Rate& target);
};
