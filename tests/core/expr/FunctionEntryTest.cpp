/*
 * Checks that an entry's text and its compiled tree stay in step when the entry is written, read
 * back, copied or asked about its references. The file tests write inside an inner block, so the
 * writing CFile is gone before the bytes are compared or the path is opened again. The stored form
 * holds the text alone, and reading compiles it anew, so a text that fails to compile still makes
 * the round trip but comes back without a tree.
 */
#include "core/expr/FunctionEntry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/expr/FunctionNode.h"
#include "core/util/RawFields.h"
#include "platform/CFile.h"

namespace {
class FunctionEntryFile : public ::testing::Test {
 protected:
  // Named after the running test, so two tests of this fixture never use the same file.
  std::string path = (std::filesystem::path(::testing::TempDir()) /
                      ("entry_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                         .string();
  void TearDown() override { std::filesystem::remove(path); }

  std::vector<unsigned char> Bytes() const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(FunctionEntryFile, AnEmptyTextRoundTripsAsFourZeroBytes) {
  {
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate));
    EXPECT_TRUE(FunctionEntry().WriteOnFile(&file));
  }
  EXPECT_EQ(Bytes(), (std::vector<unsigned char>{0, 0, 0, 0}));
  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead));
  FunctionEntry entry;
  // The entry starts with a tree, so the null tree below shows that reading an empty text clears
  // it.
  entry.SetText("X");
  EXPECT_FALSE(entry.ReadFromFile(&file));
  EXPECT_EQ(entry.Text, "");
  EXPECT_EQ(entry.Tree, nullptr);
}

TEST_F(FunctionEntryFile, ATextIsStoredAndCompiledAgainOnReading) {
  {
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate));
    FunctionEntry good;
    good.SetText("a[0] * x");
    FunctionEntry bad;
    bad.SetText("2*(");
    good.WriteOnFile(&file);
    bad.WriteOnFile(&file);
  }
  // A record is the text length as four bytes, lowest first, then the characters without a
  // terminator: 8 for "a[0] * x", spaces included.
  const std::vector<unsigned char> expected = {8, 0, 0, 0, 'a', '[', '0', ']', ' ', '*', ' ', 'x',
                                               3, 0, 0, 0, '2', '*', '('};
  EXPECT_EQ(Bytes(), expected);

  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead));
  FunctionEntry entry;
  ASSERT_TRUE(entry.ReadFromFile(&file));
  const double A[] = {4.0};
  EXPECT_EQ(entry.Text, "a[0] * x");
  EXPECT_EQ(entry.Tree->Eval(2.5, A, {}, {}, {}), 10.0);
  // The second record is consumed in full although it does not compile, which is why no bytes are
  // left.
  EXPECT_FALSE(entry.ReadFromFile(&file));
  EXPECT_EQ(entry.Text, "2*(");
  EXPECT_EQ(entry.Tree, nullptr);
  EXPECT_EQ(file.BytesLeft(), 0);
}

TEST_F(FunctionEntryFile, AShortReadLeavesTheTreeAlone) {
  {
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate));
    // The length promises 10 characters but 3 follow, so the read fails before anything is
    // compiled.
    WriteIntOnFile(10, &file);
    file.Write("X+1", 3);
  }
  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead));
  FunctionEntry entry;
  entry.SetText("X");
  const FunctionNode* before = entry.Tree.get();
  EXPECT_FALSE(entry.ReadFromFile(&file));
  EXPECT_EQ(entry.Tree.get(), before);
}

TEST(FunctionEntry, CopyToCompilesAFreshTree) {
  FunctionEntry source;
  source.SetText("X*3");
  FunctionEntry target;
  target.SetText("W[1]+1");
  source.CopyTo(&target);
  EXPECT_EQ(target.Text, "X*3");
  ASSERT_NE(target.Tree, nullptr);
  EXPECT_NE(target.Tree, source.Tree);
  EXPECT_EQ(target.Tree->Eval(2, {}, {}, {}, {}), 6);

  FunctionEntry failed;
  failed.SetText("FOO(X)");
  failed.CopyTo(&target);
  EXPECT_EQ(target.Text, "FOO(X)");
  EXPECT_EQ(target.Tree, nullptr);
}

TEST(FunctionEntry, CheckReferencesGivesOneWithoutATree) {
  const std::vector<int> valid(100, 0);
  FunctionEntry entry;
  EXPECT_EQ(entry.CheckReferences(valid, 100), 1);
  // valid[3] is 0, so W[3] is refused with 0; P[3] does not depend on that table and gives 2.
  entry.SetText("W[3]");
  EXPECT_EQ(entry.CheckReferences(valid, 100), 0);
  entry.SetText("P[3]");
  EXPECT_EQ(entry.CheckReferences(valid, 100), 2);
}
}  // namespace
