/*
 * Keeps an expression text and the tree compiled from it in step: loading, copying and setting a
 * text all run the parser, and a failed compile leaves the text with no tree.
 */
#include "core/expr/FunctionEntry.h"

#include "core/expr/FunctionNode.h"
#include "core/expr/FunctionParser.h"
#include "core/util/RawFields.h"

// Defaulted here, where FunctionNode is complete; the header only declares it, and unique_ptr
// needs the full type to delete the tree.
FunctionEntry::~FunctionEntry() = default;
FunctionEntry::FunctionEntry(FunctionEntry&&) noexcept = default;
FunctionEntry& FunctionEntry::operator=(FunctionEntry&&) noexcept = default;

bool FunctionEntry::WriteOnFile(CFile* file) const {
  WriteStringOnFile(Text, file);
  return true;
}

bool FunctionEntry::ReadFromFile(CFile* file) {
  if (!ReadStringFromFile(Text, file)) return false;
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
  Tree = FunctionParser().Compile(Text);
  return Tree != nullptr;
}

void FunctionEntry::Clear() {
  Text.clear();
  Tree.reset();
}

void FunctionEntry::ReleaseTree() { Tree.reset(); }
