/*
 * Drives the parameter dialogs through their modal loops and checks what reaches the settings
 * record or the document's model. Each script is handed to WhenModal before the edit function is
 * called, because that call blocks until the script has ended the dialog. The script fills in
 * controls and leaves by OK or Cancel; the stored values are compared once the edit function has
 * returned. The scripted host collects the message boxes that a refused OK raises, so it has to
 * exist before the dialog opens.
 */
#include "app/dialogs/SettingsDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/dialogs/ADiag.h"
#include "app/dialogs/DiagInitProb.h"
#include "app/dialogs/DiagParams.h"
#include "app/dialogs/DiagReservoirs.h"
#include "app/dialogs/DiagRsCm.h"
#include "app/dialogs/DiagShowParams.h"
#include "app/dialogs/DiagVaryParams.h"
#include "app/dialogs/DiagramParameterCommands.h"
#include "app/dialogs/DoseResponseDiag.h"
#include "platform/ExchangeText.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/app/dialogs/FakeDocument.h"
#include "tests/app/dialogs/ModalScript.h"

namespace {
// What a dialog edits: the settings record and a document's model.
struct Target {
  Params settings;
  FakeDocument doc;
  // Builds a new command object on each call. The cases read their results from doc and settings
  // afterwards, so an edit counts only if it has reached these two members.
  DiagramParameterCommands Commands() { return DiagramParameterCommands(nullptr, doc, settings); }
};

// One text typed into one field. A case with a message expects OK to be refused and the old value
// kept; a case without one expects OK to close the dialog and stored to be the result, which may
// differ from the number typed when the dialog clamps it.
struct Case {
  const char* what;
  std::function<void(Target&)> open;
  int field;
  const char* text;
  // Empty when the text is accepted.
  std::string message;
  std::function<double(Target&)> value;
  // The value stored when the text is accepted.
  double stored = 0.0;
};

// These wrappers give the editors one signature for the table. The first two reach the settings
// record directly, the other three go through the commands because they edit the document's model.
// Results of the edit calls are dropped here; the table judges by how the dialog closed.
void OpenSettings(Target& t) { EditSettings(nullptr, t.settings); }
void OpenDoseResponse(Target& t) { EditDoseResponseParams(nullptr, t.settings); }
void OpenInitialProbs(Target& t) { t.Commands().EditInitialProbs(); }
void OpenReservoirs(Target& t) { t.Commands().EditReservoirs(); }
void OpenParameterArray(Target& t) { t.Commands().EditParameterArray(); }

// The readers return double whatever the member's type, so integer and floating members fit the
// same table column.
double MaxFilterCoeffs(Target& t) { return t.settings.MaxFilterCoeffs; }
double FirstPCode(Target& t) { return t.settings.PCode[0]; }
double DoseConcParam(Target& t) { return t.settings.DoseConcParam; }
double Nc(Target& t) { return t.settings.nc; }
double FirstInitialProb(Target& t) { return t.doc.DocModel().StateAuxValue[0]; }
double InsideIndex(Target& t) { return t.doc.DocModel().Reservoirs[0].InsideIndex; }
double OutsideIndex(Target& t) { return t.doc.DocModel().Reservoirs[1].OutsideIndex; }
double FirstParameter(Target& t) { return t.doc.DocModel().A[0]; }
double NPulses(Target& t) { return t.settings.NPulses; }

const char* kIntegerBetween1And1000 = "Please enter an integer between 1 and 1000.";
const char* kIntegerBetween0And499 = "Please enter an integer between 0 and 499.";
const char* kNumberBetween0And1 = "Please enter a number between 0 and 1.";

TEST(SettingsDialogs, RefuseOrClampTheirFieldsAsTheFrameworkDoes) {
  // Ranges are tried at both edges: 0 and 1001 are refused for the filter coefficients while 1 and
  // 1000 are stored. The dose response fields are clamped without a message instead, so 70 is
  // stored as 63, -3 as 0, and an nc of 0 as 1. An index into the parameter array may be 499 but
  // not 500.
  const Case cases[] = {
      {"filter coefficients 0", OpenSettings, DiagParams::MaxFilterCoeffsField, "0", kIntegerBetween1And1000,
       MaxFilterCoeffs},
      {"filter coefficients 1001", OpenSettings, DiagParams::MaxFilterCoeffsField, "1001", kIntegerBetween1And1000,
       MaxFilterCoeffs},
      {"filter coefficients 1", OpenSettings, DiagParams::MaxFilterCoeffsField, "1", "", MaxFilterCoeffs, 1},
      {"filter coefficients 1000", OpenSettings, DiagParams::MaxFilterCoeffsField, "1000", "", MaxFilterCoeffs,
       1000},
      {"PCode -1", OpenSettings, DiagParams::PCodeField(0), "-1", "Please enter a positive integer.", FirstPCode},
      {"NPulses 1.5", OpenSettings, DiagParams::NPulsesField, "1.5", "Please enter an integer.", NPulses},
      {"concentration parameter 70", OpenDoseResponse, DoseResponseDiag::DoseConcParamField, "70", "",
       DoseConcParam, 63},
      {"concentration parameter -3", OpenDoseResponse, DoseResponseDiag::DoseConcParamField, "-3", "",
       DoseConcParam, 0},
      {"nc 0", OpenDoseResponse, DoseResponseDiag::NcField, "0", "", Nc, 1},
      {"initial probability 1.5", OpenInitialProbs, DiagInitProb::ValueField(0), "1.5", kNumberBetween0And1,
       FirstInitialProb},
      {"initial probability 0", OpenInitialProbs, DiagInitProb::ValueField(0), "0", "", FirstInitialProb, 0},
      {"initial probability 1", OpenInitialProbs, DiagInitProb::ValueField(0), "1", "", FirstInitialProb, 1},
      {"reservoir index 500", OpenReservoirs, DiagReservoirs::InsideIndexField(0), "500", kIntegerBetween0And499,
       InsideIndex},
      {"reservoir index -1", OpenReservoirs, DiagReservoirs::OutsideIndexField(1), "-1", kIntegerBetween0And499,
       OutsideIndex},
      {"reservoir index 499", OpenReservoirs, DiagReservoirs::InsideIndexField(0), "499", "", InsideIndex, 499},
      {"parameter x", OpenParameterArray, ADiag::ValueField(0), "x", "Please enter a number.", FirstParameter},
  };
  for (const Case& c : cases) {
    // A new host for each case starts with no boxes, so the count of one below belongs to this
    // case alone.
    ScopedScriptedServices host;
    auto target = std::make_unique<Target>();
    // A second target that no dialog touches supplies the default values, so the refused cases
    // need not spell them out in the table.
    const auto untouched = std::make_unique<Target>();
    bool closedByOk = false;
    // The script runs inside c.open below, while closedByOk and c are still alive, which is why
    // capturing them by reference is sound.
    WhenModal([&](CDialog& dialog) {
      SetText(dialog, c.field, c.text);
      closedByOk = OkOrCancel(dialog);
    });
    c.open(*target);

    // An empty message marks an accepted text. Such a case must also stay free of boxes, so
    // clamping has to happen silently.
    if (c.message.empty()) {
      EXPECT_TRUE(closedByOk) << c.what;
      EXPECT_TRUE(host->boxes.empty()) << c.what;
      EXPECT_EQ(c.value(*target), c.stored) << c.what;
    } else {
      // False means that OK left the dialog open and the script had to cancel it, as OkOrCancel
      // reports.
      EXPECT_FALSE(closedByOk) << c.what;
      ASSERT_EQ(host->boxes.size(), 1u) << c.what;
      EXPECT_EQ(host->boxes[0].text, c.message) << c.what;
      EXPECT_EQ(c.value(*target), c.value(*untouched)) << c.what;
      // This has weight for the cases that go through Commands(); the settings editors are not
      // given the document at all.
      EXPECT_FALSE(target->doc.Modified) << c.what;
    }
  }
}

TEST(SettingsDialogs, CancelAfterARefusedOkKeepsEveryField) {
  ScopedScriptedServices host;
  auto settings = std::make_unique<Params>();
  WhenModal([](CDialog& dialog) {
    // NPulses is taken before the refused coefficient count.
    SetText(dialog, DiagParams::NPulsesField, "7");
    // A count of 0 lies outside 1 to 1000, so OK fails here after the 7 has already been taken
    // over from its control.
    SetText(dialog, DiagParams::MaxFilterCoeffsField, "0");
    EXPECT_FALSE(OkOrCancel(dialog));
  });
  EXPECT_FALSE(EditSettings(nullptr, *settings));
  // 1 and 3 are the defaults. Finding 7 here would mean that the dialog writes to the caller's
  // record before the whole exchange has succeeded.
  EXPECT_EQ(settings->NPulses, 1);
  EXPECT_EQ(settings->MaxFilterCoeffs, 3);
}

// A field of "Settings" and the member it edits.
struct Binding {
  int id;
  std::function<double(const Params&)> member;
};

TEST(SettingsDialogs, EveryFieldOfSettingsEditsItsOwnMember) {
  // A new numeric field of the dialog needs a row here, since a field that is missing from the
  // table is not checked. Integer members are widened to double by the return type.
  const Binding fields[] = {
      {DiagParams::NPulsesField, [](const Params& p) { return p.NPulses; }},
      {DiagParams::PCodeField(0), [](const Params& p) { return p.PCode[0]; }},
      {DiagParams::PCodeField(1), [](const Params& p) { return p.PCode[1]; }},
      {DiagParams::PCodeField(2), [](const Params& p) { return p.PCode[2]; }},
      {DiagParams::PCodeField(3), [](const Params& p) { return p.PCode[3]; }},
      {DiagParams::VHoldField, [](const Params& p) { return p.VHold; }},
      {DiagParams::T0Field, [](const Params& p) { return p.t0; }},
      {DiagParams::DtField, [](const Params& p) { return p.dt; }},
      {DiagParams::DisplayGainField, [](const Params& p) { return p.DisplayGain; }},
      {DiagParams::VLeftField, [](const Params& p) { return p.VLeft; }},
      {DiagParams::VrightField, [](const Params& p) { return p.Vright; }},
      {DiagParams::DVField, [](const Params& p) { return p.dV; }},
      {DiagParams::ScalepField, [](const Params& p) { return p.Scalep; }},
      {DiagParams::NChannelsField, [](const Params& p) { return p.NChannels; }},
      {DiagParams::V1Field, [](const Params& p) { return p.V1; }},
      {DiagParams::DV1Field, [](const Params& p) { return p.DV1; }},
      {DiagParams::V2Field, [](const Params& p) { return p.V2; }},
      {DiagParams::DV2Field, [](const Params& p) { return p.DV2; }},
      {DiagParams::T1Field, [](const Params& p) { return p.t1; }},
      {DiagParams::Dt1Field, [](const Params& p) { return p.dt1; }},
      {DiagParams::T2Field, [](const Params& p) { return p.t2; }},
      {DiagParams::Dt2Field, [](const Params& p) { return p.dt2; }},
      {DiagParams::WeightTauField, [](const Params& p) { return p.WeightTau; }},
      {DiagParams::TauToFitField, [](const Params& p) { return p.TauToFit; }},
      {DiagParams::FilterFreqField, [](const Params& p) { return p.FilterFreq; }},
      {DiagParams::MaxFilterCoeffsField, [](const Params& p) { return p.MaxFilterCoeffs; }},
      {DiagParams::F1Field, [](const Params& p) { return p.f1; }},
      {DiagParams::F2Field, [](const Params& p) { return p.f2; }},
      {DiagParams::NFreqField, [](const Params& p) { return p.NFreq; }},
      {DiagParams::YminField, [](const Params& p) { return p.Ymin; }},
      {DiagParams::YmaxField, [](const Params& p) { return p.Ymax; }},
      {DiagParams::NLog10UnitsField, [](const Params& p) { return p.NLog10Units; }},
      {DiagParams::TSwitchToAltField, [](const Params& p) { return p.TSwitchToAlt; }},
      {DiagParams::TSwitchBackField, [](const Params& p) { return p.TSwitchBack; }},
  };
  const Binding boxes[] = {
      {DiagParams::AskFileForSimulationBox, [](const Params& p) { return p.AskFileForSimulation; }},
      {DiagParams::UseAltArrayBox, [](const Params& p) { return p.UseAltArray; }},
      {DiagParams::UseSparseForLoopsBox, [](const Params& p) { return p.UseSparseForLoops; }},
      {DiagParams::AskAddSimulationAsTraceBox, [](const Params& p) { return p.AskAddSimulationAsTrace; }},
      {DiagParams::UseFixedScaleBox, [](const Params& p) { return p.UseFixedScale; }},
      {DiagParams::UseVHoldBox, [](const Params& p) { return p.UseVHold; }},
      {DiagParams::SwitchParamsBox, [](const Params& p) { return p.SwitchParams; }},
      {DiagParams::WaitAfterEachTraceBox, [](const Params& p) { return p.WaitAfterEachTrace; }},
  };
  ScopedScriptedServices host;
  auto settings = std::make_unique<Params>();
  // A flag of 5 is nonzero but not 1: the box must show it as checked, and clearing the box must
  // store 0.
  settings->WaitAfterEachTrace = 5;
  // Each field shows its member, and each gets a value of its own.
  WhenModal([&](CDialog& dialog) {
    for (const Binding& field : fields) {
      // The expected text comes from DoubleFieldText for integer members too, so both kinds of
      // field must show numbers in the same form.
      EXPECT_EQ(Text(dialog, field.id), DoubleFieldText(field.member(*settings))) << field.id;
      // Control ids differ, so each field gets a different whole number, which integer and
      // floating fields both accept; two fields bound to the same member would show up below. The
      // numbers must suit the dialog's own rules: the filter coefficient count has to fall between
      // 1 and 1000, and since OK sorts the switch times, TSwitchBackField must have the larger id.
      SetText(dialog, field.id, std::to_string(field.id - 999));
    }
    for (const Binding& box : boxes) {
      EXPECT_EQ(IsChecked(dialog, box.id), box.member(*settings) != 0) << box.id;
      // Every box is flipped from its starting state, so a box bound to the wrong member leaves
      // its own member unchanged and fails below.
      SetChecked(dialog, box.id, box.member(*settings) == 0);
    }
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  // A successful OK overwrites settings, so the flags the boxes started from are copied before the
  // dialog runs.
  const auto before = std::make_unique<Params>(*settings);
  ASSERT_TRUE(EditSettings(nullptr, *settings));
  for (const Binding& field : fields) EXPECT_EQ(field.member(*settings), field.id - 999) << field.id;
  // The expected value is the flipped flag as exactly 1 or 0: a flag that was 0 becomes 1, and the
  // 5 becomes 0.
  for (const Binding& box : boxes) EXPECT_EQ(box.member(*settings), box.member(*before) == 0 ? 1 : 0) << box.id;
}

TEST(SettingsDialogs, SettingsSelectsTheReferenceStatesAndOrdersTheSwitchTimes) {
  struct Reference {
    int allStates;
    int checked;
    // The radio button chosen before OK, 0 for none.
    int choose;
    int stored;
  };
  // Just the value 1 selects all states. The 2 in the first row shows as effective states and is
  // stored as 0 even though no button is clicked, so OK normalises the value. The last two rows
  // switch from each button to the other.
  for (Reference r : {Reference{2, DiagParams::EffectiveStatesRadio, 0, 0},
                      Reference{1, DiagParams::AllStatesRadio, 0, 1},
                      Reference{1, DiagParams::AllStatesRadio, DiagParams::EffectiveStatesRadio, 0},
                      Reference{0, DiagParams::EffectiveStatesRadio, DiagParams::AllStatesRadio, 1}}) {
    ScopedScriptedServices host;
    auto settings = std::make_unique<Params>();
    settings->AllStates = r.allStates;
    // The times start in the wrong order, 20 before 10, and the script leaves them alone; OK by
    // itself must exchange them to 10 and 20.
    settings->TSwitchToAlt = 20.0;
    settings->TSwitchBack = 10.0;
    WhenModal([&](CDialog& dialog) {
      EXPECT_TRUE(IsChecked(dialog, r.checked)) << r.allStates;
      const int other = r.checked == DiagParams::AllStatesRadio ? DiagParams::EffectiveStatesRadio
                                                                : DiagParams::AllStatesRadio;
      // Exactly one button of the pair may be set when the dialog opens.
      EXPECT_FALSE(IsChecked(dialog, other)) << r.allStates;
      if (r.choose != 0) Click(dialog, r.choose);
      EXPECT_TRUE(OkOrCancel(dialog));
    });
    ASSERT_TRUE(EditSettings(nullptr, *settings));
    EXPECT_EQ(settings->AllStates, r.stored) << r.allStates;
    EXPECT_EQ(settings->TSwitchToAlt, 10.0);
    EXPECT_EQ(settings->TSwitchBack, 20.0);
  }
}

TEST(SettingsDialogs, CancelLeavesTheSettingsAsTheyWere) {
  ScopedScriptedServices host;
  auto settings = std::make_unique<Params>();
  settings->TSwitchToAlt = 20.0;
  WhenModal([](CDialog& dialog) {
    SetText(dialog, DiagParams::VHoldField, "-40");
    // Both buttons are set explicitly, so the script does not depend on one clearing the other.
    SetChecked(dialog, DiagParams::EffectiveStatesRadio, false);
    SetChecked(dialog, DiagParams::AllStatesRadio, true);
    Click(dialog, IDCANCEL);
  });
  EXPECT_FALSE(EditSettings(nullptr, *settings));
  // -80 and 0 are the defaults; neither the typed -40 nor the chosen radio button may come
  // through.
  EXPECT_EQ(settings->VHold, -80.0);
  EXPECT_EQ(settings->AllStates, 0);
  EXPECT_EQ(settings->TSwitchToAlt, 20.0);
}

TEST(SettingsDialogs, ShowRatesSetsItsBoxesByHandAndStoresThemAsOneOrZero) {
  ScopedScriptedServices host;
  auto settings = std::make_unique<Params>();
  // 7 and 3 stand for any nonzero flag: both must open as checked boxes and come back as 1,
  // although the script does not touch them.
  settings->ShowRate[2] = 7;
  settings->VaryLogarithmic = 3;
  WhenModal([](CDialog& dialog) {
    // With ShowRate[2] as the one flag set, box 2 alone may be checked; a box read from a
    // neighbouring entry would fail here.
    for (int k = 0; k < Params::NSHOWNRATES; ++k) EXPECT_EQ(IsChecked(dialog, DiagShowParams::ShowBox(k)), k == 2);
    EXPECT_TRUE(IsChecked(dialog, DiagShowParams::LogarithmicBox));
    SetChecked(dialog, DiagShowParams::ShowBox(5), true);
    SetText(dialog, DiagShowParams::FromField(5), "3");
    SetText(dialog, DiagShowParams::ToField(5), "4");
    SetText(dialog, DiagShowParams::VaryParamIndexField, "12");
    SetText(dialog, DiagShowParams::VaryLowField, "0.5");
    SetText(dialog, DiagShowParams::VaryHighField, "8");
    SetText(dialog, DiagShowParams::VaryStepsField, "4");
    SetChecked(dialog, DiagShowParams::VaryAltBox, true);
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  ASSERT_TRUE(EditShowRates(nullptr, *settings));
  // Entry 2 was checked at the start and entry 5 by the script; all others must still be 0.
  for (int k = 0; k < Params::NSHOWNRATES; ++k) EXPECT_EQ(settings->ShowRate[k], k == 2 || k == 5 ? 1 : 0) << k;
  EXPECT_EQ(settings->VaryLogarithmic, 1);
  EXPECT_EQ(settings->RateFrom[5], 3);
  EXPECT_EQ(settings->RateTo[5], 4);
  EXPECT_EQ(settings->VaryParamIndex, 12);
  EXPECT_EQ(settings->VaryLow, 0.5);
  EXPECT_EQ(settings->VaryHigh, 8.0);
  EXPECT_EQ(settings->VarySteps, 4);
  EXPECT_EQ(settings->VaryAlt, 1);
}

TEST(SettingsDialogs, VaryEditsTheShownRowsAndKeepsTheOthers) {
  ScopedScriptedServices host;
  auto settings = std::make_unique<Params>();
  // The script does not touch entry 8, so its 44 must outlive an OK that stores the rows of the
  // dialog.
  settings->Vary[8].Index = 44;
  settings->Vary[7].High = 9.0;
  WhenModal([](CDialog& dialog) {
    // Checked before anything is typed, to prove that row 7 of the dialog is filled from entry 7.
    EXPECT_EQ(Text(dialog, DiagVaryParams::HighField(7)), "9");
    SetChecked(dialog, DiagVaryParams::UseBox(7), true);
    SetText(dialog, DiagVaryParams::IndexField(7), "17");
    SetText(dialog, DiagVaryParams::LowField(7), "0.25");
    SetText(dialog, DiagVaryParams::HighField(7), "4");
    SetText(dialog, DiagVaryParams::StepsField(7), "6");
    SetChecked(dialog, DiagVaryParams::LogarithmicBox(7), true);
    SetChecked(dialog, DiagVaryParams::VaryAltBox(7), true);
    SetChecked(dialog, DiagVaryParams::ScaleEachRoundBox, false);
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  ASSERT_TRUE(EditVaryWhichParams(*settings));
  // Seven different controls feed this one entry, and their numbers differ, so a mix-up between
  // the low, high, steps and index fields shows.
  const VaryEntry& entry = settings->Vary[7];
  EXPECT_EQ(entry.Use, 1);
  EXPECT_EQ(entry.Index, 17);
  EXPECT_EQ(entry.Low, 0.25);
  EXPECT_EQ(entry.High, 4.0);
  EXPECT_EQ(entry.Steps, 6);
  EXPECT_EQ(entry.Logarithmic, 1);
  EXPECT_EQ(entry.VaryAlt, 1);
  EXPECT_EQ(settings->ScaleEachRound, 0);
  // The row just above the edited one must not pick up its check mark.
  EXPECT_EQ(settings->Vary[6].Use, 0);
  EXPECT_EQ(settings->Vary[8].Index, 44);
}

TEST(SettingsDialogs, RsCmTakesTheLeakFunctionAsTyped) {
  ScopedScriptedServices host;
  auto settings = std::make_unique<Params>();
  WhenModal([](CDialog& dialog) {
    SetText(dialog, DiagRsCm::RsField, "5");
    SetText(dialog, DiagRsCm::CmField, "33");
    SetText(dialog, DiagRsCm::TEquilibrateField, "250");
    SetChecked(dialog, DiagRsCm::UseRsCmLeakBox, false);
    // The blanks at both ends and the unclosed parenthesis are deliberate: the dialog must neither
    // trim nor check the expression, and OK still closes it.
    SetText(dialog, DiagRsCm::LeakFunctionField, " 0.1*(v+70 ");
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  ASSERT_TRUE(EditRsCm(nullptr, *settings));
  EXPECT_EQ(settings->Rs, 5.0);
  EXPECT_EQ(settings->Cm, 33.0);
  EXPECT_EQ(settings->TEquilibrate, 250.0);
  EXPECT_EQ(settings->UseRsCmLeak, 0);
  EXPECT_EQ(settings->LeakFunction, " 0.1*(v+70 ");
}
}  // namespace
