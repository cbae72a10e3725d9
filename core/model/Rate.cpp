/*
 * Duplicates a transition, compiling the copied text because the source keeps sole ownership of
 * its tree.
 */
#include "core/model/Rate.h"

#include "core/expr/CompileText.h"

void Rate::CopyTo(const Rate& source, Rate& target) {
  target.FastEquilibrium = source.FastEquilibrium;
  target.Active = source.Active;
  target.Expression = source.Expression;
  target.Tree.reset();
  target.Tree = CompileText(target.Expression);
}
