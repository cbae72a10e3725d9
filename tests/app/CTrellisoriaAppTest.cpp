/*
 * Checks what a start leaves behind for an empty profile, a model file among the arguments and a
 * bad settings file, and which plain keys reach a command. The start tests prepare their files and
 * profile before Start, which reads them. The key test calls the filter function directly and
 * needs no application.
 */
#include <gtest/gtest.h>

#include <QMdiArea>

#include "app/CTrellisoriaView.h"
#include "app/ShortcutKeys.h"
#include "core/model/Model.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"

namespace {
using StartUp = AppFixture;

TEST_F(StartUp, EmptyProfileGivesDefaultsTheDefaultProtocolAndOneUntitledDocument) {
  ASSERT_TRUE(Start());
  // Freshly made settings are the reference, so the test follows the defaults when they change.
  const Params defaults;
  const RunFrame& runs = Frame().Runs();
  EXPECT_EQ(runs.Settings.MaxIter, defaults.MaxIter);
  EXPECT_EQ(runs.Settings.VHold, defaults.VHold);
  EXPECT_EQ(runs.Settings.UseFixedScale, defaults.UseFixedScale);
  EXPECT_TRUE(runs.StimFileName.empty());
  ASSERT_NE(runs.pStimList, nullptr);
  EXPECT_EQ(runs.pStimList->Name, "IV");
  EXPECT_EQ(runs.pStimList->Next(), nullptr);

  ASSERT_EQ(OpenDocuments().size(), 1u);
  CTrellisoriaDoc& doc = *OpenDocuments().front();
  EXPECT_EQ(doc.GetTitle(), "Trellisoria1");
  EXPECT_TRUE(doc.PathName().empty());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.DocModel().GetNStates(), 0);
  EXPECT_FALSE(doc.DocModel().IsReady());
  EXPECT_EQ(Frame().ActiveDocument(), &doc);
  EXPECT_EQ(Frame().windowTitle().toStdString(), "Trellisoria - Trellisoria1");
  EXPECT_EQ(app->NTraces(), 0);
  EXPECT_EQ(app->Traces.Capacity, 100);
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(StartUp, AModelFileOnTheCommandLineOpensInsteadOfANewDocument) {
  const std::string path = ExamplesFolder() + "/two-state-channel.mod";
  // The option before the path must not be taken for a file, and the model's document takes the
  // place of the untitled one, so just one is open.
  ASSERT_TRUE(Start({"-reverse", path}));
  ASSERT_EQ(OpenDocuments().size(), 1u);
  EXPECT_EQ(OpenDocuments().front()->GetTitle(), "two-state-channel.mod");
  EXPECT_EQ(OpenDocuments().front()->DocModel().GetNStates(), 2);
}

TEST_F(StartUp, AnUnreadableModelFileOnTheCommandLineEndsTheProgram) {
  const std::string path = Scratch("empty.mod");
  // The file exists but holds no bytes, so it is reading the model that fails. Start then returns
  // false, leaves no document open and has shown a box.
  WriteBytes(path, "");
  EXPECT_FALSE(Start({path}));
  EXPECT_TRUE(OpenDocuments().empty());
  EXPECT_FALSE(host->boxes.empty());
}

TEST_F(StartUp, UnusableSettingsFileKeepsTheDefaultsAndSaysSoOnceTheWindowIsUp) {
  Params bad;
  // WriteOnFile accepts this value, but loading has to refuse it, which makes a well-formed file
  // with unusable settings.
  bad.DoseConcParam = 600;
  const std::string path = Scratch("bad.set");
  {
    // The inner scope ends the CFile before Start reads the same path.
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate));
    ASSERT_EQ(bad.WriteOnFile(&file), 1);
  }
  host->profile[{"TrellisoriaParamsSection", "TrellisoriaParamsItem"}] = path;
  ASSERT_TRUE(Start());
  EXPECT_EQ(Frame().Runs().Settings.DoseConcParam, Params().DoseConcParam);
  // The program still starts: one box reports the file, and the setting is back at its default
  // instead of 600.
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_FALSE(host->boxes[0].text.empty());
  EXPECT_EQ(host->boxes[0].caption, "Alert");
  EXPECT_TRUE(Frame().isVisible());
}

// The plain keys reach their commands only while the diagram's text window
// exists and is hidden and the focus is in the active document window.
TEST(ShortcutKeys, FilterTable) {
  // The one context that lets keys through. The cases below each change a single field of it, so a
  // failure points to one condition.
  ShortcutKeyContext ready;
  ready.activeDocumentWindow = true;
  ready.textWindowCreated = true;
  ready.textWindowVisible = false;
  ready.plotView = true;
  ready.focusInDocumentWindow = true;

  struct Key {
    int character;
    int command;
  };
  // A result of 0 means no command. 'A', 'E' and 'F' give 0 although their small letters have
  // commands, so case counts.
  for (Key key : {Key{'a', 32842}, Key{'e', 32843}, Key{'i', 32855}, Key{'r', 32854}, Key{'f', 32866},
                  Key{'A', 0}, Key{'E', 0}, Key{'F', 0}, Key{'b', 0}, Key{'1', 0}})
    EXPECT_EQ(ShortcutKeyCommand(ready, key.character), key.command) << char(key.character);

  struct Case {
    const char* what;
    ShortcutKeyContext context;
  };
  // Works on a copy, so that a change made for one case does not carry over to the next.
  auto with = [&ready](auto change) {
    ShortcutKeyContext context = ready;
    change(context);
    return context;
  };
  for (const Case& c : {Case{"no document window", with([](auto& x) { x.activeDocumentWindow = false; })},
                        Case{"no text window yet", with([](auto& x) { x.textWindowCreated = false; })},
                        Case{"text window shown", with([](auto& x) { x.textWindowVisible = true; })},
                        Case{"no plot view", with([](auto& x) { x.plotView = false; })},
                        Case{"focus elsewhere", with([](auto& x) { x.focusInDocumentWindow = false; })}})
    EXPECT_EQ(ShortcutKeyCommand(c.context, 'a'), 0) << c.what;
}

}  // namespace
