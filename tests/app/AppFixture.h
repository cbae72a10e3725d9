#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CTrellisoriaApp.h"
#include "app/CTrellisoriaDoc.h"
#include "app/DocumentManager.h"
#include "app/Splitt.h"
#include "platform/testing/ScriptedServices.h"

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// The application started offscreen over the scripted host with an empty
// profile, and a scratch folder for files.
class AppFixture : public ::testing::Test {
 protected:
  AppFixture();
  ~AppFixture() override;

  // Starts the application with the command-line arguments; false when it would end.
  bool Start(const std::vector<std::string>& arguments = {});

  CMainFrame& Frame() { return *app->MainFrame(); }
  DocumentManager& Documents() { return Frame().Documents(); }
  std::vector<CTrellisoriaDoc*> OpenDocuments();
  // The texts of the boxes shown so far.
  std::vector<std::string> BoxTexts();

  std::string Scratch(const std::string& name) const { return (folder / name).string(); }

  ScopedScriptedServices host;
  std::filesystem::path folder;
  std::unique_ptr<CTrellisoriaApp> app;
};
