/*
 * Writes the model as a list of text lines and builds a model from such a list. The sections
 * follow a fixed order, and a reader walks through them with one line index while a parse method
 * handles each line. The parse methods store their results through the same editing methods as
 * other changes, so the compile and range checks of those apply here too. The reader clears the
 * model before it starts, which is why the public route first tries the lines on a scratch model.
 * Indices in the lines must match the model's counts, so entries have to come in order without
 * gaps.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Model.h"
#include "core/util/NumberParse.h"
#include "core/util/NumberText.h"
#include "core/util/TextHelpers.h"

namespace {

// The header that is written; the one below is accepted only when reading.
const std::string kCurrentHeader = "TRANSPORTER-GATING CURRENT FUNCTION:";
const std::string kSpecialCurrentHeader = "SPECIAL CURRENT FUNCTION:";
// The text form covers only the first 36 parameters. The range message in ParseParameterString
// names 35 as the last index and has to follow a change here.
constexpr int kTextParameters = 36;

bool EqualsNoCase(const std::string& text, const std::string& other) {
  return text.size() == other.size() && StartsWithNoCase(text, other);
}

std::string Trimmed(std::string text) {
  TrimLeft(text);
  TrimRight(text);
  return text;
}

std::string TrimmedLeft(std::string text) {
  TrimLeft(text);
  return text;
}

// Where c stands in text at position 1 or later, else npos.
std::size_t FindAfterFirst(const std::string& text, char c) {
  std::size_t at = text.find(c);
  return at == 0 ? std::string::npos : at;
}

}  // namespace

// The order of the sections and the wording of the lines must stay readable for ReadStringList.
// The caller owns the returned array and gets its length through lengthlist.
std::unique_ptr<std::string[]> Model::MakeStringList(int* lengthlist) const {
  std::vector<std::string> lines;
  lines.push_back(kCurrentHeader + CurrentFunctionString);
  lines.push_back("FUNCTIONS:");
  for (int k = 0; k < NFUNC; ++k) lines.push_back("FUNC[" + std::to_string(k) + "]=" + Functions[k].Text);
  lines.push_back("VARIABLES:");
  for (int k = 0; k < NV; ++k) lines.push_back("w[" + std::to_string(k) + "]=" + Variables[k].Text);
  lines.push_back("STATES:");
  for (int k = 0; k < NS; ++k) {
    const State& s = States[k];
    // The blanks in "sigma =" and "initprob =" are accepted on reading because ParseStateString
    // trims the rest after each token.
    lines.push_back("#" + std::to_string(k) + ";" + s.Label + "; i=" + s.Current + "; sigma =" + s.SigmaString +
                    "; initprob =" + s.InitProbString + "; x = " + NumberText(s.X, 8) + "; y = " + NumberText(s.Y, 8));
  }
  lines.push_back("RATES:");
  for (int i = 0; i < NS; ++i) {
    for (int j = 0; j < NS; ++j) {
      // The diagonal is not looked up, since a state has no transition to itself.
      const Rate* rate = i == j ? nullptr : Rates[i][j].get();
      if (!rate) continue;
      std::string line = "FROM " + std::to_string(i) + " TO " + std::to_string(j);
      // ParseRateExpression compares the words between the parentheses exactly, apart from case,
      // so the two keywords must keep this spelling. A rate can carry both.
      if (rate->FastEquilibrium) line += " (FAST EQUILIBRIUM) ";
      if (!rate->Active) line += " (NOT ACTIVE) ";
      lines.push_back(line + ":" + rate->Expression);
    }
  }
  lines.push_back("PARAMETERS:");
  for (int k = 0; k < kTextParameters; ++k) lines.push_back("a[" + std::to_string(k) + "]=" + NumberText(A[k], 10));

  *lengthlist = static_cast<int>(lines.size());
  auto list = std::make_unique<std::string[]>(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) list[k] = std::move(lines[k]);
  return list;
}

// Reads the lines twice. The first pass fills a scratch model, so a bad line reports its message
// and index while this model keeps its contents; only when that pass succeeds is this model
// cleared and filled from the same lines.
bool Model::ParseStringList(int count, const std::string* lines, int* errorLine, std::string* error) {
  auto scratch = std::make_unique<Model>();
  int scratchLine = 0;
  if (!scratch->ReadStringList(count, lines, &scratchLine)) {
    *error = scratch->ParseError;
    *errorLine = scratchLine;
    return false;
  }
  return ReadStringList(count, lines, errorLine);
}

// Clears this model and fills it line by line, so a failure leaves it partly filled. Silent is 1
// during the read, and both ways out, fail and succeed, set it to 0. On failure errorLine gets the
// index of the line where reading stopped, counted from 0.
bool Model::ReadStringList(int count, const std::string* lines, int* errorLine) {
  Silent = 1;
  Clear();
  ParseError.clear();
  int i = 0;
  auto fail = [&] {
    Silent = 0;
    *errorLine = i;
    return false;
  };
  auto succeed = [&] {
    Silent = 0;
    return true;
  };
  // Reads the lines of one section from line i on; false when a line is bad.
  auto readSection = [&](bool (Model::*reader)(const std::string&, bool*)) {
    bool error = false;
    while (SkipBlankLines(&i, count, lines)) {
      // A reader returns false for a bad line, with error set, and also for the header of the next
      // section, with error cleared. In the second case the section ends well and i stays on the
      // header for the code that follows.
      if (!(this->*reader)(lines[i], &error)) return !error;
      ++i;
    }
    return true;
  };

  // A list with no lines, or only blank ones, succeeds and leaves the cleared model.
  if (!SkipBlankLines(&i, count, lines)) return succeed();
  std::size_t headerLength = 0;
  if (StartsWithNoCase(lines[i], kSpecialCurrentHeader)) {
    headerLength = kSpecialCurrentHeader.size();
  } else if (StartsWithNoCase(lines[i], kCurrentHeader)) {
    headerLength = kCurrentHeader.size();
  }
  // The current function line is optional; a length of 0 means that neither header matched, and
  // the same line is then tried as a section header.
  if (headerLength > 0) {
    const std::string rest = Trimmed(lines[i].substr(headerLength));
    if (rest.empty()) {
      ClearCurrentFunction();
    } else if (!Changecurrent(rest)) {
      ParseError = "Error assigning gating current current func";
      return fail();
    }
    ++i;
    if (!SkipBlankLines(&i, count, lines)) return succeed();
  }

  const std::pair<const char*, bool (Model::*)(const std::string&, bool*)> sections[] = {
      {"FUNCTIONS:", &Model::ParseFunctionString},
      {"VARIABLES:", &Model::ParseVariableString},
      {"STATES:", &Model::ParseStateString},
  };
  // A header that is not there is passed over, so a list may begin at a later section. Once a
  // section is open its reader accepts only the header that may follow, so "FUNCTIONS:" must be
  // followed by "VARIABLES:" or by the end of the list.
  for (const auto& [sectionHeader, reader] : sections) {
    if (!StartsWithNoCase(lines[i], sectionHeader)) continue;
    ++i;
    if (!readSection(reader)) return fail();
    // Reaching count means that the list ended inside this section; going on would read past the
    // last line.
    if (i == count) return succeed();
  }

  if (lines[i].size() >= 6) {
    if (!StartsWithNoCase(lines[i], "RATES:")) {
      ParseError.clear();
      return fail();
    }
    ++i;
  }
  if (!readSection(&Model::ParseRateString)) return fail();
  if (i == count) return succeed();

  // The rate section ends without an error before the end of the list only at "PARAMETERS:", so
  // this steps over that header.
  ++i;
  if (!readSection(&Model::ParseParameterString)) return fail();
  return succeed();
}

// Returns true when the line was stored. False with *error cleared means the next section header,
// false with *error set means a bad line with its message in ParseError; the other section readers
// answer in the same way.
bool Model::ParseFunctionString(const std::string& line, bool* error) {
  *error = true;
  const std::string s = Trimmed(line);
  // "FUNC[0]=" alone has 8 characters, so at least one character of expression is required. The
  // header "VARIABLES:" has 10 and gets past this test.
  if (s.size() <= 8) {
    ParseError = "Function string to short: must be at least FUNC[.]=";
    return false;
  }
  if (!StartsWithNoCase(s, "FUNC[")) {
    if (StartsWithNoCase(s, "VARIABLES:")) {
      *error = false;
      return false;
    }
    ParseError = "Function string must begin with 'FUNC['";
    return false;
  }
  // For "FUNC[2]=p[0]*2" the rest is "2]=p[0]*2": the bracket is at 1, the index is 2, the equals
  // sign is at 2 and the function text is "p[0]*2".
  const std::string rest = TrimmedLeft(s.substr(5));
  const std::size_t close = FindAfterFirst(rest, ']');
  if (close == std::string::npos) {
    ParseError = "not found ']' in function string";
    return false;
  }
  // The new function takes slot NFUNC, so any other index would make calls of FUNC[k] refer to the
  // wrong entry.
  if (TextToInt(rest.substr(0, close)) != NFUNC) {
    ParseError = "Wrong index in function declaraton: must be incremental!";
    return false;
  }
  const std::size_t equals = rest.find('=', close + 1);
  if (equals == std::string::npos) {
    ParseError = "not found '=' in function string";
    return false;
  }
  if (!AddFunction(rest.substr(equals + 1))) {
    // AddFunction sets ParseError itself when a function costs too much; that more exact message
    // is kept.
    if (ParseError.empty()) ParseError = "Error adding function string to model";
    return false;
  }
  *error = false;
  return true;
}

bool Model::ParseVariableString(const std::string& line, bool* error) {
  *error = true;
  const std::string s = Trimmed(line);
  // "w[0]=" has 5 characters and is refused for lack of an expression. A higher limit must still
  // let "STATES:" through, which has 7.
  if (s.size() <= 5) {
    ParseError = "String too short: must be at least w[.]=";
    return false;
  }
  if (!StartsWithNoCase(s, "w[")) {
    if (StartsWithNoCase(s, "STATES:")) {
      *error = false;
      return false;
    }
    ParseError = "Variable must begin with 'w['";
    return false;
  }
  const std::string rest = TrimmedLeft(s.substr(2));
  const std::size_t close = FindAfterFirst(rest, ']');
  if (close == std::string::npos) {
    ParseError = "not found ]";
    return false;
  }
  if (TextToInt(rest.substr(0, close)) != NV) {
    ParseError = "bad index invariable: expected: " + std::to_string(NV);
    return false;
  }
  const std::size_t equals = rest.find('=', close + 1);
  if (equals == std::string::npos) {
    ParseError = "Could not find '='";
    return false;
  }
  if (!AddVariable(rest.substr(equals + 1))) {
    ParseError = "Error adding variable to model";
    return false;
  }
  *error = false;
  return true;
}

bool Model::ParseStateString(const std::string& line, bool* error) {
  *error = true;
  const std::string s = Trimmed(line);
  // Looked up before the length test, because both headers are shorter than the shortest state
  // line.
  const bool nextSection = StartsWithNoCase(s, "RATES:") || StartsWithNoCase(s, "PARAMETERS:");
  // The shortest line, "#0;C;i=0;sigma=0;initprob=0", has exactly 27 characters.
  if (s.size() < 27 || s[0] != '#') {
    if (nextSection) {
      *error = false;
    } else {
      ParseError = s.size() < 27 ? "" : "State must begin with '#'";
    }
    return false;
  }
  auto bad = [this](const char* message) {
    ParseError = message;
    return false;
  };

  // From here the line is consumed from the left: each part is copied up to its semicolon and cut
  // off with it. The length tests in between make sure that the characters looked at next exist.
  std::string rest = s.substr(1);
  std::size_t semicolon = FindAfterFirst(rest, ';');
  if (semicolon == std::string::npos) return bad("Could not find ';'");
  // AddState puts the state at index NS, so the written index must be the same for rates and p[i]
  // to mean this state.
  if (TextToInt(rest.substr(0, semicolon)) != NS) {
    ParseError = "Bad state index. Expected: " + std::to_string(NS);
    return false;
  }
  rest.erase(0, semicolon + 1);

  semicolon = FindAfterFirst(rest, ';');
  // FindAfterFirst treats a semicolon at position 0 as not found, so an empty label is refused.
  if (semicolon == std::string::npos) return bad("Could not find ';' after state index");
  State state;
  state.Label = rest.substr(0, semicolon);
  rest = TrimmedLeft(rest.substr(semicolon + 1));
  if (rest.size() < 21) return bad("A: state string too short must be at least '#.;i=.;sigma=.'");
  if (UpperAscii(rest[0]) != 'I') return bad("Missing token 'i' in state string");
  if (rest[1] != '=') return bad("Missing token '=' in state string");
  rest.erase(0, 2);

  semicolon = FindAfterFirst(rest, ';');
  if (semicolon == std::string::npos) return bad("Could not find ';' after 'i='");
  state.Current = rest.substr(0, semicolon);
  rest = TrimmedLeft(rest.substr(semicolon + 1));
  if (rest.size() < 17) return bad("B state string too short must be at least '#.;i=.;sigma=.;initprob=.'");
  if (!StartsWithNoCase(rest, "sigma")) return bad("Missing token 'sigma' in state string");
  rest = TrimmedLeft(rest.substr(5));
  if (rest.size() < 13) return bad("C state string too short must be at least '#.;i=.;sigma=.;initprob=.'");
  if (rest[0] != '=') return bad("Missing token 'sigma=' in state string");
  rest = TrimmedLeft(rest.substr(1));
  if (rest.size() < 12) return bad("D state string too short must be at least '#.;i=.;sigma=.;initprob=.'");

  semicolon = FindAfterFirst(rest, ';');
  if (semicolon == std::string::npos) return bad("Could not find ';' after 'sigma='");
  state.SigmaString = rest.substr(0, semicolon);
  rest = TrimmedLeft(rest.substr(semicolon + 1));
  if (rest.size() < 10) return bad("E state string too short must be at least '#.;i=.;sigma=.;initprob=.'");
  if (!StartsWithNoCase(rest, "initprob")) return bad("Missing token 'initprob' in state string");
  rest = TrimmedLeft(rest.substr(8));
  if (rest.size() < 2) return bad("F state string too short must be at least '#.;i=.;sigma=.;initprob=.'");
  if (rest[0] != '=') return bad("Missing token 'initprob=' in state string");
  rest = TrimmedLeft(rest.substr(1));

  std::string xText = "0.5";
  std::string yText = "0.5";
  semicolon = FindAfterFirst(rest, ';');
  // Without another semicolon the whole rest is the initial probability, and x and y keep 0.5.
  if (semicolon == std::string::npos) {
    state.InitProbString = rest;
  } else {
    state.InitProbString = rest.substr(0, semicolon);
    rest = TrimmedLeft(rest.substr(semicolon + 1));
    // The position is optional: reading it stops at the first token that does not match.
    if (!rest.empty() && UpperAscii(rest[0]) == 'X') {
      rest = TrimmedLeft(rest.substr(1));
      if (!rest.empty() && rest[0] == '=') {
        rest = TrimmedLeft(rest.substr(1));
        semicolon = FindAfterFirst(rest, ';');
        // With no semicolon the position is npos and substr takes the whole rest, so x may stand
        // without y.
        xText = rest.substr(0, semicolon);
        if (semicolon != std::string::npos) {
          rest = TrimmedLeft(rest.substr(semicolon + 1));
          if (!rest.empty() && UpperAscii(rest[0]) == 'Y') {
            rest = TrimmedLeft(rest.substr(1));
            if (!rest.empty() && rest[0] == '=') yText = TrimmedLeft(rest.substr(1));
          }
        }
      }
    }
  }
  state.X = TextToDouble(xText);
  state.Y = TextToDouble(yText);
  // AddState does the remaining checks: all three texts must compile, x and y must lie from 0 to
  // 1, and there must be a free slot. A line with x = 1.2 ends here.
  if (AddState(state) < 0) return bad("Could not add state to model");
  *error = false;
  return true;
}

// Reads the keywords between the target index and the colon. True means that at least one was
// found and firstParen tells where they begin; false with *error cleared means there are none, and
// false with *error set means a malformed line.
bool Model::ParseRateExpression(const std::string& text, int* firstParen, int* fast, int* notActive, bool* error) {
  *error = true;
  *fast = 0;
  *notActive = 0;
  const std::string upper = UpperAscii(text);
  const std::size_t colon = upper.find(':');
  if (colon == std::string::npos) {
    ParseError = "Token ':' not found in rate string";
    return false;
  }
  const std::size_t open = upper.find('(');
  // Parentheses after the colon belong to the expression. In "1 (NOT ACTIVE) :a[0]*(1+w[0])" the
  // first one is at 2 and the colon at 15, so a keyword is read; in "1:a[0]*(1+w[0])" it comes
  // after the colon and there is none.
  if (open == std::string::npos || open > colon) {
    *error = false;
    return false;
  }
  *firstParen = static_cast<int>(open);
  // Reads the keyword in the parentheses opening at open; false when it is none.
  auto readKeyword = [&](std::size_t openAt, std::size_t close) {
    const std::string keyword = upper.substr(openAt + 1, close - openAt - 1);
    if (keyword == "FAST EQUILIBRIUM") {
      *fast = 1;
    } else if (keyword == "NOT ACTIVE") {
      *notActive = 1;
    } else {
      ParseError = "Bad rate string";
      return false;
    }
    return true;
  };
  const std::size_t close = upper.find(')', open);
  if (close == std::string::npos) {
    ParseError = "Token ')' not found in rate string";
    return false;
  }
  // A closing parenthesis beyond the colon belongs to the expression, so the keyword itself was
  // left open.
  if (close > colon) {
    ParseError = "Token ')' after ':' in rate string";
    return false;
  }
  if (!readKeyword(open, close)) return false;
  // A second keyword is allowed, so a rate can be both fast and not active, in either order.
  const std::size_t secondOpen = upper.find('(', close);
  if (secondOpen != std::string::npos && secondOpen < colon) {
    const std::size_t secondClose = upper.find(')', secondOpen);
    if (secondClose == std::string::npos || secondClose > colon) {
      ParseError = "Bad rate string";
      return false;
    }
    if (!readKeyword(secondOpen, secondClose)) return false;
  }
  *error = false;
  return true;
}

bool Model::ParseRateString(const std::string& line, bool* error) {
  *error = true;
  const std::string s = Trimmed(line);
  auto bad = [this](const std::string& message) {
    ParseError = message;
    return false;
  };
  // "PARAMETERS:" has exactly 11 characters, so a higher limit would reject the header that ends
  // this section.
  if (s.size() < 11) return bad("rate string to short. Minimum 'FROM.TO.:.'");
  if (!StartsWithNoCase(s, "FROM")) {
    if (EqualsNoCase(s, "PARAMETERS:")) {
      *error = false;
      return false;
    }
    return bad("Rate string does not start with 'FROM'");
  }
  const std::string afterFrom = s.substr(4);
  const std::size_t to = UpperAscii(afterFrom).find("TO");
  // The search starts after "FROM" and takes the first "TO"; at position 0 there would be no
  // source index in front of it.
  if (to == 0 || to == std::string::npos) return bad("Token 'TO' not found in rate string ");
  const int i = TextToInt(afterFrom.substr(0, to));
  if (i < 0) return bad("first index in rate string <0");
  // The states must already have been read, since NS bounds both indices and guards the lookup in
  // Rates below.
  if (i >= NS) return bad("first index in rate string >= NS");

  std::string rest = afterFrom.substr(to + 2);
  int firstParen = 0;
  int fast = 0;
  int notActive = 0;
  bool keywordError = false;
  const bool keywords = ParseRateExpression(rest, &firstParen, &fast, &notActive, &keywordError);
  if (keywordError) return false;
  // Cuts out everything from the first parenthesis up to the colon, so that only the index stands
  // before it: " 1 (NOT ACTIVE) :a[0]" has them at 3 and 16, loses 13 characters and becomes " 1
  // :a[0]".
  if (keywords) rest.erase(firstParen, rest.find(':') - firstParen);

  const std::size_t colon = FindAfterFirst(rest, ':');
  if (colon == std::string::npos) return bad("Token ':' not found in rate string ");
  const int j = TextToInt(rest.substr(0, colon));
  if (j < 0) return bad("second index in rate string <0");
  if (j >= NS) return bad("second index in rate string >= NS");
  if (j == i) return bad("second index = first index in rate string");
  // SetRate would replace an existing transition, so a repeated line has to be caught here.
  if (Rates[i][j]) return bad("this transition has already been defined");
  const std::string expression = TrimmedLeft(rest.substr(colon + 1));
  if (expression.empty()) return bad("rate string too short");
  // The text marks inactive rates while SetRate expects an active flag, hence the inversion.
  if (!SetRate(i, j, expression, fast, notActive ? 0 : 1)) return bad("Could not add rate to model");
  *error = false;
  return true;
}

// The last section has no header after it, so false here comes only with *error set. Lines may
// come in any order and leave parameters out; a repeated index takes the last value.
bool Model::ParseParameterString(const std::string& line, bool* error) {
  *error = true;
  const std::string s = Trimmed(line);
  auto bad = [this](const char* message) {
    ParseError = message;
    return false;
  };
  if (s.size() < 6) return bad("parameter string to short. Minimum 'A[0]=0'");
  if (!StartsWithNoCase(s, "A[")) return bad("parameter string does not start with 'A['");
  const std::string rest = s.substr(2);
  const std::size_t close = FindAfterFirst(rest, ']');
  if (close == std::string::npos) return bad("Token ']' not found in parameter string ");
  const int index = TextToInt(rest.substr(0, close));
  if (index < 0) return bad("index in parameter string <0");
  // Both range tests must come before the write, because index is used directly on A.
  if (index >= kTextParameters) return bad("index in parameter string > 35");
  const std::size_t equals = FindAfterFirst(rest, '=');
  if (equals == std::string::npos) return bad("Token '=' not found in parameter string ");
  // For "a[3]=0.5" the rest is "3]=0.5", with the bracket at 1 and the equals sign at 2, so A[3]
  // becomes 0.5.
  A[index] = TextToDouble(rest.substr(equals + 1));
  *error = false;
  return true;
}
