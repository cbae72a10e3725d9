#pragma once

#include <span>
#include <string>

#include "core/expr/FunctionEntry.h"

// The most nodes one evaluation of a user function may visit, the nodes of
// the functions it calls counted again for every call.
inline constexpr double kMaxFunctionCost = 100000.0;

// The number of nodes one evaluation of each function would visit, into
// costs (one entry per function; at most a little above kMaxFunctionCost
// where it would exceed it). Each function is counted once and its callers
// reuse the count, so the count is cheap however costly the evaluation. A
// cycle of calls, which the evaluation cuts off, counts as
// FunctionNode::MaxFunctionDepth bodies.
void CountFunctionCosts(std::span<const FunctionEntry> functions, std::span<double> costs);

// A function whose evaluation would visit more than kMaxFunctionCost nodes
// while every function it calls stays within the bound (the first costly one
// when they call each other in a cycle), or -1 when all stay within it.
int FindCostlyFunction(std::span<const FunctionEntry> functions);

// "FUNC[k] calls functions too often: ...", the reason functions are
// refused; several are named in one sentence.
std::string CostlyFunctionMessage(std::span<const int> functions);
