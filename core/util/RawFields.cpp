/*
 * Writes and reads fields by copying their bytes in memory order between variables and the file,
 * which is why the host must be little-endian. Strings are built on the integer field that holds
 * their length.
 */
#include "core/util/RawFields.h"

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the raw fields assume a little-endian host");

void WriteIntOnFile(int value, CFile* f) {
  std::int32_t field = value;
  f->Write(&field, sizeof field);
}

void WriteDoubleOnFile(double value, CFile* f) { f->Write(&value, sizeof value); }

bool ReadIntFromFile(int* value, CFile* f) {
  std::int32_t field = 0;
  std::size_t got = f->Read(&field, sizeof field);
  if (got != sizeof field) {
    // A short read still hands over the bytes that arrived: they replace the low bytes of *value
    // and leave the others as they were.
    std::memcpy(value, &field, got);
    return false;
  }
  *value = field;
  return true;
}

bool ReadDoubleFromFile(double* value, CFile* f) {
  unsigned char bytes[sizeof(double)];
  std::size_t got = f->Read(bytes, sizeof bytes);
  std::memcpy(value, bytes, got);
  return got == sizeof bytes;
}

void WriteStringOnFile(const std::string& s, CFile* f) {
  WriteIntOnFile(static_cast<int>(s.size()), f);
  f->Write(s.data(), s.size());
}

bool ReadStringFromFile(std::string& s, CFile* f) {
  int length = 0;
  if (!ReadIntFromFile(&length, f)) return false;
  if (length < 1) {
    s.clear();
    return true;
  }
  // Up to here s is unchanged on failure; a short read further down stores the characters that did
  // arrive and then returns false.
  if (length > f->BytesLeft()) return false;
  std::string text(static_cast<std::size_t>(length), '\0');
  std::size_t got = f->Read(text.data(), text.size());
  text.resize(got);
  s = std::move(text);
  return got == static_cast<std::size_t>(length);
}

void WriteTextOnFile(const std::string& s, CFile* f) { f->Write(s.data(), s.size()); }

void WriteCRLFOnFile(CFile* f) { f->Write("\r\n", 2); }
