/*
 * Turns expression text into a FunctionNode tree by recursive descent. ParseLevel splits one
 * bracket level into operands and operators and joins them by rank; ReadOperand takes one operand
 * off the front of the text and returns to ParseLevel for brackets and function arguments. The
 * text is a view that shrinks as it is read. Failure travels as flag 1 with no node, while empty
 * text gives no node with flag 0. Heights travel with the nodes, so that a tree taller than
 * MaxNesting is refused before deeper recursion has to walk it.
 */
#include "core/expr/FunctionParser.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/expr/IndexText.h"
#include "core/util/Alert.h"
#include "core/util/TextHelpers.h"

namespace {
std::unique_ptr<FunctionNode> NewNode(std::int32_t kind) {
  auto node = std::make_unique<FunctionNode>();
  node->Kind = kind;
  return node;
}

// An operator waiting between two operands; the lower Rank is applied first.
struct Operator {
  BinaryFunction Function;
  int Rank;
};
}  // namespace

std::unique_ptr<FunctionNode> FunctionParser::Compile(const std::string& text) {
  std::string normalised;
  normalised.reserve(text.size());
  // An apostrophe starts a remark that runs to the end of the text. The parser compares with
  // capital letters and does not skip spaces, so both are settled here: 2 * x 'note becomes 2*X.
  for (char c : text) {
    if (c == '\'') break;
    if (c != ' ') normalised += UpperAscii(c);
  }
  std::int32_t flag = 0;
  Parsed parsed = ParseLevel(normalised, flag, 0);
  if (flag != 0) return nullptr;
  return std::move(parsed.Node);
}

// Does not normalise as Compile does, so the text should already be in capitals and without
// spaces.
std::unique_ptr<FunctionNode> FunctionParser::ParseExpression(const std::string& text, std::int32_t& flag) {
  return ParseLevel(text, flag, 0).Node;
}

std::unique_ptr<FunctionNode> FunctionParser::ParseOperand(std::string& text, std::int32_t& flag) {
  std::string_view rest(text);
  Parsed parsed = ReadOperand(rest, flag, 0);
  // rest points into text, so the remainder is copied to a new string before text is overwritten.
  text = std::string(rest);
  return std::move(parsed.Node);
}

FunctionParser::Parsed FunctionParser::ParseLevel(std::string_view text, std::int32_t& flag, int nesting) {
  flag = 0;
  if (text.empty()) return {};
  std::vector<Parsed> operands;
  std::vector<Operator> operators;
  const auto fail = [&]() -> Parsed {
    flag = 1;
    return {};
  };
  const auto tooComplicated = [&]() -> Parsed {
    Alert("EXPRESSION TOO COMPLICATED");
    return fail();
  };
  if (nesting > MaxNesting) return tooComplicated();

  // Takes an operand and then a one-character operator in turn, until the text is used up.
  while (!text.empty()) {
    Parsed operand = ReadOperand(text, flag, nesting);
    if (flag != 0) return fail();
    if (operand.Node == nullptr) break;
    operands.push_back(std::move(operand));
    if (!text.empty()) {
      int rank = 0;
      const BinaryFunction function = LookupBinary(text.substr(0, 1), rank, flag);
      text.remove_prefix(1);
      if (function == nullptr) return fail();
      operators.push_back({function, rank});
    }
    // Reaching the limit is already too many, even when no text is left.
    if (static_cast<int>(operands.size()) >= MaxOperandCount) return tooComplicated();
  }
  if (operands.empty()) return {};
  // Leaves one operator between each pair of neighbours; an operator at the very end has no right
  // operand and is dropped.
  operators.resize(operands.size() - 1);

  // Joins the pair around the lowest rank until one operand is left. The strict comparison keeps
  // the leftmost among equals, so 8-3-2 becomes (8-3)-2 = 3 and not 8-(3-2) = 7.
  while (operands.size() > 1) {
    std::size_t at = 0;
    for (std::size_t i = 1; i < operators.size(); ++i)
      if (operators[i].Rank < operators[at].Rank) at = i;
    std::unique_ptr<FunctionNode> node = NewNode(FunctionNode::KindBinary);
    node->Binary = operators[at].Function;
    node->Left = std::move(operands[at].Node);
    node->Right = std::move(operands[at + 1].Node);
    const int height = 1 + std::max(operands[at].Height, operands[at + 1].Height);
    operands[at] = {std::move(node), height};
    operands.erase(operands.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    operators.erase(operators.begin() + static_cast<std::ptrdiff_t>(at));
    // A chain of equal ranks grows one level per operator without any brackets, so the nesting
    // check alone would not bound the height.
    if (height > MaxNesting) return tooComplicated();
  }
  return std::move(operands.front());
}

FunctionParser::Parsed FunctionParser::ReadOperand(std::string_view& text, std::int32_t& flag, int nesting) {
  flag = 0;
  if (text.empty()) return {};
  const auto fail = [&flag]() -> Parsed {
    flag = 1;
    return {};
  };
  if (nesting > MaxNesting) {
    Alert("EXPRESSION TOO COMPLICATED");
    return fail();
  }
  const char c = text[0];
  if (c == ']') return fail();
  // C followed by O is left for ReadFunctionCall, so a function name that starts with CO is not
  // cut after its first letter.
  if (c == 'V' || c == 'X' || c == 'T' || (c == 'C' && !(text.size() > 1 && text[1] == 'O'))) {
    text.remove_prefix(1);
    return {NewNode(FunctionNode::KindArgument), 1};
  }
  if (c == '(') {
    // The search starts behind the opening bracket with one level open; a result of 1 means empty
    // brackets. For (X+1)*2 close is 4, the inner text is X+1 and *2 stays for the caller.
    const int close = FindMatchingParen(1, 1, text);
    if (close < 0 || close == 1) return fail();
    Parsed inner = ParseLevel(text.substr(1, close - 1), flag, nesting + 1);
    text.remove_prefix(close + 1);
    return inner;
  }
  if (c == '-') {
    if (text.size() == 1) return fail();
    // Before a digit or point the minus belongs to the constant below. Otherwise it negates just
    // the next operand, so -X*2 is read as (-X)*2.
    if (!IsNumberChar(text[1], false)) {
      text.remove_prefix(1);
      Parsed operand = ReadOperand(text, flag, nesting + 1);
      if (flag != 0) return fail();
      if (operand.Height + 1 > MaxNesting) {
        Alert("EXPRESSION TOO COMPLICATED");
        return fail();
      }
      std::unique_ptr<FunctionNode> node = NewNode(FunctionNode::KindUnary);
      node->Unary = NegateFunction;
      node->Left = std::move(operand.Node);
      return {std::move(node), operand.Height + 1};
    }
  }
  if (c == '-' || IsNumberChar(c, false)) {
    int consumed = 0;
    std::unique_ptr<FunctionNode> node = NewNode(FunctionNode::KindConstant);
    node->Value = ScanNumber(text, consumed);
    text.remove_prefix(static_cast<std::size_t>(consumed));
    return {std::move(node), 1};
  }
  // These letters always mean a reference, so a function name starting with one of them would
  // never be looked up.
  if (c == 'A' || c == 'R' || c == 'P' || c == 'W') return ReadReference(text, flag);
  return ReadFunctionCall(text, flag, nesting);
}

FunctionParser::Parsed FunctionParser::ReadReference(std::string_view& text, std::int32_t& flag) {
  const auto fail = [this, &flag](const char* reason) -> Parsed {
    if (reason != nullptr) ErrorText = reason;
    flag = 1;
    return {};
  };
  const char letter = text[0];
  // R[0][1], the shortest rate reference, has 7 characters; the others need 2 here so that text[1]
  // can be read.
  if (text.size() < (letter == 'R' ? 7u : 2u)) return fail(nullptr);
  if (text[1] != '[') {
    const std::string reason = std::string("not [ after ") + letter;
    return fail(reason.c_str());
  }
  const std::size_t close = text.find(']');
  if (close == std::string_view::npos) return fail("not found ]");
  const int index = ReadIndex(text.substr(2, close - 2));
  text.remove_prefix(close + 1);

  if (letter != 'R') {
    const std::int32_t kind = letter == 'A'   ? FunctionNode::KindParameter
                              : letter == 'P' ? FunctionNode::KindProbability
                                              : FunctionNode::KindVariable;
    std::unique_ptr<FunctionNode> node = NewNode(kind);
    node->Index = index;
    return {std::move(node), 1};
  }
  if (text.empty() || text[0] != '[') return fail("not [ after R[.]");
  // The first index is already removed: for R[1][2] the text is now [2], close2 is 2 and the index
  // text is the single character between.
  const std::size_t close2 = text.find(']');
  if (close2 == std::string_view::npos) return fail("not found ]");
  std::unique_ptr<FunctionNode> node = NewNode(FunctionNode::KindRate);
  node->Index = index;
  node->Index2 = ReadIndex(text.substr(1, close2 - 1));
  text.remove_prefix(close2 + 1);
  return {std::move(node), 1};
}

FunctionParser::Parsed FunctionParser::ReadFunctionCall(std::string_view& text, std::int32_t& flag, int nesting) {
  const auto fail = [&flag]() -> Parsed {
    flag = 1;
    return {};
  };
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return fail();
  // For FUNC[2](X)+1 open is 7 and close is 9, which leaves X as the argument and +1 for the
  // caller.
  const int close = FindMatchingParen(static_cast<int>(open) + 1, 1, text);
  if (close < 0 || close == static_cast<int>(open) + 1) return fail();
  const std::string name(text.substr(0, open));
  int index = 0;
  UnaryFunction unary = nullptr;
  const bool user = ParseFuncName(name, index);
  if (!user && !LookupUnary(name, unary)) {
    ErrorText = "bad unary func";
    return fail();
  }
  Parsed argument = ParseLevel(text.substr(open + 1, close - open - 1), flag, nesting + 1);
  if (flag != 0) return fail();
  text.remove_prefix(static_cast<std::size_t>(close) + 1);
  if (argument.Height + 1 > MaxNesting) {
    Alert("EXPRESSION TOO COMPLICATED");
    return fail();
  }
  std::unique_ptr<FunctionNode> node = NewNode(user ? FunctionNode::KindUserFunction : FunctionNode::KindUnary);
  // One of the two carries the function: a user function has a null Unary, a table function has
  // Index 0.
  node->Index = index;
  node->Unary = unary;
  node->Left = std::move(argument.Node);
  return {std::move(node), argument.Height + 1};
}

bool FunctionParser::ParseFuncName(const std::string& name, int& index) {
  if (name.size() < 7 || name.compare(0, 5, "FUNC[") != 0) return false;
  const std::size_t close = name.find(']', 5);
  if (close == std::string::npos) return false;
  index = ReadIndex(std::string_view(name).substr(5, close - 5));
  return true;
}

bool FunctionParser::LookupUnary(const std::string& name, UnaryFunction& entry) {
  for (const UnaryTableEntry& candidate : UnaryFunctionTable()) {
    // Table entries with an empty name are passed over and cannot match.
    if (*candidate.Name != '\0' && name == candidate.Name) {
      entry = candidate.Function;
      return true;
    }
  }
  return false;
}

double ScanNumber(std::string_view text, int& consumed) {
  // The first character is taken unchecked, which lets in the leading minus that ReadOperand has
  // already examined.
  std::size_t n = text.empty() ? 0 : 1;
  bool exponent = false;
  while (n < text.size()) {
    if (IsNumberChar(text[n], false)) {
      ++n;
    } else if (text[n] == 'E' && !exponent && n + 1 < text.size() && IsNumberChar(text[n + 1], false)) {
      exponent = true;
      n += 2;
    } else if (text[n] == 'E' && !exponent && n + 2 < text.size() && text[n + 1] == '-' &&
               IsNumberChar(text[n + 2], false)) {
      exponent = true;
      n += 3;
    } else {
      break;
    }
  }
  consumed = static_cast<int>(n);
  return ReadCDouble(std::string(text.substr(0, n)).c_str());
}

bool IsNumberChar(char ch, bool allowMinus) {
  return (ch >= '0' && ch <= '9') || ch == '.' || (allowMinus && ch == '-');
}

// depth is the number of brackets open before pos. From pos 1 and depth 1 in (X+(2)) the inner
// pair raises and lowers depth, and the result is 6; -1 means the bracket is never closed.
int FindMatchingParen(int pos, int depth, std::string_view text) {
  if (pos < 0) return -1;
  for (std::size_t at = static_cast<std::size_t>(pos); at < text.size(); ++at) {
    if (text[at] == '(') {
      ++depth;
    } else if (text[at] == ')') {
      if (depth == 1) return static_cast<int>(at);
      --depth;
    }
  }
  return -1;
}

// On failure rank keeps its value and flag becomes 1. Success does not clear flag, so it must be 0
// on entry.
BinaryFunction LookupBinary(std::string_view op, int& rank, std::int32_t& flag) {
  if (op.size() == 1) {
    for (const BinaryTableEntry& entry : BinaryFunctionTable()) {
      if (entry.Operator == op[0]) {
        rank = entry.Rank;
        return entry.Function;
      }
    }
  }
  flag = 1;
  return nullptr;
}
