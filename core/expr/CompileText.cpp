/*
 * Compiles an expression text with a parser made for that call.
 */
#include "core/expr/CompileText.h"

#include "core/expr/FunctionParser.h"

std::unique_ptr<FunctionNode> CompileText(const std::string& text) {
  return FunctionParser().Compile(text);
}
