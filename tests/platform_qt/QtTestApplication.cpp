/*
 * Static initialization registers the environment before the tests run; GoogleTest then owns it.
 */
#include "tests/platform_qt/DesktopTestEnvironment.h"

namespace {
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new DesktopTestEnvironment("platform_qt_tests", "TrellisoriaTests"));
}  // namespace
