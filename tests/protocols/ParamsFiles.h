/*
 * Helpers shared by the settings file tests: they compute the text-dependent offsets, pick values
 * out of raw bytes, and pass a Params record through a temporary file in either direction.
 * RandomParamsFile builds a file whose bytes are random except for the three lengths.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "platform/CFile.h"
#include "protocols/Params.h"
#include "tests/core/util/TempFile.h"

// Offsets of the settings file that depend on the lengths of its three texts.
struct ParamsOffsets {
  std::size_t L1, L2, L3;
  std::size_t S() const { return 1224 + L1; }
  // The 48 bytes are 44 of fixed fields and the 4-byte length of the second text.
  std::size_t T() const { return S() + 48 + L2; }
  std::size_t U() const { return T() + 2436 + L3; }
  std::size_t Size() const { return 3772 + L1 + L2 + L3; }
};

inline std::int32_t IntAt(const std::string& bytes, std::size_t offset) {
  std::int32_t value;
  // Copying the bytes avoids a misaligned read, since the texts can shift fields to odd offsets.
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

inline std::uint64_t DoubleBitsAt(const std::string& bytes, std::size_t offset) {
  std::uint64_t value;
  std::memcpy(&value, bytes.data() + offset, 8);
  return value;
}

// Unlike ==, this tells -0.0 from 0.0 and finds a NaN equal to itself.
inline bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

inline std::string WrittenBytes(const Params& p) {
  TempFile file;
  CFile f;
  f.Open(file.Path(), CFile::modeCreate);
  p.WriteOnFile(&f);
  // Closed first, so that the bytes have reached the file when it is read.
  f.Close();
  return file.Read();
}

inline int ReadBytesInto(Params& p, const std::string& bytes) {
  TempFile file(bytes);
  CFile f;
  f.Open(file.Path(), CFile::modeRead);
  return p.ReadFromFile(&f);
}

// A complete settings file of random bytes with the three texts of the given
// lengths at their places.
inline std::string RandomParamsFile(const ParamsOffsets& at, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(at.Size(), '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  auto putLength = [&bytes](std::size_t offset, std::size_t length) {
    const auto value = static_cast<std::int32_t>(length);
    std::memcpy(bytes.data() + offset, &value, 4);
  };
  // Random lengths would send the reader to the wrong places, so they are overwritten.
  putLength(1220, at.L1);
  putLength(at.S() + 44, at.L2);
  putLength(at.T() + 2432, at.L3);
  return bytes;
}
