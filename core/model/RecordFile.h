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

// The model file's records. Readers take the file version, return false on a
// short read or on a text that does not compile, and read only as many bytes
// as the record of that version holds.

void WriteStateOnFile(const State& state, CFile* file);
// Reads into the slot and compiles its three trees. Fields the version lacks
// get their defaults: the current and sigma texts from the stored numbers,
// the initial probability "1".
bool ReadStateFromFile(State& state, CFile* file, int version);

// The transition entry without its leading flag: expression, fast
// equilibrium and, from version 6, the active flag.
void WriteRateOnFile(const Rate& rate, CFile* file);
bool ReadRateFromFile(Rate& rate, CFile* file, int version);

void WriteReservoirOnFile(const Reservoir& reservoir, CFile* file);
// The flux text is not compiled here.
bool ReadReservoirFromFile(Reservoir& reservoir, CFile* file);

// A stored number as an expression text of 10 significant digits that the
// expression compiler reads back: shortest form, exponent without "+".
std::string StoredNumberText(double value);
