/*
 * Checks length-prefixed strings, positioned transfers, a packed time record and number text by
 * comparing exact file bytes and the position the caller holds. The tests share the fixture's
 * temporary path and CFile. A test that writes closes f before it looks at the bytes or reopens
 * the path for reading. The position belongs to the caller, and the calls move it only when they
 * succeed.
 */
#include "core/util/FileFields.h"

#include <gtest/gtest.h>

#include "core/util/RawFields.h"
#include "tests/core/util/TempFile.h"

namespace {
using namespace std::string_literals;

class FileFields : public ::testing::Test {
 protected:
  TempFile file;
  CFile f;
};

TEST_F(FileFields, CountedStringAdvancesByItsFieldLength) {
  ASSERT_TRUE(f.Open(file.Path(), CFile::modeCreate));
  // The position starts at 10 although the file is empty, and the bytes still land at its start.
  // The counted writer therefore only adds to the counter: 4 + 3 for "abc" and 4 for the empty
  // string.
  std::uint64_t position = 10;
  WriteStringOnFileCounted(&position, "abc", &f);
  WriteStringOnFileCounted(&position, "", &f);
  f.Close();
  EXPECT_EQ(position, 10u + 7u + 4u);
  EXPECT_EQ(file.Read(), "\x03\0\0\0abc\0\0\0\0"s);

  ASSERT_TRUE(f.Open(file.Path(), CFile::modeRead));
  std::uint64_t readPosition = 0;
  std::string s;
  EXPECT_TRUE(ReadStringFromFileCounted(&readPosition, s, &f));
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(readPosition, 7u);
  EXPECT_TRUE(ReadStringFromFileCounted(&readPosition, s, &f));
  EXPECT_EQ(readPosition, 11u);
  // Both records end at 11, so no length is left to read and the position must stay there.
  EXPECT_FALSE(ReadStringFromFileCounted(&readPosition, s, &f));
  EXPECT_EQ(readPosition, 11u);
}

TEST_F(FileFields, PositionedTransfersMixWithCountedStrings) {
  ASSERT_TRUE(f.Open(file.Path(), CFile::modeCreate));
  std::uint64_t position = 0;
  const char head[] = "HDR";
  EXPECT_TRUE(WriteBytesOnFileAt(&f, &position, 3, head));
  WriteStringOnFileCounted(&position, "xy", &f);
  const std::int32_t tail = 0x01020304;
  EXPECT_TRUE(WriteBytesOnFileAt(&f, &position, sizeof tail, &tail));
  f.Close();
  EXPECT_EQ(position, 3u + 6u + 4u);
  EXPECT_EQ(file.Read(), "HDR\x02\0\0\0xy\x04\x03\x02\x01"s);

  ASSERT_TRUE(f.Open(file.Path(), CFile::modeRead));
  // The tail begins at 3 + 6 = 9. The file has just been reopened, so the read has to seek there
  // by itself.
  std::uint64_t readPosition = 9;
  std::int32_t value = 0;
  EXPECT_TRUE(ReadBytesFromFileAt(&f, &readPosition, sizeof value, &value));
  EXPECT_EQ(value, 0x01020304);
  EXPECT_EQ(readPosition, 13u);
}

TEST_F(FileFields, FailedReadsLeaveThePositionAlone) {
  file.Write("0123456789");
  ASSERT_TRUE(f.Open(file.Path(), CFile::modeRead));
  char buffer[16] = {};
  std::uint64_t position = 6;
  // Five bytes from 6 would end at 11, one past the ten bytes of the file.
  EXPECT_FALSE(ReadBytesFromFileAt(&f, &position, 5, buffer));
  EXPECT_EQ(position, 6u);
  // Cut to 32 bits, this count would be 0 and the one passed to ReadBytesFromFile below would be
  // 2. Both could then pass as short reads, so the full width has to be tested.
  EXPECT_FALSE(ReadBytesFromFileAt(&f, &position, 1ull << 32, buffer));
  EXPECT_EQ(position, 6u);
  EXPECT_FALSE(ReadBytesFromFile(&f, (1ull << 32) + 2, buffer));
  EXPECT_TRUE(ReadBytesFromFileAt(&f, &position, 4, buffer));
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(position, 10u);
}

TEST_F(FileFields, SystemTimeRecordRepeatsTheMinute) {
  ASSERT_TRUE(f.Open(file.Path(), CFile::modeCreate));
  SYSTEMTIME t;
  t.wYear = 2020;
  t.wMonth = 6;
  t.wDay = 11;
  t.wDayOfWeek = 4;
  t.wHour = 14;
  t.wMinute = 5;
  t.wSecond = 9;
  t.wMilliseconds = 250;
  EXPECT_TRUE(WriteSystemTimeOnFile(&t, &f));
  f.Close();
  // The order is day, weekday, hour, milliseconds, minute, minute again, month, second, year, each
  // as a 16-bit word with the low byte first.
  const std::uint16_t words[] = {11, 4, 14, 250, 5, 5, 6, 9, 2020};
  std::string expected;
  for (std::uint16_t w : words) {
    expected += static_cast<char>(w & 0xff);
    expected += static_cast<char>(w >> 8);
  }
  EXPECT_EQ(file.Read(), expected);
}

TEST_F(FileFields, ValueTextHasFiveDigitsAndTwoBlanks) {
  ASSERT_TRUE(f.Open(file.Path(), CFile::modeCreate));
  for (double v : {0.5, 1.0, 12345.6, 123456.0, 0.0}) WriteValueTextOnFile(v, &f);
  f.Close();
  EXPECT_EQ(file.Read(), "0.5  1.  12346  1.2346e+005  0.  ");
}
}  // namespace
