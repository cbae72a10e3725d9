#pragma once

#include <memory>
#include <string>

#include "core/expr/FunctionNode.h"

// The compiled tree of text, or none when it does not compile (an empty text
// or a text that is only a comment gives none as well).
std::unique_ptr<FunctionNode> CompileText(const std::string& text);
