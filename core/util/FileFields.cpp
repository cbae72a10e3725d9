/*
 * Moves strings, raw blocks and time stamps between memory and a CFile while the caller's byte
 * counter follows along. The Counted functions work at the file's current place and only add to
 * the counter, whereas the At functions first seek to it, so a caller who mixes them must keep
 * counter and file place in step.
 */
#include "core/util/FileFields.h"

#include <bit>

#include "core/util/NumberText.h"
#include "core/util/RawFields.h"

static_assert(std::endian::native == std::endian::little, "the file fields assume a little-endian host");

namespace {
constexpr std::uint64_t kLargestTransfer = 0xFFFFFFFFull;
}  // namespace

// A string of 10 characters moves the counter by 14.
void WriteStringOnFileCounted(std::uint64_t* position, const std::string& s, CFile* f) {
  *position += s.size() + 4;
  WriteStringOnFile(s, f);
}

bool ReadStringFromFileCounted(std::uint64_t* position, std::string& s, CFile* f) {
  if (!ReadStringFromFile(s, f)) return false;
  *position += s.size() + 4;
  return true;
}

bool WriteBytesOnFile(CFile* f, std::uint64_t count, const void* data) {
  f->Write(data, static_cast<std::size_t>(count));
  return true;
}

bool ReadBytesFromFile(CFile* f, std::uint64_t count, void* data) {
  if (count > kLargestTransfer) return false;
  return f->Read(data, static_cast<std::size_t>(count)) == count;
}

bool WriteBytesOnFileAt(CFile* f, std::uint64_t* position, std::uint64_t count, const void* data) {
  f->Seek(static_cast<std::int64_t>(*position), CFile::begin);
  WriteBytesOnFile(f, count, data);
  *position += count;
  return true;
}

bool ReadBytesFromFileAt(CFile* f, std::uint64_t* position, std::uint64_t count, void* data) {
  // Tested before the seek, so a refused count leaves the file's place as it was.
  if (count > kLargestTransfer) return false;
  if (!f->Seek(static_cast<std::int64_t>(*position), CFile::begin)) return false;
  if (!ReadBytesFromFile(f, count, data)) return false;
  *position += count;
  return true;
}

bool WriteSystemTimeOnFile(const SYSTEMTIME* t, CFile* f) {
  const std::uint16_t words[9] = {t->wDay,    t->wDayOfWeek, t->wHour,   t->wMilliseconds, t->wMinute,
                                  t->wMinute, t->wMonth,     t->wSecond, t->wYear};
  // Writes the 18 bytes as they lie in memory, hence the little-endian requirement above.
  f->Write(words, sizeof words);
  return true;
}

void WriteValueTextOnFile(double value, CFile* f) { WriteTextOnFile(NumberText(value, 5) + "  ", f); }
