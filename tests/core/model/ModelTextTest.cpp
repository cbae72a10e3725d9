/*
 * Tests the text form of a model in both directions: MakeStringList writes it and ParseStringList
 * reads it back. TextOf and Parse wrap those two calls, and MakeTextModel supplies a model that
 * has something in every section. The tests pin the exact output, the round trip, the looser
 * spellings that are accepted, and the line index and message given for bad input. They also hold
 * the parser to two promises: a failed parse leaves the model's text and parameters as they were,
 * and a successful one keeps settings that the text does not carry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"

namespace {

// MakeStringList hands over ownership of the array and reports its length through count. The
// strings are copied into the vector before the array is released on return.
std::vector<std::string> TextOf(const Model& model) {
  int count = 0;
  std::unique_ptr<std::string[]> lines = model.MakeStringList(&count);
  return std::vector<std::string>(lines.get(), lines.get() + count);
}

// The starting values are markers: errorLine stays -1 when no line was blamed, and "untouched"
// shows whether the parser wrote an error text at all.
struct ParseResult {
  bool ok = false;
  int errorLine = -1;
  std::string error = "untouched";
};

ParseResult Parse(Model& model, const std::vector<std::string>& lines) {
  ParseResult result;
  // Error lines count from 0 in this array. For an empty vector the count is 0 and data() may be
  // null, a case that the tolerant forms include.
  result.ok = model.ParseStringList(static_cast<int>(lines.size()), lines.data(), &result.errorLine, &result.error);
  return result;
}

// Sigma and initial probability keep the defaults of State, which appear as 0 and 1 in the written
// text.
State MakeState(const std::string& label, const std::string& current, double x, double y) {
  State s;
  s.Label = label;
  s.Current = current;
  s.X = x;
  s.Y = y;
  return s;
}

// Three states with a fast pair 0-1 and an inactive transition 1->2.
std::unique_ptr<Model> MakeTextModel() {
  auto m = std::make_unique<Model>();
  State closed = MakeState("C", "0", 0.25, 0.5);
  // Names w[0] ahead of the AddVariable calls below, so the model is complete only once those have
  // run.
  closed.SigmaString = "0.1*w[0]";
  m->AddState(closed);
  m->AddState(MakeState("O", "A[2]*(V-A[3])", 0.75, 0.125));
  State blocked = MakeState("B", "0", 1.0, 0.0);
  blocked.InitProbString = "0";
  m->AddState(blocked);
  EXPECT_TRUE(m->AddFunction("2*X"));
  EXPECT_TRUE(m->AddVariable("A[4]+1"));
  EXPECT_TRUE(m->AddVariable("w[0]*2"));
  EXPECT_TRUE(m->SetRate(0, 1, "A[1] * exp(V/25)", 1, 1));
  EXPECT_TRUE(m->SetRate(1, 0, "A[0]", 1, 1));
  EXPECT_TRUE(m->SetRate(1, 2, "A[5]", 0, 0));
  EXPECT_TRUE(m->SetRate(2, 1, "A[6]", 0, 1));
  EXPECT_TRUE(m->Changecurrent("A[7]*P[1]"));
  m->A[0] = 100.0;
  m->A[2] = 25.0;
  m->A[3] = 0.0125;
  // Has more digits than the text form keeps, so what is written is a rounded value; 35 is also
  // the last parameter index the text contains.
  m->A[35] = -123456789012.0;
  return m;
}

// Fixes the section order and the number format. Whole numbers end in a bare point, 0.125 stays
// plain, and 0.0125 turns into 1.25e-002 with a three-digit exponent. Rates are listed by source
// state and then by target, whatever their flags.
TEST(ModelText, WritesEveryPartInItsOrder) {
  auto model = MakeTextModel();
  std::vector<std::string> expected = {
      "TRANSPORTER-GATING CURRENT FUNCTION:A[7]*P[1]",
      "FUNCTIONS:",
      "FUNC[0]=2*X",
      "VARIABLES:",
      "w[0]=A[4]+1",
      "w[1]=w[0]*2",
      "STATES:",
      "#0;C; i=0; sigma =0.1*w[0]; initprob =1; x = 0.25; y = 0.5",
      "#1;O; i=A[2]*(V-A[3]); sigma =0; initprob =1; x = 0.75; y = 0.125",
      "#2;B; i=0; sigma =0; initprob =0; x = 1.; y = 0.",
      "RATES:",
      "FROM 0 TO 1 (FAST EQUILIBRIUM) :A[1] * exp(V/25)",
      "FROM 1 TO 0 (FAST EQUILIBRIUM) :A[0]",
      "FROM 1 TO 2 (NOT ACTIVE) :A[5]",
      "FROM 2 TO 1:A[6]",
      "PARAMETERS:",
      "a[0]=100.",
      "a[1]=0.",
      "a[2]=25.",
      "a[3]=1.25e-002",
  };
  // Parameters 4 to 34 were not set by the builder, yet each still gets its line.
  for (int k = 4; k < 35; ++k) expected.push_back("a[" + std::to_string(k) + "]=0.");
  expected.push_back("a[35]=-1.23456789e+011");
  EXPECT_EQ(TextOf(*model), expected);
}

// Six headings plus the 36 parameters a[0] to a[35] make 42 lines, so the last parameter sits at
// index 41.
TEST(ModelText, EmptyModelGivesHeadersAndParameters) {
  auto model = std::make_unique<Model>();
  const std::vector<std::string> text = TextOf(*model);
  ASSERT_EQ(text.size(), 42u);
  const std::vector<std::string> head(text.begin(), text.begin() + 6);
  EXPECT_EQ(head, (std::vector<std::string>{"TRANSPORTER-GATING CURRENT FUNCTION:", "FUNCTIONS:", "VARIABLES:",
                                            "STATES:", "RATES:", "PARAMETERS:"}));
  EXPECT_EQ(text[41], "a[35]=0.");
}

// Compares text with text rather than model with model, because A[35] loses digits on the first
// writing. Once rounded, it has to come out the same again.
TEST(ModelText, ParsedTextGivesTheSameText) {
  ScopedScriptedServices services;
  auto model = MakeTextModel();
  // A label with a space inside must survive, so the parser may not split state lines at blanks.
  model->States[1].Label = "open state";
  const std::vector<std::string> text = TextOf(*model);
  auto parsed = std::make_unique<Model>();
  const ParseResult result = Parse(*parsed, text);
  ASSERT_TRUE(result.ok) << result.errorLine << ": " << result.error;
  EXPECT_EQ(result.errorLine, -1);
  EXPECT_EQ(TextOf(*parsed), text);
  EXPECT_EQ(parsed->A[3], 0.0125);
  EXPECT_EQ(parsed->States[1].Y, 0.125);
  EXPECT_EQ(parsed->Rates[1][0]->FastEquilibrium, 1);
  EXPECT_EQ(parsed->Rates[1][2]->Active, 0);
  EXPECT_TRUE(parsed->IsReady());
  // Silent must be 0 again after the parse, or later edits to this model would fail without a
  // message.
  EXPECT_EQ(parsed->Silent, 0);
  EXPECT_TRUE(services->boxes.empty());
}

// Headings and keywords may be in lower case, blank lines are skipped, and sections may be absent.
// The check function of each case looks at the parsed model.
TEST(ModelText, ReadsTheTolerantForms) {
  struct Case {
    std::vector<std::string> lines;
    std::function<void(const Model&)> check;
  };
  const std::string state = "#0;C;i=0;sigma=0;initprob=1";
  const Case cases[] = {
      {{}, [](const Model& m) { EXPECT_EQ(m.NS, 0); }},
      {{"", "   ", "\t"}, [](const Model& m) { EXPECT_EQ(m.NS, 0); }},
      {{"SPECIAL CURRENT FUNCTION:AUTO"},
       [](const Model& m) {
         EXPECT_EQ(m.CurrentFunctionString, "AUTO");
         // The word AUTO is kept as the text and also switches on the automatic current function.
         EXPECT_EQ(m.AutomaticCurrentFunction, 1);
       }},
      {{"TRANSPORTER-GATING CURRENT FUNCTION:"}, [](const Model& m) { EXPECT_EQ(m.CurrentFunctionString, ""); }},
      {{"states:", state},
       [](const Model& m) {
         ASSERT_EQ(m.NS, 1);
         // State lines without x and y are accepted, and a missing coordinate becomes 0.5. The
         // next case gives x alone and gets the default for y only.
         EXPECT_EQ(m.States[0].X, 0.5);
         EXPECT_EQ(m.States[0].Y, 0.5);
       }},
      {{"STATES:", "#0;C; i=0; sigma =0; initprob =1; x = 0.2"},
       [](const Model& m) {
         ASSERT_EQ(m.NS, 1);
         EXPECT_EQ(m.States[0].X, 0.2);
         EXPECT_EQ(m.States[0].Y, 0.5);
         EXPECT_EQ(m.States[0].InitProbString, "1");
       }},
      {{"STATES:", state, "#1;O;i=1;sigma=0;initprob=0", "", "rates:", "FROM 0 TO 1 (NOT ACTIVE) :A[1]",
        "from 1 to 0 :exp(V/25)", "parameters:", "a[35]=2.5", "A[0] = 1e3"},
       [](const Model& m) {
         // Both records must exist before the lines below dereference them, hence ASSERT rather
         // than EXPECT.
         ASSERT_TRUE(m.Rates[0][1] && m.Rates[1][0]);
         EXPECT_EQ(m.Rates[0][1]->Active, 0);
         EXPECT_EQ(m.Rates[0][1]->Expression, "A[1]");
         EXPECT_EQ(m.Rates[1][0]->Expression, "exp(V/25)");
         // A rate without a bracketed note is active and not in fast equilibrium.
         EXPECT_EQ(m.Rates[1][0]->Active, 1);
         EXPECT_EQ(m.Rates[1][0]->FastEquilibrium, 0);
         EXPECT_EQ(m.A[35], 2.5);
         EXPECT_EQ(m.A[0], 1000.0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.empty() ? "(no lines)" : c.lines[0]);
    auto model = std::make_unique<Model>();
    // Starts from a current function that is not empty, so the case with a bare heading proves
    // that parsing clears the old text.
    EXPECT_TRUE(model->Changecurrent("A[1]"));
    const ParseResult result = Parse(*model, c.lines);
    ASSERT_TRUE(result.ok) << result.errorLine << ": " << result.error;
    c.check(*model);
  }
}

// Blank lines count towards the reported index: the second FUNC[0] in the row that begins with an
// empty string is blamed at 4. Messages are compared character for character, so their spelling is
// part of what is fixed here.
TEST(ModelText, ReportsTheBadLine) {
  struct Case {
    std::vector<std::string> lines;
    int line;
    const char* message;
  };
  const std::string c0 = "#0;C; i=0; sigma =0; initprob =1";
  const std::string o1 = "#1;O; i=0; sigma =0; initprob =1";
  // A heading out of sequence is read as an entry of the open section: STATES: straight after
  // FUNCTIONS: fails as a function string, and RATES: after VARIABLES: fails as a variable.
  const Case cases[] = {
      {{"SPECIAL CURRENT FUNCTION:exp("}, 0, "Error assigning gating current current func"},
      {{"FUNCTIONS:", "FUNC[1]=2"}, 1, "Wrong index in function declaraton: must be incremental!"},
      {{"", "FUNCTIONS:", "", "FUNC[0]=1", "FUNC[0]=2"}, 4, "Wrong index in function declaraton: must be incremental!"},
      {{"FUNCTIONS:", "STATES:"}, 1, "Function string to short: must be at least FUNC[.]="},
      {{"FUNCTIONS:", "FUNC[0]2*X"}, 1, "not found '=' in function string"},
      {{"VARIABLES:", "RATES:"}, 1, "Variable must begin with 'w['"},
      {{"VARIABLES:", "w[0]=1", "w[2]=1"}, 2, "bad index invariable: expected: 1"},
      {{"STATES:", "#0;C"}, 1, ""},
      {{"STATES:", "#1;C; i=0; sigma =0; initprob =1"}, 1, "Bad state index. Expected: 0"},
      {{"STATES:", "#0;C; i=0; sgma =0; initprob =1; x=0.5"}, 1, "Missing token 'sigma' in state string"},
      {{"STATES:", "#0;C; i=(; sigma =0; initprob =1"}, 1, "Could not add state to model"},
      {{"STATES:", c0, "FROM 0 TO 1:1"}, 2, ""},
      {{"STATES:", c0, "RATES:", "FROM 0 TO 0 :1"}, 3, "second index = first index in rate string"},
      {{"STATES:", c0, o1, "RATES:", "FROM 0 TO 1:1", "FROM 0 TO 1:2"}, 5, "this transition has already been defined"},
      {{"STATES:", c0, o1, "RATES:", "FROM 0 TO 5:1"}, 4, "second index in rate string >= NS"},
      {{"STATES:", c0, o1, "RATES:", "FROM 2 TO 0:1"}, 4, "first index in rate string >= NS"},
      {{"STATES:", c0, o1, "RATES:", "FROM 0 1:1 xxxx"}, 4, "Token 'TO' not found in rate string "},
      {{"STATES:", c0, o1, "RATES:", "FROM 0 TO 1 ( NOT ACTIVE ) :A[1]"}, 4, "Bad rate string"},
      {{"STATES:", c0, o1, "RATES:", "FROM 0 TO 1 (NOT ACTIVE :A[1])"}, 4, "Token ')' after ':' in rate string"},
      {{"STATES:", c0, o1, "RATES:", "FROM 0 TO 1 A[1]"}, 4, "Token ':' not found in rate string"},
      {{"STATES:", c0, o1, "RATES:", "FROM 0 TO 1:   "}, 4, "rate string too short"},
      {{"STATES:", c0, o1, "RATES:", "FROM 0 TO"}, 4, "rate string to short. Minimum 'FROM.TO.:.'"},
      {{"STATES:", c0, o1, "RATES:", "FROM 0 TO 1: exp("}, 4, "Could not add rate to model"},
      {{"RATES:", "PARAMETERS:", "a[36]=1"}, 2, "index in parameter string > 35"},
      {{"RATES:", "PARAMETERS:", "a[0]=1", "' the end of the model"}, 3, "parameter string does not start with 'A['"},
      {{"PARAMETERS:", "a[0]=1"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    ScopedScriptedServices services;
    auto model = std::make_unique<Model>();
    const ParseResult result = Parse(*model, c.lines);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorLine, c.line);
    // Rows with an empty message still test something: the parser must have replaced "untouched"
    // with an empty text.
    EXPECT_EQ(result.error, c.message);
    // Silent has to be back at 0 on the failure path as well, not just after a successful parse.
    EXPECT_EQ(model->Silent, 0);
    EXPECT_TRUE(services->boxes.empty());
  }
}

// Each function calls the next one twice, so the cost of FUNC[0] doubles with every line added.
// Each level adds 5 nodes of its own: the sum, two calls and two arguments. With FUNC[0] to
// FUNC[13] that comes to 10 * 2^13 - 5 = 81915, still under the limit of 100000; one more function
// takes it to 163835.
TEST(ModelText, AFunctionFanOutIsRefusedAtTheLineThatMakesItTooCostly) {
  ScopedScriptedServices services;
  std::vector<std::string> lines = {"FUNCTIONS:"};
  for (int k = 0; k < 60; ++k)
    lines.push_back("FUNC[" + std::to_string(k) + "]=FUNC[" + std::to_string(k + 1) + "](X)+FUNC[" +
                    std::to_string(k + 1) + "](X)");
  auto model = std::make_unique<Model>();
  const ParseResult result = Parse(*model, lines);
  EXPECT_FALSE(result.ok);
  // With FUNC[0] to FUNC[14] in place, FUNC[0] visits 10 * 2^14 - 5 nodes.
  EXPECT_EQ(result.errorLine, 15);
  EXPECT_EQ(result.error, "FUNC[0] calls functions too often: one evaluation would take more than 100000 steps.");
  EXPECT_TRUE(services->boxes.empty());
}

// Kept out of the table of bad lines because that test demands no boxes. A variable that does not
// compile gives both the parser's error and one alert.
TEST(ModelText, ABadVariableShowsTheEditorsAlertAsWell) {
  ScopedScriptedServices services;
  auto model = std::make_unique<Model>();
  const ParseResult result = Parse(*model, {"VARIABLES:", "w[0]=(1"});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.errorLine, 1);
  EXPECT_EQ(result.error, "Error adding variable to model");
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "Error parsing the function string. (Model::Changecurrent)");
}

TEST(ModelText, AFailedParseLeavesTheModelAlone) {
  auto model = MakeTextModel();
  // Parameter 40 is not part of the text, so comparing texts alone would miss a change to it.
  model->A[40] = 4.0;
  const std::vector<std::string> before = TextOf(*model);
  std::vector<std::string> edited = before;
  // Index 8 is the line of state 1, and the text given here lacks the closing bracket of its
  // current.
  edited[8] = "#1;O; i=A[2]*(V-A[3]; sigma =0; initprob =1";
  // A valid change placed after the bad line. Finding the old text again shows that nothing from
  // the edited lines reached the model.
  edited.back() = "a[35]=7";
  const ParseResult result = Parse(*model, edited);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.errorLine, 8);
  EXPECT_EQ(result.error, "Could not add state to model");
  EXPECT_EQ(TextOf(*model), before);
  EXPECT_EQ(model->A[40], 4.0);
  EXPECT_TRUE(model->IsReady());
}

// The text holds only parameters 0 to 35 and says nothing of fit flags, scaling or reservoirs.
// Those must come through a successful parse with their old values.
TEST(ModelText, AParseKeepsWhatTheTextDoesNotCarry) {
  auto model = MakeTextModel();
  model->A[36] = 36.5;
  model->A[499] = 9.0;
  model->dofit[2] = 1;
  model->ScaleVRates = 2.0;
  model->ReservoirOption = 1;
  Reservoir& r = model->Reservoirs[1];
  r.Use = 1;
  // Both this index and the flux below point at parameters past 35, so the reservoir depends on
  // values that the text cannot supply.
  r.InsideIndex = 40;
  r.InitialOutside = 3.0;
  r.FluxString = "A[41]";
  std::vector<std::string> text = TextOf(*model);
  // One changed line proves that the parse really took effect, which the values kept below could
  // not show by themselves.
  text.back() = "a[35]=7";
  const ParseResult result = Parse(*model, text);
  ASSERT_TRUE(result.ok) << result.errorLine << ": " << result.error;
  EXPECT_EQ(model->A[35], 7.0);
  EXPECT_EQ(model->A[36], 36.5);
  EXPECT_EQ(model->A[499], 9.0);
  EXPECT_EQ(model->dofit[2], 1);
  EXPECT_EQ(model->ScaleVRates, 2.0);
  EXPECT_EQ(model->ReservoirOption, 1);
  EXPECT_EQ(model->Reservoirs[1].Use, 1);
  EXPECT_EQ(model->Reservoirs[1].InsideIndex, 40);
  EXPECT_EQ(model->Reservoirs[1].InitialOutside, 3.0);
  EXPECT_EQ(model->Reservoirs[1].FluxString, "A[41]");
  EXPECT_EQ(model->NS, 3);
}

}  // namespace
