/*
 * Checks the functions that renumber or look for w and p references directly in an expression's
 * text when variables or states are removed, inserted or replaced. A single table drives them
 * through Apply, and each row compares both the returned flag and the text, which is rewritten in
 * place.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/expr/FunctionParser.h"

namespace {
enum class Op { Remove, Insert, Replace, Shift, Check };

struct Case {
  Op op;
  const char* text;
  int k;
  int b;  // the new state of Replace
  const char* expected;
  bool result;
};

bool Apply(Op op, std::string& text, int k, int b) {
  switch (op) {
    case Op::Remove: return FunctionParser::RemoveVariableInString(text, k);
    // Insert and Replace report nothing, so their rows always expect true.
    case Op::Insert: FunctionParser::InsertVariableInString(text, k); return true;
    case Op::Replace: FunctionParser::ReplaceStateInString(text, k, b); return true;
    case Op::Shift: return FunctionParser::ShiftStatesInString(text, k);
    case Op::Check: return FunctionParser::CheckStateInString(text, k);
  }
  return false;
}

TEST(TextRewriters, RenumberReferencesOfEitherCase) {
  // Remove refuses a text that uses w[k] itself and leaves it untouched: with k = 2, w[3] becomes
  // w[2], but "w[3]+W[2]*A[2]" stays whole. Insert raises indices from k upwards, and Shift treats
  // p as Remove treats w. A reference runs to the first closing bracket, so "w[3+w[3]" is read as
  // index 3 and becomes "w[4]".
  const Case cases[] = {
      {Op::Remove, "w[1]+w[3]", 2, 0, "w[1]+w[2]", true},
      {Op::Remove, "w[2] * 3", 2, 0, "w[2] * 3", false},
      {Op::Remove, "W[3]", 2, 0, "W[2]", true},
      {Op::Remove, "w[3]+W[2]*A[2]", 2, 0, "w[3]+W[2]*A[2]", false},
      {Op::Remove, "w[ 1 ]+w[ 3 ]", 2, 0, "w[ 1 ]+w[2]", true},
      {Op::Insert, "w[0] * w[2]", 2, 0, "w[0] * w[3]", true},
      {Op::Insert, "w[0] * w[2]", 0, 0, "w[1] * w[3]", true},
      {Op::Insert, "W[0]*w[2]+p[0]", 0, 0, "W[1]*w[3]+p[0]", true},
      {Op::Insert, "w[1 2]", 0, 0, "w[13]", true},
      {Op::Insert, "w[1", 0, 0, "w[1", true},
      {Op::Insert, "w[]+w[3]", 0, 0, "w[]+w[3]", true},
      {Op::Insert, "w[3+w[3]", 0, 0, "w[4]", true},
      {Op::Replace, "p[3]+p[4]", 3, 1, "p[1]+p[4]", true},
      {Op::Replace, "P[3]*p[3]-w[3]", 3, 1, "P[1]*p[1]-w[3]", true},
      {Op::Shift, "p[0]+p[5]", 2, 0, "p[0]+p[4]", true},
      {Op::Shift, "P[0]+P[5]", 2, 0, "P[0]+P[4]", true},
      {Op::Shift, "p[0]+p[3]", 0, 0, "p[0]+p[3]", false},
      {Op::Check, "p[2]", 2, 0, "p[2]", false},
      {Op::Check, "P[2]", 2, 0, "P[2]", false},
      {Op::Check, "p[12]", 2, 0, "p[12]", true},
      {Op::Check, "w[2]", 2, 0, "w[2]", true},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(Apply(c.op, text, c.k, c.b), c.result) << c.text << " k=" << c.k;
    EXPECT_EQ(text, c.expected) << c.text << " k=" << c.k;
  }
}
}  // namespace
