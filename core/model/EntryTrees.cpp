#include "core/model/EntryTrees.h"

#include "core/model/CompileText.h"

void ReleaseTree(FunctionEntry& entry) {
  DeleteFunctionTree(entry.Tree);
  entry.Tree = nullptr;
}

void StoreEntry(FunctionEntry& entry, const std::string& text, std::unique_ptr<FunctionNode> tree) {
  ReleaseTree(entry);
  entry.Text = text;
  entry.Tree = tree.release();
}

void RecompileEntry(FunctionEntry& entry) { StoreEntry(entry, entry.Text, CompileText(entry.Text)); }
