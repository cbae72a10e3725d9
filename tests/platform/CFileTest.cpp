/*
 * Exercises CFile on real files: scratch files in the system's temporary directory and the device
 * /dev/full. The round trips write through one CFile, end its use, and read back through a second
 * one, so the bytes compared have been through the file. The failure tests look at HasFailed,
 * which reports a write that was refused as well as one that the device could not take.
 */
#include "platform/CFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}
}  // namespace

TEST(CFileTest, WrittenBytesReadBackWithPositionAndLength) {
  std::string path = TempPath("trellisoria_cfile_round_trip.bin");
  {
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate));
    EXPECT_TRUE(file.Write("abcdef", 6));
    file.Close();
    EXPECT_FALSE(file.HasFailed());
  }
  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead));
  EXPECT_EQ(file.GetLength(), 6);
  ASSERT_TRUE(file.Seek(2, CFile::begin));
  char buffer[8] = {};
  // Seeking to 2 in a file of 6 bytes leaves 4, so a request for 8 comes back short. The zeroed
  // buffer then ends "cdef" for the string comparison.
  EXPECT_EQ(file.Read(buffer, 8), 4u);
  EXPECT_STREQ(buffer, "cdef");
  EXPECT_EQ(file.GetPosition(), 6);
  EXPECT_EQ(file.BytesLeft(), 0);
  file.Close();
  std::remove(path.c_str());
}

TEST(CFileTest, ReadWriteModeSwitchesBetweenReadingAndWriting) {
  std::string path = TempPath("trellisoria_cfile_read_write.bin");
  {
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate));
    // There is no Close here: the open below relies on the end of the scope to bring the ten bytes
    // into the file.
    file.Write("0123456789", 10);
  }
  {
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    char two[2];
    ASSERT_EQ(file.Read(two, 2), 2u);
    // The read ended at position 2, so "xy" replaces the bytes "23", and the read after it has to
    // go on at position 4.
    EXPECT_TRUE(file.Write("xy", 2));
    char next[2];
    ASSERT_EQ(file.Read(next, 2), 2u);
    EXPECT_EQ(std::memcmp(next, "45", 2), 0);
    file.Close();
    EXPECT_FALSE(file.HasFailed());
  }
  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead));
  char all[10];
  ASSERT_EQ(file.Read(all, 10), 10u);
  EXPECT_EQ(std::memcmp(all, "01xy456789", 10), 0);
  file.Close();
  std::remove(path.c_str());
}

TEST(CFileTest, AWriteThatCannotReachTheDiskIsFlagged) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  CFile file;
  ASSERT_TRUE(file.Open("/dev/full", CFile::modeCreate));
  // The result is not checked, because buffered data may meet the full device only in Close;
  // HasFailed is therefore asked afterwards.
  file.Write("data", 4);
  file.Close();
  EXPECT_TRUE(file.HasFailed());
}

TEST(CFileTest, WritingAFileOpenedForReadingIsFlagged) {
  std::string path = TempPath("trellisoria_cfile_read_only.bin");
  {
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate));
  }
  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead));
  EXPECT_FALSE(file.Write("x", 1));
  EXPECT_TRUE(file.HasFailed());
  file.Close();
  std::remove(path.c_str());
}
