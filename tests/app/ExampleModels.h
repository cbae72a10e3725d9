#pragma once

#include <memory>
#include <string>
#include <vector>

class Model;

// The example models of the examples folder, built through the model's own
// operations; the files there are what Model::WriteOnFile writes of them.
struct ExampleModel {
  std::string fileName;
  std::unique_ptr<Model> (*build)();
};

// A two-state voltage-gated channel: closed and open, exponential rates.
std::unique_ptr<Model> BuildTwoStateChannel();
// A three-state transport cycle whose current is the automatic transporter current.
std::unique_ptr<Model> BuildThreeStateTransporter();
// Two agonist binding steps with an open state after each.
std::unique_ptr<Model> BuildFiveStateReceptor();

const std::vector<ExampleModel>& ExampleModels();

// The folder of the example files.
std::string ExamplesFolder();

// The model of the file at path, read into a fresh Model; a failed open or read fails the test.
std::unique_ptr<Model> ReadExample(const std::string& path);
