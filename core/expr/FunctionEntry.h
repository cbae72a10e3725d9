#pragma once

#include <memory>
#include <span>
#include <string>

class CFile;
class FunctionNode;

// An expression text with its compiled tree: empty (no text, no tree),
// compiled (text and tree) or failed (a text that does not compile, no tree).
//
// SetText, ReadFromFile and CopyTo replace the tree; Clear and ReleaseTree
// drop it. Entries move but do not copy; CopyTo compiles a fresh tree.
class FunctionEntry {
 public:
  std::string Text;
  // The tree compiled from Text, or none.
  std::unique_ptr<FunctionNode> Tree;

  FunctionEntry() = default;
  ~FunctionEntry();
  FunctionEntry(const FunctionEntry&) = delete;
  FunctionEntry& operator=(const FunctionEntry&) = delete;
  FunctionEntry(FunctionEntry&& other) noexcept;
  FunctionEntry& operator=(FunctionEntry&& other) noexcept;

  // Writes the text as a raw counted string; the tree is not stored.
  bool WriteOnFile(CFile* file) const;
  // Reads the text and compiles it. False on a short read (Text and Tree
  // untouched then, apart from what was read) or when no tree came out; a
  // text that does not compile stays in Text with Tree none.
  bool ReadFromFile(CFile* file);
  // target gets this text and a tree compiled anew from it.
  void CopyTo(FunctionEntry* target) const;
  // 1 without a tree, else FunctionNode::CheckReferences of the tree.
  int CheckReferences(std::span<const int> valid, int limit) const;

  // Replaces the text and compiles it; true when a tree came out.
  bool SetText(const std::string& text);
  // Back to the empty state.
  void Clear();
  // Drops the tree and keeps the text.
  void ReleaseTree();
};
