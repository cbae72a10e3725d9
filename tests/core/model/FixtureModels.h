#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Model.h"

// The lines of a model text in tests/fixtures.
inline std::vector<std::string> FixtureLines(const std::string& name) {
  std::ifstream in(std::string(TRELLISORIA_FIXTURES) + "/" + name);
  EXPECT_TRUE(in) << name;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The model of a fixture's model text, parsed as the text editor parses it.
inline std::unique_ptr<Model> LoadFixtureModel(const std::string& name) {
  const std::vector<std::string> lines = FixtureLines(name);
  auto model = std::make_unique<Model>();
  int errorLine = -1;
  std::string error;
  EXPECT_TRUE(model->ParseStringList(static_cast<int>(lines.size()), lines.data(), &errorLine, &error))
      << name << " line " << errorLine << ": " << error;
  return model;
}
