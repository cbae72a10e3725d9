#pragma once

#include <memory>
#include <string>
#include <vector>

// The largest loop tree that is built. The number of simple paths grows
// exponentially with the number of cycles and the build cannot be stopped,
// so a larger tree is refused with a message.
constexpr int MAXTREENODES = 100000;

// One-way fluxes (1/s) around a loop and around its reverse loop.
struct LoopFluxes {
  double Forward = 0.0;
  double Backward = 0.0;
  double Log10Ratio = 0.0;
};

// One node of the tree of simple paths that start at state 0 and follow the
// active transitions. A child whose state already lies on the path closes a
// loop (a loop leaf). The expanded nodes (those with children and the dead
// ends) are the states of the expanded chain, numbered by TreeState; a loop
// leaf takes the TreeState of the ancestor it returns to.
struct ModelTree {
  ModelTree* Parent = nullptr;
  int NStates = 0;
  int State = 0;
  int Depth = 0;
  int ClosesLoop = 0;
  int DeadEnd = 0;
  int HasBackTransition = 1;
  int LoopLength = 0;
  int LoopIndex = 0;
  int HasReverseLoop = 0;
  int ReverseIsFirst = 0;
  int ReverseLoopIndex = 0;
  int LeafIndex = 0;
  // Before expansion: the node waits to be expanded. On a loop leaf: the loop
  // was found before and OriginalLoop names it.
  int Duplicate = 1;
  int OriginalLoop = 0;
  int NChildren = 0;
  std::vector<std::unique_ptr<ModelTree>> Children;
  int TreeState = 0;

  // Null when n < 1, when a state cannot be reached from state 0, or (with a
  // message) when the tree would exceed MAXTREENODES nodes.
  static std::unique_ptr<ModelTree> BuildTree(int n, int** adjacency);
  static ModelTree* ExpandNode(int n, ModelTree* node, int* reached, ModelTree* root, int** adjacency);
  static void DeleteSubtree(ModelTree* node);
  // Numbers distinct loops, loop leaves and expanded-chain states below node
  // in depth-first preorder, counting on from the three counters.
  static void AssignIndices(ModelTree* node, int* loops, int* leaves, int* treeStates);
  // Links every distinct loop's first leaf with its reverse loop.
  static void AssignIsFirstOfLoopVariables(ModelTree* root);

  static int GetNumberOfLoops(const ModelTree* node);
  static int GetNumberOfLoopLeaves(const ModelTree* node);
  // The first leaf of distinct loop loopIndex, or null.
  static ModelTree* GetLoop(ModelTree* node, int loopIndex);
  static ModelTree* GetLoopLeaf(ModelTree* node, int leafIndex);
  // The LoopLength states of a loop leaf, in the loop's direction and ending
  // with the state where it closes: 0->1->2 closed at 0 gives 1, 2, 0.
  static void GetLoopStates(const ModelTree* leaf, int* states);
  static void GetLoopStatesByIndex(ModelTree* root, int loopIndex, int* states);
  // The distinct loop whose states the integers of text list in cyclic order.
  static bool GetLoopFromString(ModelTree* root, const std::string& text, int* loopIndex);
  static int CountTreeStates(const ModelTree* node, int n);
  static int GetNumberOfTreeStates(const ModelTree* root);

  // The expanded chain at the model rates k (NStates x NStates): the dense
  // rate matrix T[from][to], and the counts that size its sparse generator.
  static void SetTreeRates(const ModelTree* node, double** k, double** T);
  static void CountRowRates(const ModelTree* node, double** k, int* rows);
  static int GetNumberOfTreeRates(const ModelTree* node, double** k);
  // Steady rates of the steps that complete the loop and its reverse loop.
  static void CalcLoopFluxes(ModelTree* root, int loopIndex, const double* p, double** T, double* forward,
                             double* backward);
  static void CalcLoopFluxesSparse(ModelTree* root, int loopIndex, const double* p, const double* values,
                                   const int* indices, double* forward, double* backward);
};

// True with *found = its number when a distinct loop runs through these
// states in the same cyclic order.
bool CheckIfLoopAlreadyPresent(int length, const int* states, ModelTree* root, int* found);
int GetNumberOfSubLoopsForGivenLoop(ModelTree* root, int loopIndex);
// IsSameLoop: a equals b rotated; IsReverseLoop: a equals b read backwards,
// rotated.
bool IsSameLoop(int n, const int* a, const int* b);
bool IsReverseLoop(int n, const int* a, const int* b);

// The expanded chain's generator in the row-indexed sparse form of
// SparseMarkov; indices and values must hold -1 and 0 in their first
// 2 n + rates entries.
void SetSparseMarkovRates(const ModelTree* root, double** k, double* values, int* indices);
void DosetSparseMarkovRates(const ModelTree* node, double** k, double* values, int* indices);
