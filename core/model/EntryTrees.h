#pragma once

#include <memory>
#include <string>

#include "core/expr/FunctionEntry.h"
#include "core/expr/FunctionNode.h"

// Gives the entry text and tree, releasing the old tree first.
void StoreEntry(FunctionEntry& entry, const std::string& text, std::unique_ptr<FunctionNode> tree);
