#include "core/expr/FunctionEntry.h"

#include <utility>

#include "core/expr/FunctionNode.h"
#include "core/expr/FunctionParser.h"
#include "core/util/RawFields.h"

FunctionEntry::~FunctionEntry() { DeleteFunctionTree(Tree); }

FunctionEntry::FunctionEntry(FunctionEntry&& other) noexcept
    : Text(std::move(other.Text)), Tree(std::exchange(other.Tree, nullptr)) {}

FunctionEntry& FunctionEntry::operator=(FunctionEntry&& other) noexcept {
  if (this != &other) {
    DeleteFunctionTree(Tree);
    Text = std::move(other.Text);
    Tree = std::exchange(other.Tree, nullptr);
  }
  return *this;
}

bool FunctionEntry::WriteOnFile(CFile* file) const {
  WriteStringOnFile(Text, file);
  return true;
}

bool FunctionEntry::ReadFromFile(CFile* file) {
  if (!ReadStringFromFile(Text, file)) return false;
  DeleteFunctionTree(Tree);
  Tree = FunctionParser().Compile(Text);
  return Tree != nullptr;
}

void FunctionEntry::CopyTo(FunctionEntry* target) const {
  if (target == this) return;
  target->SetText(Text);
}

int FunctionEntry::CheckReferences(std::span<const int> valid, int limit) const {
  return Tree == nullptr ? 1 : Tree->CheckReferences(valid, limit);
}

bool FunctionEntry::SetText(const std::string& text) {
  Text = text;
  DeleteFunctionTree(Tree);
  Tree = FunctionParser().Compile(Text);
  return Tree != nullptr;
}

void FunctionEntry::Clear() {
  Text.clear();
  DeleteFunctionTree(Tree);
  Tree = nullptr;
}

void FunctionEntry::ReleaseTree() {
  DeleteFunctionTree(Tree);
  Tree = nullptr;
}
