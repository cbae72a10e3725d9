#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>

#include "platform/qt/DesktopApplication.h"

namespace {
// One desktop application for all window tests, under a decimal-comma locale
// when one is installed.
class DesktopEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr)) {
      freelocale(german);
      setenv("LC_ALL", "de_DE.UTF-8", 1);
    }
    application_ = std::make_unique<DesktopApplication>(argc_, argv_, "TrellisoriaAppTests");
  }
  void TearDown() override { application_.reset(); }

 private:
  int argc_ = 1;
  char name_[10] = "app_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<DesktopApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);
}  // namespace
