#pragma once

#include <cstdint>
#include <string>

// Desktop facts that every services host answers the same way.
std::string SystemTemporaryFolder();
std::uint64_t SystemPhysicalMemoryBytes();
double SystemMonotonicSeconds();
