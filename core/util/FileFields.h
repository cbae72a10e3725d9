#pragma once

#include <cstdint>
#include <string>

#include "core/util/SystemTime.h"
#include "platform/CFile.h"

// Positioned and counted transfers on a CFile with a running byte position
// kept by the caller. Writers leave failures to the file's own failure flag.

// Adds the string's length + 4 to *position, then writes it as
// WriteStringOnFile at the file's current place.
void WriteStringOnFileCounted(std::uint64_t* position, const std::string& s, CFile* f);
// Reads as ReadStringFromFile at the file's current place; on success adds
// the string's length + 4 to *position, which is unchanged on failure.
bool ReadStringFromFileCounted(std::uint64_t* position, std::string& s, CFile* f);

bool WriteBytesOnFile(CFile* f, std::uint64_t count, const void* data);
// True when count is below 2^32 and all bytes came.
bool ReadBytesFromFile(CFile* f, std::uint64_t count, void* data);
// Seek to *position from the start, transfer count bytes and advance
// *position by count; a failed read leaves *position unchanged.
bool WriteBytesOnFileAt(CFile* f, std::uint64_t* position, std::uint64_t count, const void* data);
bool ReadBytesFromFileAt(CFile* f, std::uint64_t* position, std::uint64_t count, void* data);

// Nine little-endian 16-bit words: day, day of week, hour, milliseconds,
// minute, minute again, month, second, year.
bool WriteSystemTimeOnFile(const SYSTEMTIME* t, CFile* f);

// The value with 5 significant digits, then two blanks.
void WriteValueTextOnFile(double value, CFile* f);
