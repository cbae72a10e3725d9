#pragma once

#include <string>

#include "platform/CFile.h"

// Raw binary fields: little-endian int32, IEEE 754 doubles and strings stored
// as an int32 length followed by the characters without terminator. Readers
// return false on a short read; writers leave failures to the file's own
// failure flag.
void WriteIntOnFile(int value, CFile* f);
void WriteDoubleOnFile(double value, CFile* f);
bool ReadIntFromFile(int* value, CFile* f);
bool ReadDoubleFromFile(double* value, CFile* f);
void WriteStringOnFile(const std::string& s, CFile* f);
// A stored length below 1 reads as the empty string; a length larger than
// the rest of the file fails before anything is allocated.
bool ReadStringFromFile(std::string& s, CFile* f);
void WriteTextOnFile(const std::string& s, CFile* f);
void WriteCRLFOnFile(CFile* f);
