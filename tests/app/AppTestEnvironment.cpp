/*
 * Registers the desktop environment with GoogleTest, which owns it from then on.
 */
#include "tests/platform_qt/DesktopTestEnvironment.h"

namespace {
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new DesktopTestEnvironment("app_tests", "TrellisoriaAppTests"));
}  // namespace
