#pragma once

#include <bit>
#include <cstdint>
#include <map>
#include <string>

// Builds the bytes of a model file field by field: little-endian int32,
// IEEE doubles, texts as int32 length and characters. Named offsets let a
// test find a field again.
class FileBytes {
 public:
  std::string bytes;
  std::map<std::string, std::size_t> at;

  FileBytes& Int(std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((bits >> (8 * k)) & 0xFF));
    return *this;
  }
  FileBytes& Double(double value) {
    auto bits = std::bit_cast<std::uint64_t>(value);
    for (int k = 0; k < 8; ++k) bytes.push_back(static_cast<char>((bits >> (8 * k)) & 0xFF));
    return *this;
  }
  FileBytes& Text(const std::string& text) {
    Int(static_cast<std::int32_t>(text.size()));
    bytes += text;
    return *this;
  }
  FileBytes& Mark(const std::string& name) {
    at[name] = bytes.size();
    return *this;
  }

  void PutInt(const std::string& name, std::int32_t value) {
    FileBytes field;
    field.Int(value);
    bytes.replace(at.at(name), 4, field.bytes);
  }
};
