#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/qt/DesktopApplication.h"

// One desktop application for every test of a test program, started as the
// program starts; under a decimal-comma locale when one is installed.
class DesktopTestEnvironment : public ::testing::Environment {
 public:
  DesktopTestEnvironment(std::string programName, std::string applicationName)
      : programName_(std::move(programName)), applicationName_(std::move(applicationName)) {}

  void SetUp() override {
    if (locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr)) {
      freelocale(german);
      setenv("LC_ALL", "de_DE.UTF-8", 1);
    }
    argv_[0] = programName_.data();
    application_ = std::make_unique<DesktopApplication>(argc_, argv_, QString::fromStdString(applicationName_));
  }
  void TearDown() override { application_.reset(); }

 private:
  std::string programName_;
  std::string applicationName_;
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<DesktopApplication> application_;
};
