#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/CTrellisoriaView.h"
#include "app/Commands.h"
#include "app/diagram/EditStates.h"
#include "app/dialogs/DiagFitTau.h"
#include "platform/qt/QtServices.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"
#include "tests/app/dialogs/ModalScript.h"

namespace {
using KDTauCommands = AppFixture;

TEST_F(KDTauCommands, LoadShowsAndTheTauSettingsAreClamped) {
  ASSERT_TRUE(Start());
  WriteBytes(Scratch("kd.txt"), "2 -40 1.5 40 0.5\n4 1 -80 2 1 -40 1 2 0 0.5 1 40 0.25\n");
  host->openAnswers.push_back(Scratch("kd.txt"));
  ASSERT_TRUE(Frame().Dispatch(Cmd::LoadKDAndTauData));
  EXPECT_EQ(Frame().Program().KDTau.NKD, 2);
  EXPECT_EQ(Frame().Program().NTauValues, 4);

  ASSERT_TRUE(Frame().Dispatch(Cmd::ShowKDAndTau));
  const QImage image = Frame().GetPlotView()->Image();
  image.save("/tmp/kdtau-show.png");
  // The KD frame's left edge at 5 % of the width, the tau frame's at 50 %.
  const int y = image.height() / 2;
  EXPECT_EQ(image.pixel(image.width() * 5 / 100, y) & 0xffffff, 0u);
  EXPECT_EQ(image.pixel(image.width() / 2, y) & 0xffffff, 0u);

  WhenModal([](CDialog& dialog) {
    EXPECT_EQ(Text(dialog, DiagFitTau::StepSizeField), "0.1");
    SetText(dialog, DiagFitTau::FitHowManyExpsField, "12");
    SetText(dialog, DiagFitTau::StepSizeField, "-0.2");
    SetText(dialog, DiagFitTau::ToffField, "-3");
    EXPECT_TRUE(IsChecked(dialog, DiagFitTau::TrueTausRadio));
    SetChecked(dialog, DiagFitTau::FittedTausRadio, true);
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  ASSERT_TRUE(Frame().Dispatch(Cmd::FitTauParams));
  const Params& s = Frame().Runs().Settings;
  EXPECT_EQ(s.FitHowManyExps, 9);
  EXPECT_EQ(s.StepSizeTauFit, 0.2);
  EXPECT_EQ(s.Toff, 0.0);
  EXPECT_EQ(s.TrueTaus, 0);
}

// The desktop's pump and key monitor under the scripted boxes, prompts and
// dialogs: a run processes the real window events while it polls its keys.
class PumpedServices : public ScriptedServices {
 public:
  explicit PumpedServices(const std::string& profile) : desktop_(profile) {}
  void Pump() override {
    ScriptedServices::Pump();
    desktop_.Pump();
  }
  bool KeyState(int keyCode) override { return desktop_.KeyState(keyCode); }

 private:
  QtServices desktop_;
};

// The key monitor exists before the application filters the plain keys,
// as in the program.
struct KDTauFitWindow : KDTauCommands {
  KDTauFitWindow() {
    auto services = std::make_unique<PumpedServices>(Scratch("profile.ini"));
    pumped = services.get();
    previous = InstallServices(std::move(services));
  }
  ~KDTauFitWindow() override { InstallServices(std::move(previous)); }
  PumpedServices* pumped;
  std::unique_ptr<Services> previous;
};

TEST_F(KDTauFitWindow, APlainKeyDuringTheFitIsNoCommandAndItsStopKeyEndsIt) {
  // The fit writes its parameter backup beside the model file.
  const std::string path = Scratch("two-state-channel.mod");
  WriteBytes(path, ReadBytes(ExamplesFolder() + "/two-state-channel.mod"));
  ASSERT_TRUE(Start({path}));
  QApplication::setActiveWindow(&Frame());
  WriteBytes(Scratch("kd.txt"), "2 -40 1.5 40 0.5\n4 1 -80 2 1 -40 1 2 0 0.5 1 40 0.25\n");
  pumped->openAnswers.push_back(Scratch("kd.txt"));
  ASSERT_TRUE(Frame().Dispatch(Cmd::LoadKDAndTauData));
  Model& model = Frame().ActiveDocument()->DocModel();
  model.dofit[0] = 1;
  const int variables = model.GetNVariables();
  EditStates& pane = *Frame().ActiveSplitt()->GetStatesView();
  pane.setFocus();

  // Once the fit polls, "a" (New variable) and then F12, its stop key.
  int ticks = 0;
  QTimer keys;
  QObject::connect(&keys, &QTimer::timeout, [&] {
    if (pumped->pumpCount < 200) return;
    // The settings dialog has closed: the user is back in the diagram.
    if (++ticks == 1) {
      QApplication::setActiveWindow(&Frame());
      pane.setFocus();
    }
    if (ticks == 2) QTest::keyClick(&pane, Qt::Key_A);
    if (ticks == 5) QTest::keyClick(&pane, Qt::Key_F12);
  });
  keys.start(5);
  WhenModal([](CDialog& dialog) {
    SetText(dialog, DiagFitTau::TauToFitField, "0");
    EXPECT_TRUE(OkOrCancel(dialog));
  });
  ASSERT_TRUE(Frame().Dispatch(Cmd::FitKDAndTau));
  keys.stop();
  EXPECT_GE(ticks, 5);
  EXPECT_TRUE(pumped->prompts.empty());
  EXPECT_EQ(model.GetNVariables(), variables);

  const QImage image = Frame().GetPlotView()->Image();
  image.save("/tmp/kdtau-fit-stopped.png");
  EXPECT_FALSE(image.isNull());

  // After the fit the same key is the command again.
  pumped->promptAnswers = {std::nullopt};
  QTest::keyClick(&pane, Qt::Key_A);
  ASSERT_EQ(pumped->prompts.size(), 1u);
  EXPECT_EQ(pumped->prompts[0].prompt, "new variable w[0]");
}

}  // namespace
