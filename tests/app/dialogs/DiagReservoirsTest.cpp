/*
 * Drives the reservoir dialog through DiagramParameterCommands::EditReservoirs, the route that
 * joins the dialog to a model, the settings and the document's modified mark. Volumes and
 * reservoir entries go to the model, while voltage, time, channel count and scaling go to the
 * settings. The tests check that OK writes both, that Cancel writes neither even after a partly
 * read and refused OK, and that scaling values without a button survive.
 */
#include "app/dialogs/DiagReservoirs.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/dialogs/DiagramParameterCommands.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/app/dialogs/FakeDocument.h"
#include "tests/app/dialogs/ModalScript.h"

namespace {
class DiagReservoirsTest : public ::testing::Test {
 protected:
  // Reservoir 0 gets a compiled flux, so its tree is not null and the tests can tell whether it
  // was dropped or kept. The index in reservoir 2 is a marker for an entry the scripts do not
  // edit.
  DiagReservoirsTest() {
    Reservoir& first = model().Reservoirs[0];
    first.Use = 1;
    first.InsideIndex = 10;
    first.OutsideIndex = 11;
    first.InitialInside = 0.5;
    first.FluxString = "A[1]";
    EXPECT_TRUE(first.Compile());
    model().Reservoirs[2].InsideIndex = 30;
  }
  Model& model() { return doc.DocModel(); }
  // Blocks until the dialog closes, so the script has to be queued with WhenModal before this
  // call.
  void Edit() { DiagramParameterCommands(nullptr, doc, *settings).EditReservoirs(); }

  ScopedScriptedServices host;
  FakeDocument doc;
  std::unique_ptr<Params> settings = std::make_unique<Params>();
};

TEST_F(DiagReservoirsTest, OkWritesTheModelAndTheSettingsAndMarksTheDocument) {
  WhenModal([](CDialog& dialog) {
    // The volume is shown in the model's unit without scaling: 1e-6 appears as 1e-06.
    EXPECT_EQ(Text(dialog, DiagReservoirs::InternalVolumeField), "1e-06");
    EXPECT_EQ(Text(dialog, DiagReservoirs::FluxStringField(0)), "A[1]");
    EXPECT_TRUE(IsChecked(dialog, DiagReservoirs::UseBox(0)));
    SetText(dialog, DiagReservoirs::VoltageField, "-30");
    SetText(dialog, DiagReservoirs::TimeField, "2");
    SetText(dialog, DiagReservoirs::NChannelsField, "1000");
    SetText(dialog, DiagReservoirs::InternalVolumeField, "2e-9");
    SetText(dialog, DiagReservoirs::ExternalVolumeField, "3");
    SetChecked(dialog, DiagReservoirs::UseBox(1), true);
    SetText(dialog, DiagReservoirs::InsideIndexField(1), "20");
    SetText(dialog, DiagReservoirs::InitialInsideField(1), "0.125");
    SetText(dialog, DiagReservoirs::OutsideIndexField(1), "21");
    SetText(dialog, DiagReservoirs::InitialOutsideField(1), "4");
    // The unbalanced parenthesis is deliberate: OK must accept a flux text that cannot be
    // compiled.
    SetText(dialog, DiagReservoirs::FluxStringField(0), "k*(A[10]-");
    SetText(dialog, DiagReservoirs::CMaxField, "0.5");
    SetText(dialog, DiagReservoirs::MaxFluxField, "7");
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  Edit();
  EXPECT_TRUE(doc.Modified);
  EXPECT_EQ(settings->VHold, -30.0);
  EXPECT_EQ(settings->t0, 2.0);
  EXPECT_EQ(settings->NChannels, 1000);
  EXPECT_EQ(settings->CMax, 0.5);
  EXPECT_EQ(settings->MaxFlux, 7.0);
  EXPECT_EQ(model().InternalVolume, 2e-9);
  EXPECT_EQ(model().ExternalVolume, 3.0);
  const Reservoir& second = model().Reservoirs[1];
  EXPECT_EQ(second.Use, 1);
  EXPECT_EQ(second.InsideIndex, 20);
  EXPECT_EQ(second.InitialInside, 0.125);
  EXPECT_EQ(second.OutsideIndex, 21);
  EXPECT_EQ(second.InitialOutside, 4.0);
  // The flux text is kept as typed; its old compiled form is gone with it.
  EXPECT_EQ(model().Reservoirs[0].FluxString, "k*(A[10]-");
  // Keeping the tree of A[1] beside the new text would let the two disagree.
  EXPECT_EQ(model().Reservoirs[0].FluxTree, nullptr);
  EXPECT_EQ(model().Reservoirs[0].InsideIndex, 10);
  EXPECT_EQ(model().Reservoirs[2].InsideIndex, 30);
}

TEST_F(DiagReservoirsTest, CancelLeavesTheModelAndTheSettingsEvenAfterARefusedOk) {
  // The first pass cancels at once; the second presses OK first, so values have already been read
  // when the bad index stops it.
  for (bool okFirst : {false, true}) {
    // The fixture lives through both passes, so boxes from an earlier one must not count in the
    // next.
    host->boxes.clear();
    WhenModal([okFirst](CDialog& dialog) {
      SetText(dialog, DiagReservoirs::VoltageField, "-30");
      SetText(dialog, DiagReservoirs::InternalVolumeField, "2e-9");
      SetText(dialog, DiagReservoirs::ExternalVolumeField, "3");
      SetChecked(dialog, DiagReservoirs::UseBox(0), false);
      if (okFirst) {
        // The volumes and the first reservoir's use flag come before the refused index.
        SetText(dialog, DiagReservoirs::OutsideIndexField(0), "500");
        Click(dialog, IDOK);
        EXPECT_TRUE(dialog.isVisible());
      }
      Click(dialog, IDCANCEL);
    });
    Edit();
    EXPECT_EQ(host->boxes.size(), okFirst ? 1u : 0u);
    // These are the values a new model starts with, not the typed 2e-9 and 3.
    EXPECT_EQ(model().InternalVolume, 1e-6) << okFirst;
    EXPECT_EQ(model().ExternalVolume, 1.0) << okFirst;
    EXPECT_EQ(model().Reservoirs[0].Use, 1) << okFirst;
    EXPECT_EQ(model().Reservoirs[0].FluxString, "A[1]") << okFirst;
    // The tree must survive as well: restoring the flux text alone would leave the reservoir
    // without its compiled form.
    EXPECT_NE(model().Reservoirs[0].FluxTree, nullptr) << okFirst;
    EXPECT_EQ(settings->VHold, -80.0) << okFirst;
    EXPECT_FALSE(doc.Modified) << okFirst;
  }
}

TEST_F(DiagReservoirsTest, TheScalingButtonsShowZeroOrOneAndKeepOtherValuesUnlessChosen) {
  // 5 matches neither button, while 0 is the autoscale choice.
  settings->ConcScaling = 5;
  settings->FluxScaling = 0;
  WhenModal([](CDialog& dialog) {
    EXPECT_FALSE(IsChecked(dialog, DiagReservoirs::ConcAutoscaleRadio));
    EXPECT_FALSE(IsChecked(dialog, DiagReservoirs::ConcManualRadio));
    EXPECT_TRUE(IsChecked(dialog, DiagReservoirs::FluxAutoscaleRadio));
    EXPECT_FALSE(IsChecked(dialog, DiagReservoirs::FluxManualRadio));
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  Edit();
  // OK with no button selected must not turn the 5 into 0 or 1.
  EXPECT_EQ(settings->ConcScaling, 5);
  EXPECT_EQ(settings->FluxScaling, 0);

  WhenModal([](CDialog& dialog) {
    // Both groups are clicked before either is checked, so a shared group would show up as the
    // first choice being lost.
    Click(dialog, DiagReservoirs::ConcManualRadio);
    Click(dialog, DiagReservoirs::FluxManualRadio);
    // The two groups are chosen apart.
    EXPECT_TRUE(IsChecked(dialog, DiagReservoirs::ConcManualRadio));
    EXPECT_FALSE(IsChecked(dialog, DiagReservoirs::FluxAutoscaleRadio));
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  Edit();
  EXPECT_EQ(settings->ConcScaling, 1);
  EXPECT_EQ(settings->FluxScaling, 1);
}
}  // namespace
