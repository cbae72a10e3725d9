#pragma once

#include <memory>
#include <string>

#include "core/expr/FunctionEntry.h"
#include "core/expr/FunctionNode.h"

// Gives the entry text and tree in place of its old ones.
void StoreEntry(FunctionEntry& entry, const std::string& text, std::unique_ptr<FunctionNode> tree);
