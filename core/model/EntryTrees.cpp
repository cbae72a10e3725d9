#include "core/model/EntryTrees.h"

void StoreEntry(FunctionEntry& entry, const std::string& text, std::unique_ptr<FunctionNode> tree) {
  entry.ReleaseTree();
  entry.Text = text;
  entry.Tree = tree.release();
}
