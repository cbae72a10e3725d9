/*
 * Unrolls a graph of states, given as an adjacency matrix, into the tree of simple paths from
 * state 0, and finds and numbers the distinct loops those paths close. BuildTree drives it:
 * ExpandNode adds the children of a node, ClassifyChild marks a child as a loop leaf or expands it
 * in turn, and numbering and the links between reverse loops follow once the tree is complete.
 * Progress, node count and the loop map of the running build are file-level variables, so two
 * builds must not overlap. Later lookups walk the tree and compare leaves by number or by cyclic
 * order of states.
 */
#include "core/engine/ModelTree.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <string>
#include <vector>

#include "core/util/Alert.h"
#include "core/util/TextHelpers.h"
#include "platform/Services.h"

namespace {

// A loop as the rotation of its states that starts at the smallest one; the
// states of a loop are distinct, so equal keys mean the same loop.
using LoopKey = std::vector<int>;

// Only the starting point is normalised, not the direction: 1, 2, 0 and 2, 0, 1 both give 0, 1, 2,
// while the reverse loop 2, 1, 0 gives 0, 2, 1 and counts as a loop of its own.
LoopKey KeyOf(const int* states, int length) {
  LoopKey key(states, states + length);
  std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
  return key;
}

// Only one tree is built at a time: the progress counter, the node count and
// the distinct loops found so far (by key, with their numbers) of the build
// in progress. Looking loops up by key keeps the build linear in its size.
int expansionCounter = 0;
int nodeCount = 0;
// Raised by ExpandNode and tested as the recursion unwinds, so that no further siblings are
// expanded; BuildTree then discards the partial tree.
bool nodeCapExceeded = false;
// Points at a local map of BuildTree and is null outside a build, when ClassifyChild searches the
// tree instead.
std::map<LoopKey, int>* buildLoops = nullptr;

// Holds the loops of one build for its duration, also when it throws.
struct BuildScope {
  explicit BuildScope(std::map<LoopKey, int>* loops) { buildLoops = loops; }
  ~BuildScope() { buildLoops = nullptr; }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

const std::string kProgressBlanks(27, ' ');

void ShowBuildProgress(const std::string& text) { GetServices().ShowProgress(text + kProgressBlanks); }

// Depth-first preorder visit of node and everything below it.
template <typename Node, typename Visit>
void ForEachNode(Node* node, Visit&& visit) {
  if (!node) return;
  visit(node);
  for (const auto& child : node->Children) ForEachNode<Node>(child.get(), visit);
}

bool IsFirstLeaf(const ModelTree* node) { return node->ClosesLoop && !node->Duplicate; }

// The first leaf of every distinct loop, in the order of their numbers.
std::vector<ModelTree*> FirstLeaves(ModelTree* root) {
  std::vector<ModelTree*> leaves;
  ForEachNode(root, [&](ModelTree* node) {
    if (IsFirstLeaf(node)) leaves.push_back(node);
  });
  return leaves;
}

// The length of the loop that a child of node with state closes, or 0.
int ClosedLoopLength(const ModelTree* node, int state) {
  // Counting starts at 2, for the child and node themselves, because ExpandNode never offers a
  // node its own state. With the path 0, 1, 2 and a child of state 0 under 2, the walk tests 1 at
  // length 2, then 0 at length 3, and returns 3.
  int length = 2;
  for (const ModelTree* up = node->Parent; up; up = up->Parent, ++length)
    if (up->State == state) return length;
  return 0;
}

void ClassifyChild(int n, ModelTree* node, ModelTree* child, int* reached, ModelTree* root, int** adjacency) {
  const int length = ClosedLoopLength(node, child->State);
  if (length == 0) {
    child->ClosesLoop = 0;
    child->Duplicate = 0;
    ModelTree::ExpandNode(n, child, reached, root, adjacency);
    return;
  }
  // GetLoopStates writes nothing unless ClosesLoop is set and takes its count from LoopLength, so
  // both must be in place before the call.
  child->ClosesLoop = 1;
  child->LoopLength = length;
  std::vector<int> states(static_cast<std::size_t>(length));
  ModelTree::GetLoopStates(child, states.data());
  // Stays 1 during the search, so that the child is not taken for a first leaf and matched with
  // itself.
  child->Duplicate = 1;
  int found = 0;
  if (!buildLoops) {
    if (CheckIfLoopAlreadyPresent(length, states.data(), root, &found))
      child->OriginalLoop = found;
    else
      child->Duplicate = 0;
    return;
  }
  // The size is read before the insertion, so the first loop gets 0. A key already present keeps
  // its number. Leaves are classified in preorder, the order in which AssignIndices later counts
  // first leaves, so a duplicate's OriginalLoop agrees with the final LoopIndex.
  const auto [entry, added] =
      buildLoops->emplace(KeyOf(states.data(), length), static_cast<int>(buildLoops->size()));
  if (added)
    child->Duplicate = 0;
  else
    child->OriginalLoop = entry->second;
}

// Tries the n possible shifts in turn. Backwards, a = 1, 2, 0 matches b = 0, 2, 1 at shift 0,
// because b is then read from its end.
bool IsRotation(int n, const int* a, const int* b, bool backwards) {
  if (n < 1) return false;
  for (int shift = 0; shift < n; ++shift) {
    bool equal = true;
    for (int k = 0; k < n && equal; ++k) {
      const int index = (k + shift) % n;
      equal = a[k] == b[backwards ? n - 1 - index : index];
    }
    if (equal) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<ModelTree> ModelTree::BuildTree(int n, int** adjacency) {
  if (n < 1) return nullptr;
  assert(adjacency);
  std::vector<int> reached(static_cast<std::size_t>(n), 0);
  // ExpandNode marks only the targets of transitions, so the starting state has to be marked here.
  reached[0] = 1;
  auto root = std::make_unique<ModelTree>();
  root->NStates = n;
  expansionCounter = 0;
  nodeCount = 1;
  nodeCapExceeded = false;
  {
    std::map<LoopKey, int> loops;
    const BuildScope scope(&loops);
    ExpandNode(n, root.get(), reached.data(), root.get(), adjacency);
  }
  // Tested before reachability: an aborted build may leave states unmarked, and the null would
  // then be returned without the message.
  if (nodeCapExceeded) {
    Alert("The loop tree would have more than " + std::to_string(MAXTREENODES) +
          " nodes: the model has too many paths for the loop analysis");
    return nullptr;
  }
  for (int r : reached)
    if (!r) return nullptr;
  expansionCounter = 0;
  AssignIsFirstOfLoopVariables(root.get());
  return root;
}

ModelTree* ModelTree::ExpandNode(int n, ModelTree* node, int* reached, ModelTree* root, int** adjacency) {
  node->Duplicate = 0;
  ShowBuildProgress(std::to_string(node->State) + "#" + std::to_string(expansionCounter++));
  int parentState = -1;
  if (node->Parent) {
    parentState = node->Parent->State;
    // The step back to the parent is kept as this flag and left out of the candidates, so going to
    // and fro between two states is no loop and the shortest loop has three states.
    node->HasBackTransition = adjacency[node->State][parentState] != 0 ? 1 : 0;
  }
  std::vector<int> candidates;
  for (int j = 0; j < n; ++j) {
    if (j == parentState || j == node->State || adjacency[node->State][j] == 0) continue;
    candidates.push_back(j);
    reached[j] = 1;
  }
  if (candidates.empty()) {
    node->NChildren = 0;
    node->DeadEnd = 1;
    node->ClosesLoop = 0;
    return node;
  }
  // Siblings are counted together before one is allocated: at 99998 nodes two candidates still
  // fit, three are refused.
  if (nodeCount + static_cast<int>(candidates.size()) > MAXTREENODES) {
    nodeCapExceeded = true;
    return node;
  }
  nodeCount += static_cast<int>(candidates.size());
  for (int state : candidates) {
    auto child = std::make_unique<ModelTree>();
    child->NStates = n;
    child->Parent = node;
    child->Depth = node->Depth + 1;
    child->State = state;
    node->Children.push_back(std::move(child));
  }
  node->NChildren = static_cast<int>(node->Children.size());
  for (const auto& child : node->Children) {
    ClassifyChild(n, node, child.get(), reached, root, adjacency);
    if (nodeCapExceeded) break;
  }
  return node;
}

void ModelTree::DeleteSubtree(ModelTree* node) {
  if (!node) return;
  node->Children.clear();
  node->NChildren = 0;
}

// Parents are numbered before their children, so the ancestor a loop leaf returns to already has
// its TreeState when the leaf copies it.
void ModelTree::AssignIndices(ModelTree* node, int* loops, int* leaves, int* treeStates) {
  if (!node) return;
  if (node->DeadEnd) {
    node->TreeState = (*treeStates)++;
    return;
  }
  if (node->ClosesLoop) {
    node->LeafIndex = (*leaves)++;
    // A first leaf also names itself in OriginalLoop, so counting leaves by OriginalLoop includes
    // it.
    if (!node->Duplicate) node->LoopIndex = node->OriginalLoop = (*loops)++;
    const ModelTree* ancestor = node;
    // The closing ancestor lies LoopLength steps up: from a leaf 0 under the path 0, 1, 2, three
    // steps lead through 2 and 1 to the root.
    for (int step = 0; step < node->LoopLength && ancestor->Parent; ++step) ancestor = ancestor->Parent;
    node->TreeState = ancestor->TreeState;
    return;
  }
  if (node->Children.empty()) return;
  node->TreeState = (*treeStates)++;
  for (const auto& child : node->Children) AssignIndices(child.get(), loops, leaves, treeStates);
}

void ModelTree::AssignIsFirstOfLoopVariables(ModelTree* root) {
  if (GetNumberOfLoops(root) == 0) return;
  int loops = 0, leaves = 0, treeStates = 0;
  AssignIndices(root, &loops, &leaves, &treeStates);
  const std::vector<ModelTree*> first = FirstLeaves(root);
  std::map<LoopKey, int> numbers;
  std::vector<LoopKey> reversed;
  for (const ModelTree* leaf : first) {
    std::vector<int> states(static_cast<std::size_t>(leaf->LoopLength));
    GetLoopStates(leaf, states.data());
    // The map must be complete before the links are made, since a reverse loop may have the higher
    // number.
    numbers.emplace(KeyOf(states.data(), leaf->LoopLength), leaf->LoopIndex);
    std::reverse(states.begin(), states.end());
    reversed.push_back(KeyOf(states.data(), leaf->LoopLength));
  }
  // A loop of three or more distinct states is never its own reverse, so the
  // reverse loop, when present, is the one distinct loop with that key.
  for (std::size_t i = 0; i < first.size(); ++i) {
    ShowBuildProgress(std::to_string(i));
    ModelTree* leaf = first[i];
    const auto reverse = numbers.find(reversed[i]);
    leaf->HasReverseLoop = reverse != numbers.end() ? 1 : 0;
    if (!leaf->HasReverseLoop) continue;
    leaf->ReverseLoopIndex = reverse->second;
    // Set on the later loop of a pair only: of loops 2 and 5 that reverse each other, 5 gets 1 and
    // 2 gets 0.
    leaf->ReverseIsFirst = leaf->LoopIndex > reverse->second ? 1 : 0;
  }
}

bool CheckIfLoopAlreadyPresent(int length, const int* states, ModelTree* root, int* found) {
  int loops = 0, leaves = 0, treeStates = 0;
  // Renumbers the tree as it stands, so that the LoopIndex reported is current; indices read
  // before this call may change.
  ModelTree::AssignIndices(root, &loops, &leaves, &treeStates);
  std::vector<int> other(static_cast<std::size_t>(length > 0 ? length : 0));
  for (const ModelTree* leaf : FirstLeaves(root)) {
    if (leaf->LoopLength != length) continue;
    ModelTree::GetLoopStates(leaf, other.data());
    if (IsSameLoop(length, states, other.data())) {
      *found = leaf->LoopIndex;
      return true;
    }
  }
  return false;
}

int ModelTree::GetNumberOfLoops(const ModelTree* node) {
  int count = 0;
  ForEachNode(node, [&](const ModelTree* n) { count += IsFirstLeaf(n) ? 1 : 0; });
  return count;
}

int ModelTree::GetNumberOfLoopLeaves(const ModelTree* node) {
  int count = 0;
  ForEachNode(node, [&](const ModelTree* n) { count += n->ClosesLoop ? 1 : 0; });
  return count;
}

// Counts the leaves that close the loop, the first one and its duplicates.
int GetNumberOfSubLoopsForGivenLoop(ModelTree* root, int loopIndex) {
  int count = 0;
  ForEachNode(root,
              [&](const ModelTree* n) { count += n->ClosesLoop && n->OriginalLoop == loopIndex ? 1 : 0; });
  return count;
}

ModelTree* ModelTree::GetLoop(ModelTree* node, int loopIndex) {
  ModelTree* found = nullptr;
  ForEachNode(node, [&](ModelTree* n) {
    if (!found && IsFirstLeaf(n) && n->LoopIndex == loopIndex) found = n;
  });
  return found;
}

ModelTree* ModelTree::GetLoopLeaf(ModelTree* node, int leafIndex) {
  ModelTree* found = nullptr;
  ForEachNode(node, [&](ModelTree* n) {
    if (!found && n->ClosesLoop && n->LeafIndex == leafIndex) found = n;
  });
  return found;
}

// Fills the array from the back while climbing, so the leaf's own state, where the loop closes,
// comes last. The array must hold LoopLength entries; it is left untouched for null or a node that
// closes no loop.
void ModelTree::GetLoopStates(const ModelTree* leaf, int* states) {
  if (!leaf || !leaf->ClosesLoop) return;
  assert(states);
  const ModelTree* node = leaf;
  for (int r = 0; r < leaf->LoopLength && node; ++r, node = node->Parent)
    states[leaf->LoopLength - 1 - r] = node->State;
}

void ModelTree::GetLoopStatesByIndex(ModelTree* root, int loopIndex, int* states) {
  GetLoopStates(GetLoop(root, loopIndex), states);
}

// The closing state must not be repeated: 0, 1, 2 finds the loop from any starting point, but 0,
// 1, 2, 0 has length four and matches nothing. On false, *loopIndex is unchanged.
bool ModelTree::GetLoopFromString(ModelTree* root, const std::string& text, int* loopIndex) {
  const std::vector<int> numbers = ExtractIntegers(text);
  if (numbers.empty()) return false;
  const int length = static_cast<int>(numbers.size());
  std::vector<int> states(numbers.size());
  for (const ModelTree* leaf : FirstLeaves(root)) {
    if (leaf->LoopLength != length) continue;
    GetLoopStates(leaf, states.data());
    if (IsSameLoop(length, numbers.data(), states.data())) {
      *loopIndex = leaf->LoopIndex;
      return true;
    }
  }
  return false;
}

// Adds to n the nodes to which AssignIndices gives a fresh TreeState; loop leaves share an
// ancestor's number and are left out.
int ModelTree::CountTreeStates(const ModelTree* node, int n) {
  ForEachNode(node, [&](const ModelTree* m) { n += m->DeadEnd || !m->Children.empty() ? 1 : 0; });
  return n;
}

int ModelTree::GetNumberOfTreeStates(const ModelTree* root) { return CountTreeStates(root, 0); }

bool IsSameLoop(int n, const int* a, const int* b) { return IsRotation(n, a, b, false); }

bool IsReverseLoop(int n, const int* a, const int* b) { return IsRotation(n, a, b, true); }
