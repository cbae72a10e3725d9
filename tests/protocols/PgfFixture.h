#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/ScriptedServices.h"
#include "protocols/PgfControlIds.h"
#include "protocols/PgfPresenter.h"

// The pulse generator's logic over a run frame of its own and the scripted host.
class PgfTest : public ::testing::Test {
 protected:
  PgfTest();

  // A sequence of CONSTANT segments: segment i lasts i + 1 ms at 10 i mV.
  static VeStimulation* MakeStim(const std::string& name, int segments);
  // The run frame's list: one sequence per name.
  void MakeList(const std::vector<std::string>& names, int segments = 2);
  // Opens the dialog at the run frame's remembered sequences, as the main frame does.
  void Open();
  std::vector<std::string> Names();
  std::vector<std::string> BoxTexts();
  VeStimulation& Current() { return *dialog->CurrentStimulation; }
  // A path in a fresh scratch folder of this test.
  std::string Scratch(const std::string& name) const;
  static void WriteText(const std::string& path, const std::string& text);

  ScopedScriptedServices host;
  RunFrame frame;
  std::unique_ptr<PgfPresenter> dialog;
  std::string folder;
};
