#include "protocols/SaveReplacing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/protocols/FileSizeLimit.h"

namespace {
namespace fs = std::filesystem;

class SaveReplacing : public ::testing::Test {
 protected:
  SaveReplacing() {
    std::string pattern = (fs::temp_directory_path() / "trellisoria-save-XXXXXX").string();
    folder = mkdtemp(pattern.data());
  }
  ~SaveReplacing() override {
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder, ignored);
  }

  std::string Path(const std::string& name) const { return (folder / name).string(); }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
  // Saves text to path; called tells whether the writer was asked at all.
  static bool Save(const std::string& path, const std::string& text, bool* called = nullptr) {
    return SaveFileReplacing(path, [&](CFile* file) {
      if (called != nullptr) *called = true;
      return file->Write(text.data(), text.size());
    });
  }
  // The names in the folder, so that a test sees no temporary file left.
  std::size_t Entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})); }

  fs::path folder;
};

TEST_F(SaveReplacing, ANewFileAndAReplacedOneKeepingItsPermissions) {
  const std::string path = Path("a.txt");
  ASSERT_TRUE(Save(path, "first"));
  EXPECT_EQ(Read(path), "first");
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(Save(path, "second"));
  EXPECT_EQ(Read(path), "second");
  EXPECT_EQ(Mode(path), 0640u);
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(SaveReplacing, AWriteThatFailsHalfWayKeepsTheOldFile) {
  const std::string path = Path("a.txt");
  Write(path, "old settings");
  bool saved = true;
  {
    ScopedFileSizeLimit limit(4096);
    if (!limit.Active()) GTEST_SKIP() << "the host refuses a file size limit";
    saved = Save(path, std::string(100000, 'x'));
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(Read(path), "old settings");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(SaveReplacing, AReadOnlyFileIsRefusedBeforeAnythingIsWritten) {
  // Without any write bit the file counts as read-only also for a user, such
  // as root, whom the system would let write it.
  const std::string path = Path("a.txt");
  Write(path, "keep");
  ::chmod(path.c_str(), 0444);
  bool called = false;
  EXPECT_FALSE(Save(path, "new", &called));
  EXPECT_FALSE(called);
  EXPECT_EQ(Read(path), "keep");
  EXPECT_EQ(Mode(path), 0444u);
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(SaveReplacing, ASymbolicLinkIsSavedThroughToTheFileItNames) {
  fs::create_directories(folder / "real");
  const std::string real = Path("real/model.mod");
  Write(real, "old");
  ::chmod(real.c_str(), 0600);
  // A relative link to a relative link.
  fs::create_symlink("real/model.mod", folder / "inner");
  fs::create_symlink("inner", folder / "outer");
  ASSERT_TRUE(Save(Path("outer"), "new"));
  EXPECT_TRUE(fs::is_symlink(folder / "outer"));
  EXPECT_TRUE(fs::is_symlink(folder / "inner"));
  EXPECT_EQ(Read(real), "new");
  EXPECT_EQ(Mode(real), 0600u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "real"), {}), 1);

  // A link whose file does not exist yet: the file is created where it points.
  fs::create_symlink(folder / "real" / "later.mod", folder / "dangling");
  ASSERT_TRUE(Save(Path("dangling"), "made"));
  EXPECT_TRUE(fs::is_symlink(folder / "dangling"));
  EXPECT_EQ(Read(Path("real/later.mod")), "made");

  // A link to a read-only file is refused like the file.
  ::chmod(real.c_str(), 0400);
  EXPECT_FALSE(Save(Path("outer"), "again"));
  EXPECT_EQ(Read(real), "new");
}

TEST_F(SaveReplacing, AWriterThatFailsLeavesNoTrace) {
  const std::string path = Path("a.txt");
  Write(path, "old");
  EXPECT_FALSE(SaveFileReplacing(path, [](CFile*) { return false; }));
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Entries(), 1u);
}
}  // namespace
