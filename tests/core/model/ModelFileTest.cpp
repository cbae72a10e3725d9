#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/expr/CompileText.h"
#include "core/model/Model.h"
#include "core/model/RecordFile.h"
#include "platform/CFile.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/ModelBuilders.h"
#include "tests/core/model/ModelFileBytes.h"
#include "tests/core/util/TempFile.h"

namespace {

std::unique_ptr<Model> MakeSmallModel() {
  auto m = std::make_unique<Model>();
  m->ScaleVRates = 2.0;
  m->ScaleVCurrent = 0.5;
  m->ScaleCurrent = 4.0;
  m->A[0] = 100.0;
  m->A[1] = 50.0;
  m->A[2] = 1.5;
  m->A[3] = -80.0;
  m->A[4] = 3.0;
  m->A[5] = 0.2;
  m->A[499] = 7.25;
  m->dofit[1] = 1;
  m->UseAltParam[2] = 1;
  m->UseAltParam[70] = 1;

  State closed;
  closed.Label = "C";
  closed.Current = "0";
  closed.Sigma = 0.125;
  closed.SigmaString = "0.1";
  closed.X = 0.25;
  closed.Y = 0.5;
  State open;
  open.Label = "O";
  open.Current = "A[2]*(V-A[3])";
  open.InitProbString = "0";
  open.X = 0.75;
  open.Y = 0.25;
  EXPECT_EQ(m->AddState(closed), 0);
  EXPECT_EQ(m->AddState(open), 1);
  EXPECT_TRUE(m->AddVariable("A[4]+1"));
  EXPECT_TRUE(m->AddFunction("2*X"));
  EXPECT_TRUE(m->SetRate(0, 1, "A[0]*exp(V/25)", 0, 1));
  EXPECT_TRUE(m->SetRate(1, 0, "A[1]", 0, 0));
  EXPECT_TRUE(m->Changecurrent("A[5]*P[1]"));
  m->UseCurrentFunction = 1;
  m->UseChannelCurrent = 0;
  m->InternalVolume = 2e-6;
  m->ExternalVolume = 3.0;
  Reservoir& r = m->Reservoirs[1];
  r.Use = 1;
  r.ShowInside = 1;
  r.ShowFlux = 1;
  r.InsideIndex = 10;
  r.OutsideIndex = 11;
  r.InitialInside = 0.5;
  r.InitialOutside = 2.0;
  r.FluxString = "A[12]*P[1]";
  m->ReservoirOption = 1;
  m->StateAuxValue[0] = 0.75;
  m->StateAuxFlag[0] = 1;
  m->StateAuxValue[1] = 0.25;
  return m;
}

// The file of the small model, written down from the layout of version 14.
FileBytes SmallModelBytes() {
  FileBytes f;
  f.Int(314).Mark("ns").Int(2).Double(2.0).Double(0.5).Double(4.0);
  for (int i = 0; i < 500; ++i) {
    double a = 0.0;
    if (i == 0) a = 100.0;
    if (i == 1) a = 50.0;
    if (i == 2) a = 1.5;
    if (i == 3) a = -80.0;
    if (i == 4) a = 3.0;
    if (i == 5) a = 0.2;
    if (i == 499) a = 7.25;
    f.Double(a).Int(i == 1 ? 1 : 0).Int(i == 2 || i == 70 ? 1 : 0);
  }
  f.Mark("states").Text("C").Mark("current0").Text("0").Double(0.125).Int(0).Int(0).Double(0.25).Double(0.5);
  f.Text("0.1").Int(0).Text("1");
  f.Text("O").Text("A[2]*(V-A[3])").Double(0.0).Int(1).Int(0).Double(0.75).Double(0.25);
  f.Text("0").Int(0).Text("0");
  f.Mark("diagonal").Int(0);
  f.Int(1).Text("A[0]*exp(V/25)").Int(0).Int(1);
  f.Int(1).Text("A[1]").Int(0).Int(0);
  f.Int(0);
  f.Mark("variables").Int(1).Mark("variable0").Text("A[4]+1");
  f.Mark("functions").Int(1).Mark("function0").Text("2*X");
  f.Text("A[5]*P[1]").Int(1).Int(0).Int(0);
  f.Double(2e-6).Double(3.0);
  for (int r = 0; r < 32; ++r) {
    f.Mark("reservoir" + std::to_string(r));
    if (r == 1) {
      f.Int(1).Int(1).Int(0).Int(1).Mark("inside1").Int(10).Mark("outside1").Int(11).Double(0.5).Double(2.0);
      f.Text("A[12]*P[1]");
    } else {
      f.Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Double(0.0).Double(0.0).Text("0");
    }
  }
  f.Int(1);
  f.Mark("aux").Double(0.75).Int(1).Double(0.25).Int(0);
  for (int i = 2; i < 100; ++i) f.Double(0.01).Int(0);
  return f;
}

bool ReadModel(Model& model, const std::string& path) {
  CFile file;
  EXPECT_TRUE(file.Open(path, CFile::modeRead));
  return model.ReadFromFile(&file);
}

std::string WrittenBytes(const Model& model) {
  TempFile out;
  CFile file;
  EXPECT_TRUE(file.Open(out.Path(), CFile::modeCreate));
  EXPECT_TRUE(model.WriteOnFile(&file));
  file.Close();
  return out.Read();
}

std::vector<std::string> BoxTexts(ScriptedServices& services) {
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : services.boxes) texts.push_back(box.text);
  return texts;
}

TEST(ModelFile, WritesTheLayoutByteForByte) {
  ScopedScriptedServices services;
  auto model = MakeSmallModel();
  const FileBytes expected = SmallModelBytes();
  ASSERT_EQ(expected.at.at("states"), 8032u);
  ASSERT_EQ(expected.bytes.size() - expected.at.at("aux"), 1200u);

  const std::string written = WrittenBytes(*model);
  ASSERT_EQ(written.size(), expected.bytes.size());
  for (std::size_t k = 0; k < written.size(); ++k) ASSERT_EQ(written[k], expected.bytes[k]) << "offset " << k;
  EXPECT_TRUE(services->boxes.empty());
}

TEST(ModelFile, ReadsBackWhatItWrote) {
  ScopedScriptedServices services;
  TempFile file(SmallModelBytes().bytes);
  auto model = std::make_unique<Model>();
  ASSERT_TRUE(ReadModel(*model, file.Path()));
  EXPECT_TRUE(services->boxes.empty());

  EXPECT_EQ(model->NS, 2);
  EXPECT_EQ(model->ScaleVRates, 2.0);
  EXPECT_EQ(model->ScaleVCurrent, 0.5);
  EXPECT_EQ(model->ScaleCurrent, 4.0);
  EXPECT_EQ(model->A[3], -80.0);
  EXPECT_EQ(model->A[499], 7.25);
  EXPECT_EQ(model->dofit[1], 1);
  EXPECT_EQ(model->UseAltParam[70], 1);
  const State& open = model->States[1];
  EXPECT_EQ(open.Label, "O");
  EXPECT_EQ(open.Current, "A[2]*(V-A[3])");
  EXPECT_EQ(open.InitProbString, "0");
  EXPECT_EQ(open.Number, 1);
  EXPECT_EQ(open.X, 0.75);
  EXPECT_EQ(open.Y, 0.25);
  EXPECT_TRUE(open.CurrentTree && open.SigmaTree && open.InitProbTree);
  EXPECT_EQ(model->States[0].Sigma, 0.125);
  EXPECT_EQ(model->States[0].SigmaString, "0.1");
  ASSERT_TRUE(model->Rates[0][1] && model->Rates[1][0]);
  EXPECT_EQ(model->Rates[0][1]->Expression, "A[0]*exp(V/25)");
  EXPECT_EQ(model->Rates[1][0]->Active, 0);
  EXPECT_TRUE(model->Rates[1][0]->Tree);
  EXPECT_EQ(model->Variables[0].Text, "A[4]+1");
  EXPECT_EQ(model->Functions[0].Text, "2*X");
  EXPECT_EQ(model->NV, 1);
  EXPECT_EQ(model->NFUNC, 1);
  EXPECT_EQ(model->CurrentFunctionString, "A[5]*P[1]");
  EXPECT_TRUE(model->CurrentFunctionTree);
  EXPECT_EQ(model->UseCurrentFunction, 1);
  EXPECT_EQ(model->UseChannelCurrent, 0);
  EXPECT_EQ(model->InternalVolume, 2e-6);
  EXPECT_EQ(model->ExternalVolume, 3.0);
  EXPECT_EQ(model->Reservoirs[1].OutsideIndex, 11);
  EXPECT_EQ(model->Reservoirs[1].InitialOutside, 2.0);
  EXPECT_EQ(model->Reservoirs[1].FluxString, "A[12]*P[1]");
  EXPECT_FALSE(model->Reservoirs[1].FluxTree);
  EXPECT_EQ(model->ReservoirOption, 1);
  EXPECT_EQ(model->StateAuxValue[0], 0.75);
  EXPECT_EQ(model->StateAuxFlag[0], 1);
  EXPECT_EQ(model->StateAuxValue[99], 0.01);
  EXPECT_TRUE(model->IsReady());

  EXPECT_EQ(WrittenBytes(*model), SmallModelBytes().bytes);
}

TEST(ModelFile, EmptyCurrentFunctionLoadsAsAutomatic) {
  ScopedScriptedServices services;
  auto model = MakeSmallModel();
  model->ClearCurrentFunction();
  model->AutomaticCurrentFunction = 0;
  TempFile file(WrittenBytes(*model));
  auto loaded = std::make_unique<Model>();
  ASSERT_TRUE(ReadModel(*loaded, file.Path()));
  EXPECT_EQ(loaded->AutomaticCurrentFunction, 1);
}

TEST(ModelFile, AFunctionFanOutOpensAtOnceWithItsMessage) {
  ScopedScriptedServices services;
  // FUNC[k] = FUNC[k+1](X) + FUNC[k+1](X), 60 levels: 2^60 calls per
  // evaluation, with the automatic current function evaluating every rate.
  auto model = MakeChain(2);
  ASSERT_TRUE(model->SetRate(0, 1, "FUNC[0](V)+1", 0, 1));
  ASSERT_TRUE(model->Changecurrent("AUTO"));
  model->SetUseCurrentFunction(1);
  for (int k = 0; k < 59; ++k)
    ASSERT_TRUE(model->Functions[k].SetText("FUNC[" + std::to_string(k + 1) + "](X)+FUNC[" +
                                            std::to_string(k + 1) + "](X)"));
  ASSERT_TRUE(model->Functions[59].SetText("X"));
  model->NFUNC = 60;
  TempFile file(WrittenBytes(*model));

  auto loaded = std::make_unique<Model>();
  ASSERT_TRUE(ReadModel(*loaded, file.Path()));
  // 6 * 2^15 - 5 nodes for FUNC[44], half of that for FUNC[45]; without
  // FUNC[44] the calls and their arguments still double per level.
  EXPECT_EQ(BoxTexts(*services),
            (std::vector<std::string>{"FUNC[44], FUNC[29] and FUNC[14] call functions too often: one evaluation would "
                                      "take more than 100000 steps; they are kept as text only.",
                                      "Function uses bad variable"}));
  EXPECT_EQ(loaded->GetNFunctions(), 60);
  EXPECT_EQ(loaded->Functions[44].Tree, nullptr);
  EXPECT_EQ(loaded->Functions[44].Text, "FUNC[45](X)+FUNC[45](X)");
  EXPECT_NE(loaded->Functions[43].Tree, nullptr);
  EXPECT_EQ(loaded->AutomaticCurrentFunction, 1);
  // Not ready until the functions are mended: nothing evaluates them.
  EXPECT_FALSE(loaded->IsReady());
}

TEST(ModelFile, ReportsAFailedWrite) {
  TempFile existing("x");
  CFile file;
  ASSERT_TRUE(file.Open(existing.Path(), CFile::modeRead));
  auto model = MakeSmallModel();
  EXPECT_FALSE(model->WriteOnFile(&file));
}

// A file of an older version with three states in a chain, holding just the
// fields that version has. Parameter i holds i + 1.
std::string OlderFile(int firstWord, int version) {
  FileBytes f;
  f.Int(firstWord);
  if (version >= 4) f.Int(3);
  if (version >= 2) f.Double(2.0).Double(3.0).Double(4.0);
  for (int i = 0; i < (version == 1 ? 200 : 500); ++i) f.Double(i + 1.0).Int(0).Int(0);
  for (int k = 0; k < 3; ++k) {
    f.Text("S" + std::to_string(k));
    if (version == 1) {
      f.Double(2.5);
    } else {
      f.Text("2.5");
    }
    if (version >= 5) f.Double(0.125);
    f.Int(k).Int(0).Double(0.25 * (k + 1)).Double(0.5);
    if (version >= 9) f.Text("0.2").Int(0);
    if (version >= 14) f.Text("0.5");
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const bool linked = j == i + 1 || i == j + 1;
      f.Int(linked ? 1 : 0);
      if (!linked) continue;
      f.Text("A[0]").Int(0);
      if (version >= 6) f.Int(0);
    }
  }
  if (version >= 3) f.Int(1).Text("A[1]");
  if (version >= 7) f.Int(1).Text("2*X");
  if (version >= 8) f.Text("A[2]*P[0]").Int(1);
  if (version >= 10) f.Int(0);
  if (version >= 11) f.Int(0);
  if (version >= 12) {
    f.Double(5e-6).Double(6.0);
    for (int r = 0; r < 32; ++r) f.Int(0).Int(0).Int(0).Int(0).Int(3).Int(4).Double(0.0).Double(0.0).Text("0");
    f.Int(0);
  }
  if (version >= 13)
    for (int i = 0; i < 100; ++i) f.Double(0.5).Int(0);
  return f.bytes;
}

TEST(ModelFile, ReadsOlderVersionsWithTheirDefaults) {
  struct Case {
    int firstWord;
    int version;
    double scale;
    int variables;
    int functions;
    double sigma;
    const char* sigmaText;
    int active;
    int channelCurrent;
    const char* currentFunction;
  };
  const Case cases[] = {
      {3, 1, 1.0, 0, 0, 0.0, "0", 1, 1, ""},
      {-3, 2, 2.0, 0, 0, 0.0, "0", 1, 1, ""},
      {20003, 3, 2.0, 1, 0, 0.0, "0", 1, 1, ""},
      {305, 5, 2.0, 1, 0, 0.125, "0.125", 1, 1, ""},
      {308, 8, 2.0, 1, 1, 0.125, "0.125", 0, 1, "A[2]*P[0]"},
      {313, 13, 2.0, 1, 1, 0.125, "0.2", 0, 0, "A[2]*P[0]"},
      {330, 14, 2.0, 1, 1, 0.125, "0.2", 0, 0, "A[2]*P[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstWord);
    ScopedScriptedServices services;
    TempFile file(OlderFile(c.firstWord, c.version));
    auto model = std::make_unique<Model>();
    ASSERT_TRUE(ReadModel(*model, file.Path()));
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(model->NS, 3);
    EXPECT_EQ(model->ScaleVRates, c.scale);
    EXPECT_EQ(model->ScaleCurrent, c.version == 1 ? 1.0 : 4.0);
    EXPECT_EQ(model->A[199], 200.0);
    EXPECT_EQ(model->A[200], c.version == 1 ? 0.0 : 201.0);
    EXPECT_EQ(model->NV, c.variables);
    EXPECT_EQ(model->NFUNC, c.functions);
    const State& s = model->States[2];
    EXPECT_EQ(s.Label, "S2");
    EXPECT_EQ(s.Current, "2.5");
    EXPECT_EQ(s.Sigma, c.sigma);
    EXPECT_EQ(s.SigmaString, c.sigmaText);
    EXPECT_EQ(s.InitProbString, c.version >= 14 ? "0.5" : "1");
    EXPECT_EQ(s.X, 0.75);
    ASSERT_TRUE(model->Rates[1][2]);
    EXPECT_FALSE(model->Rates[0][2]);
    EXPECT_EQ(model->Rates[1][2]->Active, c.active);
    EXPECT_EQ(model->UseChannelCurrent, c.channelCurrent);
    EXPECT_EQ(model->CurrentFunctionString, c.currentFunction);
    EXPECT_EQ(model->UseCurrentFunction, c.version >= 8 ? 1 : 0);
    EXPECT_EQ(model->AutomaticCurrentFunction, c.version >= 8 ? 0 : 1);
    EXPECT_EQ(model->InternalVolume, c.version >= 12 ? 5e-6 : 1e-6);
    EXPECT_EQ(model->Reservoirs[31].OutsideIndex, c.version >= 12 ? 4 : 0);
    EXPECT_EQ(model->StateAuxValue[7], c.version >= 13 ? 0.5 : 0.01);
  }
}

// Read into a model that has them, the fields an older version lacks keep
// their values.
TEST(ModelFile, AnOlderFileKeepsWhatItsVersionLacks) {
  struct Case {
    int firstWord;
    int version;
  };
  for (const Case& c : {Case{3, 1}, Case{-3, 2}}) {
    SCOPED_TRACE(c.version);
    ScopedScriptedServices services;
    TempFile file(OlderFile(c.firstWord, c.version));
    auto model = MakeSmallModel();
    ASSERT_TRUE(ReadModel(*model, file.Path()));
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(model->NS, 3);
    EXPECT_EQ(model->ScaleVRates, 2.0);
    EXPECT_EQ(model->ScaleVCurrent, c.version == 1 ? 0.5 : 3.0);
    EXPECT_EQ(model->A[199], 200.0);
    EXPECT_EQ(model->A[499], c.version == 1 ? 7.25 : 500.0);
    EXPECT_EQ(model->States[0].Sigma, c.version == 1 ? 0.0 : 0.125);
    EXPECT_EQ(model->States[0].SigmaString, c.version == 1 ? "0" : "0.125");
    EXPECT_EQ(model->NV, 0);
    ASSERT_EQ(model->NFUNC, 1);
    EXPECT_EQ(model->Functions[0].Text, "2*X");
    EXPECT_TRUE(model->Functions[0].Tree);
    EXPECT_EQ(model->CurrentFunctionString, "A[5]*P[1]");
    EXPECT_EQ(model->UseChannelCurrent, 0);
    EXPECT_EQ(model->InternalVolume, 2e-6);
    EXPECT_EQ(model->Reservoirs[1].FluxString, "A[12]*P[1]");
    EXPECT_EQ(model->StateAuxValue[0], 0.75);
    EXPECT_TRUE(model->IsReady());
  }
}

TEST(ModelFile, TooManyStatesLeaveTheModelAsItWas) {
  const int firstWords[] = {150, -101, 20101};
  for (int firstWord : firstWords) {
    SCOPED_TRACE(firstWord);
    ScopedScriptedServices services;
    TempFile file(OlderFile(firstWord, 2));
    auto model = MakeSmallModel();
    EXPECT_FALSE(ReadModel(*model, file.Path()));
    EXPECT_EQ(BoxTexts(*services), std::vector<std::string>{"bad #of states"});
    EXPECT_EQ(model->NS, 2);
    EXPECT_TRUE(model->Rates[0][1]);
    EXPECT_EQ(model->A[0], 100.0);
  }
}

TEST(ModelFile, StoredNumbersBecomeTextsTheCompilerReads) {
  const std::pair<double, const char*> cases[] = {
      {2.5, "2.5"},   {3.0, "3"},          {-0.75, "-0.75"},
      {1e20, "1e20"}, {1.5e-7, "1.5e-07"}, {1234567890123.0, "1.23456789e12"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(StoredNumberText(value), text);
    EXPECT_TRUE(CompileText(text));
  }
}

// Changes one field of the small model's file and reads it into a new model.
TEST(ModelFile, RefusesBadValuesWithAMessage) {
  struct Case {
    const char* field;
    int offsetInField;
    std::int32_t value;
    const char* message;
  };
  const Case cases[] = {
      {"ns", 0, 101, "bad #of states"},
      {"ns", 0, -1, "bad #of states"},
      {"states", 0, 0x7FFFFFFF, "error reading state"},
      {"current0", 4, '?', "error reading state"},
      {"diagonal", 0, 1, "error reading rate"},
      {"variables", 0, 150, "Error: bad # of variables, will ignore them"},
      {"variables", 0, -1, "Error: bad # of variables, will ignore them"},
      {"functions", 0, 101, "Error: bad # of functions, will ignore them"},
      {"inside1", 0, 500, "Error: bad parameter index of a reservoir"},
      {"outside1", 0, -1, "Error: bad parameter index of a reservoir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
    ScopedScriptedServices services;
    FileBytes bytes = SmallModelBytes();
    const std::size_t at = bytes.at.at(c.field) + c.offsetInField;
    if (c.offsetInField == 0) {
      bytes.PutInt(c.field, c.value);
    } else {
      bytes.bytes[at] = static_cast<char>(c.value);
    }
    TempFile file(bytes.bytes);
    auto model = std::make_unique<Model>();
    EXPECT_FALSE(ReadModel(*model, file.Path()));
    EXPECT_EQ(BoxTexts(*services), std::vector<std::string>{c.message});
    EXPECT_EQ(model->Connected, 0);
    for (const Reservoir& r : model->Reservoirs) {
      EXPECT_TRUE(r.InsideIndex >= 0 && r.InsideIndex < MAXPARAMETERS);
      EXPECT_TRUE(r.OutsideIndex >= 0 && r.OutsideIndex < MAXPARAMETERS);
    }
    EXPECT_TRUE(model->NV >= 0 && model->NV <= MAXVARIABLES);
    EXPECT_TRUE(model->NFUNC >= 0 && model->NFUNC <= MAXFUNCTIONS);
    for (int i = 0; i < MAXSTATESMODEL; ++i) EXPECT_FALSE(model->Rates[i][i]);
  }
}

// The entry keeps its text for the user to repair, and the read goes on
// with the entries and fields after it.
TEST(ModelFile, AnEntryThatDoesNotCompileIsNamedAndKeptAsText) {
  struct Case {
    const char* field;
    std::vector<std::string> boxes;
    const char* variable;
    const char* function;
  };
  const Case cases[] = {
      {"variable0",
       {"Error loading a variable: w[0] \"A[4]?1\" does not compile; its text is kept"},
       "A[4]?1",
       "2*X"},
      {"function0",
       {"Error loading a function: FUNC[0] \"2?X\" does not compile; its text is kept",
        "Function uses bad variable"},
       "A[4]+1",
       "2?X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    ScopedScriptedServices services;
    FileBytes bytes = SmallModelBytes();
    // The operator of "A[4]+1" and of "2*X".
    const std::size_t at = bytes.at.at(c.field) + (std::string(c.field) == "variable0" ? 8 : 5);
    bytes.bytes[at] = '?';
    TempFile file(bytes.bytes);
    auto model = std::make_unique<Model>();
    ASSERT_TRUE(ReadModel(*model, file.Path()));
    EXPECT_EQ(BoxTexts(*services), c.boxes);
    ASSERT_EQ(model->NV, 1);
    ASSERT_EQ(model->NFUNC, 1);
    EXPECT_EQ(model->Variables[0].Text, c.variable);
    EXPECT_EQ(model->Functions[0].Text, c.function);
    EXPECT_EQ(model->Variables[0].Tree != nullptr, std::string(c.variable) == "A[4]+1");
    EXPECT_EQ(model->Functions[0].Tree != nullptr, std::string(c.function) == "2*X");
    EXPECT_EQ(model->CurrentFunctionString, "A[5]*P[1]");
    EXPECT_EQ(model->Reservoirs[1].FluxString, "A[12]*P[1]");
    EXPECT_EQ(model->StateAuxValue[0], 0.75);
    EXPECT_EQ(WrittenBytes(*model), bytes.bytes);
  }
}

// Whatever block the file breaks off in, the model read into keeps every
// field it had, as its own written file shows.
TEST(ModelFile, AFailedReadLeavesTheModelAsItWas) {
  auto model = MakeSmallModel();
  model->States[1].Sigma = 0.375;
  model->UpdateAfterChange();
  const std::string before = WrittenBytes(*model);
  FileBytes other = SmallModelBytes();
  other.PutInt("ns", 3);
  const std::size_t ends[] = {0, 2, 6, 100, other.at.at("states") + 3, other.at.at("diagonal") + 2,
                              other.at.at("variable0"), other.at.at("reservoir5"), other.at.at("aux") + 4};
  for (std::size_t end : ends) {
    SCOPED_TRACE(end);
    ScopedScriptedServices services;
    TempFile file(other.bytes.substr(0, end));
    EXPECT_FALSE(ReadModel(*model, file.Path()));
    EXPECT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(WrittenBytes(*model), before);
    EXPECT_EQ(model->States[1].Sigma, 0.375);
    EXPECT_TRUE(model->IsReady());
  }
}

TEST(ModelFile, FailsWithAMessageWhereverTheFileEnds) {
  const FileBytes full = SmallModelBytes();
  TempFile file(full.bytes);
  const std::map<std::size_t, std::string> knownMessages = {
      {0, "error reading param"},
      {4, "error reading scalevrates"},
      {full.at.at("states"), "error reading state"},
      {full.at.at("variables"), "Error: bad # of variables, will ignore them"},
      {full.at.at("aux") + 4, "Error loading the initial probabilities"},
  };
  // One model takes every read, as a model read into again after a failure
  // must fail as cleanly as a new one (and a new model per read is slow).
  auto model = std::make_unique<Model>();
  for (std::size_t length = full.bytes.size(); length-- > 0;) {
    std::filesystem::resize_file(file.Path(), length);
    ScopedScriptedServices services;
    ASSERT_FALSE(ReadModel(*model, file.Path())) << "length " << length;
    ASSERT_EQ(services->boxes.size(), 1u) << "length " << length;
    if (auto known = knownMessages.find(length); known != knownMessages.end()) {
      EXPECT_EQ(services->boxes[0].text, known->second) << "length " << length;
    }
    ASSERT_TRUE(model->NS >= 0 && model->NS <= MAXSTATESMODEL);
  }
}

}  // namespace
