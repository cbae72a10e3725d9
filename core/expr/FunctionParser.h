#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/expr/FunctionNode.h"
#include "core/expr/FunctionTable.h"

// The expression compiler, used as a short-lived local object: construct,
// Compile (or rewrite texts), keep the tree, destroy.
//
// Upper and lower case are the same, spaces are ignored, an apostrophe starts
// a comment. The argument is V, X, T or C; references are A[i], W[i], P[i],
// R[i][j] and FUNC[i](arg); the functions STEP EXP EXP10 SIN COS INV SQRT LOG
// LOG10 FABS; operators ^ / * - + bind in that order, equal ones from the
// left; a unary minus takes the one operand after it.
class FunctionParser {
 public:
  // Operands of one level, counting from 1, at which the level fails.
  static constexpr int MaxOperandCount = 199;
  // Deeper nesting, or a taller tree, fails as too complicated, so that no
  // text can exhaust the stack of the recursive tree operations.
  static constexpr int MaxNesting = 1000;

  // The reason of the last operand failure; never cleared by a compilation.
  std::string ErrorText;

  FunctionParser() = default;

  // The tree of text, or none when it does not compile or is empty.
  std::unique_ptr<FunctionNode> Compile(const std::string& text);

  // One level of a normalised text. flag is 0 on entry, 1 on failure.
  std::unique_ptr<FunctionNode> ParseExpression(const std::string& text, std::int32_t& flag);
  // Reads one operand from the front of text and removes what it used.
  std::unique_ptr<FunctionNode> ParseOperand(std::string& text, std::int32_t& flag);

  // True for "FUNC[n]..." of at least seven characters; n goes to index.
  static bool ParseFuncName(const std::string& name, int& index);
  // True when name is one of the ten function names as a whole.
  static bool LookupUnary(const std::string& name, UnaryFunction& entry);

  // Text rewriters: renumber the w[ or p[ references (either case) of an
  // expression text. Those that can fail leave the text unchanged then.
  // False when w[k] itself is used; w[j] with j > k becomes w[j-1].
  static bool RemoveVariableInString(std::string& text, int k);
  // w[j] with j >= k becomes w[j+1].
  static void InsertVariableInString(std::string& text, int k);
  // p[a] becomes p[b].
  static void ReplaceStateInString(std::string& text, int a, int b);
  // p[j] with j >= k becomes p[j-1]; false when that would be negative.
  static bool ShiftStatesInString(std::string& text, int k);
  // False when p[k] is used.
  static bool CheckStateInString(std::string text, int k);

 private:
  struct Parsed {
    std::unique_ptr<FunctionNode> Node;
    int Height = 0;
  };
  Parsed ParseLevel(std::string_view text, std::int32_t& flag, int nesting);
  Parsed ReadOperand(std::string_view& text, std::int32_t& flag, int nesting);
  Parsed ReadReference(std::string_view& text, std::int32_t& flag);
  Parsed ReadFunctionCall(std::string_view& text, std::int32_t& flag, int nesting);
};

// Reads a number literal at the front of text; consumed gets the count of
// characters used. Independent of the C locale.
double ScanNumber(std::string_view text, int& consumed);
// True for '0'..'9' and '.', and for '-' when allowMinus.
bool IsNumberChar(char ch, bool allowMinus);
// The position of the ")" that closes depth open parentheses when scanning
// from pos, or -1.
int FindMatchingParen(int pos, int depth, std::string_view text);
// The entry and rank of a binary operator; for another character the flag is
// set to 1 and nullptr returned.
BinaryFunction LookupBinary(std::string_view op, int& rank, std::int32_t& flag);
