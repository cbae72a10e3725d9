#pragma once

#include <memory>
#include <string>
#include <vector>

#include "protocols/Params.h"

class Model;

// The example models of the examples folder, built through the model's own
// operations, and the settings to run them with; the files there are what
// Model::WriteOnFile and Params::WriteOnFile write of them.
struct ExampleModel {
  std::string fileName;
  std::unique_ptr<Model> (*build)();
  std::string settingsFileName;
  Params (*settings)();
};

// A two-state voltage-gated channel: closed and open, exponential rates.
std::unique_ptr<Model> BuildTwoStateChannel();
// A three-state transport cycle whose current is the automatic transporter current.
std::unique_ptr<Model> BuildThreeStateTransporter();
// Two agonist binding steps with an open state after each.
std::unique_ptr<Model> BuildFiveStateReceptor();

// The default settings with the example's time scale and plot range.
Params TwoStateChannelSettings();
Params ThreeStateTransporterSettings();
Params FiveStateReceptorSettings();

const std::vector<ExampleModel>& ExampleModels();

// The folder of the example files.
std::string ExamplesFolder();

// The model of the file at path, read into a fresh Model; a failed open or read fails the test.
std::unique_ptr<Model> ReadExample(const std::string& path);
