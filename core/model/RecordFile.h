#pragma once

#include <cstdint>
#include <string>

#include "core/model/Rate.h"
#include "core/model/Reservoir.h"
#include "core/model/State.h"
#include "platform/CFile.h"

// Fields read into their target only when all their bytes came.
bool ReadIntField(std::int32_t& target, CFile* file);
bool ReadDoubleField(double& target, CFile* file);

// The transition entry without its leading flag: expression, fast
// equilibrium and the active flag.
void WriteRateOnFile(const Rate& rate, CFile* file);

// A stored number as an expression text of 10 significant digits that the
// expression compiler reads back: shortest form, exponent without "+".
std::string StoredNumberText(double value);
