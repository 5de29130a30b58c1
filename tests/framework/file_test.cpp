#include "framework/archive/file.h"

#include <gtest/gtest.h>

#include "framework/archive/archive.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using Names = std::vector<std::string>;

TEST(FileTest, WritingReplacesTheWholeFileAndSparesItsNeighbours) {
  const test::TempFolder folder;
  const std::string path = folder.Path("a.qvs");
  WriteFileBytes(path + ".~0", Bytes{9});
  for (const Bytes& bytes : {Bytes{1, 2, 3}, Bytes{4}, Bytes{}}) {
    WriteFileBytes(path, bytes);
    EXPECT_EQ(ReadFileBytes(path), bytes);
  }
  EXPECT_EQ(ReadFileBytes(path + ".~0"), Bytes{9});
  EXPECT_EQ(folder.Files(), (Names{"a.qvs", "a.qvs.~0"}));
}

TEST(FileTest, AFailedWriteLeavesTheOldFileAndNothingElse) {
  const test::TempFolder folder;
  const std::string path = folder.Path("a.qvs");
  WriteFileBytes(path, Bytes{1, 2});
  const HANDLE held =
      CreateFile(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_THROW(WriteFileBytes(path, Bytes{3}), FileException);
  EXPECT_EQ(ReadFileBytes(path), (Bytes{1, 2}));
  CloseHandle(held);
  EXPECT_EQ(folder.Files(), Names{"a.qvs"});
}

TEST(FileTest, MissingFilesAndFoldersThrow) {
  const test::TempFolder folder;
  EXPECT_THROW(ReadFileBytes(folder.Path("none")), FileException);
  EXPECT_THROW(WriteFileBytes(folder.Path("none\\a.qvs"), Bytes{1}), FileException);
}

}  // namespace
}  // namespace qv
