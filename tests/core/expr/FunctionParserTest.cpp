/*
 * Pins down the expression language: which texts compile, how operators group, what the trees
 * evaluate to and which error text a failure leaves. Compile hands back an owned tree or null;
 * some failures also set ErrorText, and exceeding a size or nesting limit shows a message box
 * instead. Grouping is checked through a prefix rendering of the nodes, since different trees can
 * give equal values. The last tests call the scanning and lookup helpers directly, then repeat a
 * compilation under a locale with another decimal separator.
 */
#include "core/expr/FunctionParser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/ScriptedServices.h"

namespace {
const double kA[] = {10.0, 20.0, 30.0, 40.0};
// NaN serves as the mark of an expected failure because no case expects it as a value; it must be
// tested with isnan, as it equals nothing, itself included.
const double kFails = std::numeric_limits<double>::quiet_NaN();

struct Tree {
  explicit Tree(std::unique_ptr<FunctionNode> node) : root(std::move(node)) {}
  // Only A is supplied, so W, P, R and user functions all evaluate to 0 here.
  double At(double x) const { return root->Eval(x, kA, {}, {}, {}); }
  std::unique_ptr<FunctionNode> root;
};

// The tree in prefix form, built from the node fields.
std::string Shape(const FunctionNode* n) {
  switch (n->Kind) {
    // The value is cut to an integer, so shapes can only tell whole constants apart.
    case FunctionNode::KindConstant: return std::to_string(static_cast<int>(n->Value));
    case FunctionNode::KindArgument: return "x";
    case FunctionNode::KindParameter: return "a" + std::to_string(n->Index);
    case FunctionNode::KindUnary: return "(" + n->UnaryName() + " " + Shape(n->Left.get()) + ")";
    case FunctionNode::KindBinary: return "(" + n->BinaryName() + " " + Shape(n->Left.get()) + " " + Shape(n->Right.get()) + ")";
    case FunctionNode::KindVariable: return "w" + std::to_string(n->Index);
    case FunctionNode::KindUserFunction: return "(f" + std::to_string(n->Index) + " " + Shape(n->Left.get()) + ")";
    case FunctionNode::KindProbability: return "p" + std::to_string(n->Index);
    case FunctionNode::KindRate: return "r" + std::to_string(n->Index) + "," + std::to_string(n->Index2);
  }
  return "?";
}

// Joins count operands with count - 1 plus signs; a count below 1 still gives one operand.
std::string Repeated(const std::string& operand, int count) {
  std::string text = operand;
  for (int i = 1; i < count; ++i) text += "+" + operand;
  return text;
}

struct ValueCase {
  const char* text;
  double x;
  double expected;  // kFails: the compilation fails
  const char* errorText = "";
};

TEST(FunctionParser, CompilesAndEvaluatesTheLanguage) {
  // Negation binds tighter than a power, so -X^2 at 3 is 9, and powers group from the left, so
  // 2^3^2 is 8^2 = 64. A trailing operator is dropped, spaces vanish even inside a number ("1 2"
  // is 12), and an apostrophe starts a comment. An index is cut to an integer, so A[1.9] reads
  // A[1], and an empty one counts as 0.
  const ValueCase cases[] = {
      // precedence and grouping
      {"-X^2", 3, 9},
      {"-2^2", 3, 4},
      {"2^-1", 3, 0.5},
      {"2--3", 3, 5},
      {"--3", 3, 3},
      {"8/4/2", 3, 1},
      {"2^3^2", 3, 64},
      {"1-2+3", 3, 2},
      {"1-2-3", 3, -4},
      {"2 * 3^2", 3, 18},
      {"8/4 * 2", 3, 4},
      {"2*(1+X)", 3, 8},
      {"A[0]+", 3, 10},
      // argument letters, case, spaces, comments
      {"X", 3, 3},
      {"v", 3, 3},
      {"T", 3, 3},
      {"C", 3, 3},
      {"C * 2", 3, 6},
      {"2 * a[3]", 3, 80},
      {"2*A[3]", 3, 80},
      {"1 2", 3, 12},
      {"X+1 ' +100", 3, 4},
      // number forms
      {"1E5", 0, 1e5},
      {"1E-5", 0, 1e-5},
      {"1.5E3", 0, 1500},
      {".5", 0, 0.5},
      {"-.5", 0, -0.5},
      {"1.2.3", 0, 1.2},
      {"2.5e1", 0, 25},
      {"1E+5", 0, kFails},
      {"1E5E3", 0, kFails},
      // indices read as integers
      {"A[]", 0, 10},
      {"A[1.9]", 0, 20},
      {"A[ 2 ]", 0, 30},
      // functions
      {"STEP(0)", 0, 1},
      {"STEP(-0.001)", 0, 0},
      {"STEP(X)", -7, 0},
      {"EXP(0)", 0, 1},
      {"EXP10(2)", 0, 100},
      {"exp10(x)", -1, 0.1},
      {"SIN(0)", 0, 0},
      {"INV(4)", 0, 0.25},
      {"SQRT(X)", 16, 4},
      {"LOG(1)", 0, 0},
      {"LOG10(1000)", 0, 3},
      {"FABS(-2)", 0, 2},
      {"FABS(X)*-1", 5, -5},
      {"FUNC[3](X)", 0, 0},
      // failures that leave the error text alone
      {"2 * ()", 0, kFails},
      {"()", 0, kFails},
      {"(X", 0, kFails},
      {"]", 0, kFails},
      {"-", 0, kFails},
      {"2*-", 0, kFails},
      {"A", 0, kFails},
      {"W", 0, kFails},
      {"2X", 0, kFails},
      {"X\t+1", 0, kFails},
      {"SIN()", 0, kFails},
      {"SIN(X", 0, kFails},
      {"R[1]", 0, kFails},
      {"R[1][2", 0, kFails},
      {"QQQ", 0, kFails},
      // failures with their reason
      {"FOO(X)", 0, kFails, "bad unary func"},
      {"EXPO(X)", 0, kFails, "bad unary func"},
      {"A1", 0, kFails, "not [ after A"},
      {"W1", 0, kFails, "not [ after W"},
      {"P1", 0, kFails, "not [ after P"},
      {"R1[2][3]", 0, kFails, "not [ after R"},
      {"R[1] * A[2]", 0, kFails, "not [ after R[.]"},
      {"A[1", 0, kFails, "not found ]"},
      {"R[12345", 0, kFails, "not found ]"},
      {"R[1][23", 0, kFails, "not found ]"},
  };
  for (const ValueCase& c : cases) {
    // Services and parser are new for each case, because a parser keeps its error text and a
    // recorded box would be blamed on the next text.
    ScopedScriptedServices services;
    FunctionParser parser;
    std::unique_ptr<FunctionNode> node = parser.Compile(c.text);
    if (std::isnan(c.expected)) {
      EXPECT_EQ(node, nullptr) << c.text;
    } else {
      ASSERT_NE(node, nullptr) << c.text;
      EXPECT_DOUBLE_EQ(Tree(std::move(node)).At(c.x), c.expected) << c.text;
    }
    EXPECT_EQ(parser.ErrorText, c.errorText) << c.text;
    EXPECT_TRUE(services->boxes.empty()) << c.text;
  }
}

TEST(FunctionParser, CosineIsTheSineOfTheShiftedArgumentBitForBit) {
  for (double x : {0.0, 0.3, 1.0, 2.5, -4.0}) {
    Tree cosine(FunctionParser().Compile("COS(X)"));
    ASSERT_NE(cosine.root, nullptr);
    // The comparison is exact, so the cosine has to be computed as this very sine; std::cos may
    // differ in the last bits.
    const double expected = std::sin(1.570796326794897 - x);
    EXPECT_EQ(cosine.At(x), expected) << x;
  }
}

TEST(FunctionParser, EmptyTextsCompileToNothingWithoutAMessage) {
  ScopedScriptedServices services;
  for (const char* text : {"", "   ", "' only a comment", "  'x"}) {
    // Starts at 7 so that the 0 expected below can only have been written by ParseExpression.
    std::int32_t flag = 7;
    EXPECT_EQ(FunctionParser().Compile(text), nullptr) << text;
    EXPECT_EQ(FunctionParser().ParseExpression("", flag), nullptr);
    EXPECT_EQ(flag, 0);
  }
  EXPECT_TRUE(services->boxes.empty());
}

TEST(FunctionParser, BuildsTheTreesOfTheRankRules) {
  // The minus groups before the plus and the division before the product, so A+B-C is A+(B-C) and
  // A*B/C is A*(B/C). Equal operators group from the left for minus, division and power. Text
  // between the index of FUNC and its opening parenthesis is ignored, as in "FUNC[2]Q(X)".
  const std::pair<const char*, const char*> cases[] = {
      {"A[0]-A[1]-A[2]", "(- (- a0 a1) a2)"},
      {"A[0]-A[1]+A[2]", "(+ (- a0 a1) a2)"},
      {"A[0]+A[1]-A[2]", "(+ a0 (- a1 a2))"},
      {"A[0]/A[1] * A[2]", "(* (/ a0 a1) a2)"},
      {"A[0] * A[1]/A[2]", "(* a0 (/ a1 a2))"},
      {"A[0]/A[1]/A[2]", "(/ (/ a0 a1) a2)"},
      {"A[0]^A[1]^A[2]", "(pow (pow a0 a1) a2)"},
      {"A[0] * A[1]^A[2]", "(* a0 (pow a1 a2))"},
      {"-X^2", "(pow (neg x) 2)"},
      {"A[-1]", "a-1"},
      {"R[1][2]", "r1,2"},
      {"R[10][23]", "r10,23"},
      {"FUNC[3](X+1)", "(f3 (+ x 1))"},
      {"FUNC[2]Q(X)", "(f2 x)"},
      {"func[4](x)*w[1]-p[2]", "(- (* (f4 x) w1) p2)"},
      {"COS(C)", "(cos x)"},
  };
  for (const auto& [text, shape] : cases) {
    Tree tree(FunctionParser().Compile(text));
    ASSERT_NE(tree.root, nullptr) << text;
    EXPECT_EQ(Shape(tree.root.get()), shape) << text;
  }
}

TEST(FunctionParser, LimitsALevelTo198Operands) {
  ScopedScriptedServices services;
  Tree most(FunctionParser().Compile(Repeated("1", 198)));
  ASSERT_NE(most.root, nullptr);
  EXPECT_EQ(most.At(0), 198);
  // The trailing plus brings no operand of its own, so the level still holds 198.
  Tree withTrailingOperator(FunctionParser().Compile(Repeated("1", 198) + "+"));
  ASSERT_NE(withTrailingOperator.root, nullptr);
  EXPECT_TRUE(services->boxes.empty());

  EXPECT_EQ(FunctionParser().Compile(Repeated("1", 199)), nullptr);
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "EXPRESSION TOO COMPLICATED");
  EXPECT_EQ(services->boxes[0].caption, "Alert");

  // The limit applies to each bracket level by itself: 150 operands inside, and the group plus 100
  // outside. At X = 2 that is 150 + 200, and the box count stays at the one from the refusal
  // above.
  Tree grouped(FunctionParser().Compile("(" + Repeated("1", 150) + ")+" + Repeated("X", 100)));
  ASSERT_NE(grouped.root, nullptr);
  EXPECT_EQ(grouped.At(2), 350);
  EXPECT_EQ(services->boxes.size(), 1u);
}

TEST(FunctionParser, RefusesNestingTooDeepForTheTreeOperations) {
  ScopedScriptedServices services;
  const int deep = 5000;
  // Parentheses, signs and function calls each nest by a different route through the parser, so
  // each must be stopped by itself, with one box per refusal.
  EXPECT_EQ(FunctionParser().Compile(std::string(deep, '(') + "X" + std::string(deep, ')')), nullptr);
  EXPECT_EQ(FunctionParser().Compile(std::string(deep, '-') + "X"), nullptr);
  std::string calls;
  for (int i = 0; i < deep; ++i) calls += "EXP(";
  EXPECT_EQ(FunctionParser().Compile(calls + "X" + std::string(deep, ')')), nullptr);
  EXPECT_EQ(services->boxes.size(), 3u);

  Tree nested(FunctionParser().Compile(std::string(500, '(') + "X" + std::string(500, ')')));
  ASSERT_NE(nested.root, nullptr);
  EXPECT_EQ(nested.At(4), 4);
  // An even number of signs cancels out, so the result is X again.
  Tree negated(FunctionParser().Compile(std::string(500, '-') + "X"));
  ASSERT_NE(negated.root, nullptr);
  EXPECT_EQ(negated.At(4), 4);
}

TEST(FunctionParser, KeepsTheErrorTextOfAnEarlierFailure) {
  FunctionParser parser;
  EXPECT_EQ(parser.Compile("A1"), nullptr);
  // The success does not clear the reason left by "A1", so ErrorText says nothing about the latest
  // compilation; only the returned pointer does.
  Tree ok(parser.Compile("A[1]"));
  ASSERT_NE(ok.root, nullptr);
  EXPECT_EQ(parser.ErrorText, "not [ after A");
}

TEST(FunctionParser, ParseOperandConsumesOneOperand) {
  FunctionParser parser;
  // Starts at 1, so the 0 below shows that success resets the flag.
  std::int32_t flag = 1;
  std::string text = "A[2]*X";
  Tree operand(parser.ParseOperand(text, flag));
  EXPECT_EQ(flag, 0);
  // The operand is cut from the front of the caller's string, leaving the operator for the next
  // step.
  EXPECT_EQ(text, "*X");
  EXPECT_EQ(operand.At(0), 30);
}

TEST(FunctionParser, HelpersFollowTheirRules) {
  int consumed = 0;
  // A second point ends the value but not the scan: ".3" is consumed and ignored, so 5 characters
  // go and 1.2 remains.
  EXPECT_EQ(ScanNumber("1.2.3*X", consumed), 1.2);
  EXPECT_EQ(consumed, 5);
  EXPECT_EQ(ScanNumber(".", consumed), 0.0);
  EXPECT_EQ(consumed, 1);
  EXPECT_EQ(ScanNumber("-2E-3+1", consumed), -0.002);
  EXPECT_EQ(consumed, 5);
  // The exponent takes a minus but no plus, so the scan stops before the E; this is why "1E+5"
  // does not compile.
  EXPECT_EQ(ScanNumber("3E+5", consumed), 3.0);
  EXPECT_EQ(consumed, 1);

  // The search starts at index 1 with one parenthesis already open, so the match for index 0 is
  // found at index 6.
  EXPECT_EQ(FindMatchingParen(1, 1, "(a(b)c)d"), 6);
  EXPECT_EQ(FindMatchingParen(1, 1, "(a(b)c"), -1);
  // The depth would exhaust the stack if the search recursed once per parenthesis.
  const std::string deep = std::string(200000, '(') + std::string(200000, ')');
  EXPECT_EQ(FindMatchingParen(1, 1, deep), static_cast<int>(deep.size()) - 1);

  int index = -1;
  EXPECT_TRUE(FunctionParser::ParseFuncName("FUNC[12]", index));
  EXPECT_EQ(index, 12);
  EXPECT_FALSE(FunctionParser::ParseFuncName("FUNC[]", index));
  EXPECT_FALSE(FunctionParser::ParseFuncName("FUNC[123", index));

  UnaryFunction entry = nullptr;
  EXPECT_TRUE(FunctionParser::LookupUnary("EXP10", entry));
  EXPECT_EQ(entry, Exp10Function);
  // The whole name has to match; being the beginning of EXP10 is not enough.
  EXPECT_FALSE(FunctionParser::LookupUnary("EXP1", entry));
  EXPECT_FALSE(FunctionParser::LookupUnary("", entry));

  int rank = -1;
  std::int32_t flag = 0;
  // The rank is written on success, while an unknown operator gives null and sets the flag to 1.
  EXPECT_EQ(LookupBinary("/", rank, flag), DivideFunction);
  EXPECT_EQ(rank, 1);
  EXPECT_EQ(LookupBinary("%", rank, flag), nullptr);
  EXPECT_EQ(flag, 1);
}

TEST(FunctionParser, ReadsNumbersWhateverTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string that the returned pointer
  // refers to.
  const std::string saved = previous ? previous : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  Tree tree(FunctionParser().Compile("1.5E1+X"));
  // Restored before the assertion, since a failing ASSERT returns at once and would leave the
  // changed locale to later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_NE(tree.root, nullptr);
  EXPECT_EQ(tree.At(0.25), 15.25);
}
}  // namespace
