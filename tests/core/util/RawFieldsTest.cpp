/*
 * Pins the byte layout of raw fields and the behaviour of reads on odd or truncated input.
 * Integers take four bytes and doubles eight, both with the low byte first. A string is a
 * four-byte length followed by its characters. Written produces the bytes, and the read tests put
 * bytes into a temporary file and open it for reading.
 */
#include "core/util/RawFields.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/core/util/TempFile.h"

namespace {
using namespace std::string_literals;

// Runs one writer on a new file and returns the bytes it left. The file is closed before it is
// read back, so that nothing is still held by f.
std::string Written(const std::function<void(CFile*)>& write) {
  TempFile file;
  CFile f;
  EXPECT_TRUE(f.Open(file.Path(), CFile::modeCreate));
  write(&f);
  f.Close();
  EXPECT_FALSE(f.HasFailed());
  return file.Read();
}

TEST(RawFields, WriteTheByteLayouts) {
  struct Case {
    const char* what;
    std::function<void(CFile*)> write;
    std::string bytes;
  };
  // 258 is 0x0102, stored as 02 01 00 00. The s suffix matters throughout, because a plain literal
  // would end at its first zero byte when turned into a string.
  const Case cases[] = {
      {"string abc", [](CFile* f) { WriteStringOnFile("abc", f); }, "\x03\0\0\0abc"s},
      {"empty string", [](CFile* f) { WriteStringOnFile("", f); }, "\0\0\0\0"s},
      {"int -1", [](CFile* f) { WriteIntOnFile(-1, f); }, "\xff\xff\xff\xff"s},
      {"int 258", [](CFile* f) { WriteIntOnFile(258, f); }, "\x02\x01\0\0"s},
      {"double 1", [](CFile* f) { WriteDoubleOnFile(1.0, f); }, "\0\0\0\0\0\0\xf0\x3f"s},
      {"double -2", [](CFile* f) { WriteDoubleOnFile(-2.0, f); }, "\0\0\0\0\0\0\0\xc0"s},
      {"text", [](CFile* f) { WriteTextOnFile("ab", f); }, "ab"s},
      {"line end", [](CFile* f) { WriteCRLFOnFile(f); }, "\r\n"s},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.write), c.bytes) << c.what;
}

TEST(RawFields, ReadBackWhatWasWritten) {
  std::string bytes = Written([](CFile* f) {
    WriteIntOnFile(-123456, f);
    WriteDoubleOnFile(0.1, f);
    // The last character lies above 0x7f and has to pass through unchanged.
    WriteStringOnFile("x y\xb5", f);
  });
  TempFile file(bytes);
  CFile f;
  ASSERT_TRUE(f.Open(file.Path(), CFile::modeRead));
  int i = 0;
  double d = 0;
  std::string s;
  EXPECT_TRUE(ReadIntFromFile(&i, &f));
  EXPECT_TRUE(ReadDoubleFromFile(&d, &f));
  EXPECT_TRUE(ReadStringFromFile(s, &f));
  EXPECT_EQ(i, -123456);
  EXPECT_EQ(d, 0.1);
  EXPECT_EQ(s, "x y\xb5");
}

TEST(RawFields, StoredLengthBelowOneIsTheEmptyString) {
  // Read as signed integers these lengths are 0, -1 and the smallest int.
  for (const std::string& length : {"\0\0\0\0"s, "\xff\xff\xff\xff"s, "\0\0\0\x80"s}) {
    TempFile file(length + "rest");
    CFile f;
    ASSERT_TRUE(f.Open(file.Path(), CFile::modeRead));
    std::string s = "old";
    EXPECT_TRUE(ReadStringFromFile(s, &f));
    EXPECT_EQ(s, "");
    // Only the length is consumed, so the next field would start at "rest".
    EXPECT_EQ(f.GetPosition(), 4);
  }
}

TEST(RawFields, ShortReadsFail) {
  struct Case {
    const char* what;
    std::string bytes;
    std::function<bool(CFile*)> read;
  };
  // Each input ends before its field does: two of the four length bytes, or two of three announced
  // characters. The literal with the huge length is split because the letters after \x7f are hex
  // digits and would otherwise join the escape.
  const Case cases[] = {
      {"double from 7 bytes", "\0\0\0\0\0\0\xf0"s, [](CFile* f) { double v; return ReadDoubleFromFile(&v, f); }},
      {"string without its length", "\x03\0"s, [](CFile* f) { std::string s; return ReadStringFromFile(s, f); }},
      {"string missing a character", "\x03\0\0\0ab"s,
       [](CFile* f) { std::string s; return ReadStringFromFile(s, f); }},
      // 2^31 - 1 announced in a file of 10 bytes: refused before anything is reserved.
      {"huge stored length", "\xff\xff\xff\x7f" "abcdef"s,
       [](CFile* f) { std::string s; return ReadStringFromFile(s, f); }},
      {"empty file", ""s, [](CFile* f) { int v; return ReadIntFromFile(&v, f); }},
  };
  for (const Case& c : cases) {
    TempFile file(c.bytes);
    CFile f;
    ASSERT_TRUE(f.Open(file.Path(), CFile::modeRead));
    EXPECT_FALSE(c.read(&f)) << c.what;
  }
}

TEST(RawFields, ReadIntThreeBytesBeforeTheEnd) {
  // Seven bytes hold one integer and three bytes of a second, so the second read has to fail.
  TempFile file("\x05\0\0\0\x01\x02\x03"s);
  CFile f;
  ASSERT_TRUE(f.Open(file.Path(), CFile::modeRead));
  int v = 0;
  EXPECT_TRUE(ReadIntFromFile(&v, &f));
  EXPECT_EQ(v, 5);
  EXPECT_FALSE(ReadIntFromFile(&v, &f));
}
}  // namespace
