/*
 * Replaces an entry's text and tree together, taking over the tree.
 */
#include "core/model/EntryTrees.h"

#include <utility>

void StoreEntry(FunctionEntry& entry, const std::string& text, std::unique_ptr<FunctionNode> tree) {
  entry.Text = text;
  entry.Tree = std::move(tree);
}
