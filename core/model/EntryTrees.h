#pragma once

#include <memory>
#include <string>

#include "core/expr/FunctionEntry.h"
#include "core/expr/FunctionNode.h"

// Releases the entry's tree; its text stays.
void ReleaseTree(FunctionEntry& entry);
// Gives the entry text and tree, releasing the old tree first.
void StoreEntry(FunctionEntry& entry, const std::string& text, std::unique_ptr<FunctionNode> tree);
// Compiles the entry's own text again.
void RecompileEntry(FunctionEntry& entry);
