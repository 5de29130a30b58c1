/*
 * Writes, replaces and reads real files in a temporary folder. The tests compare contents and also
 * list the folder, so a helper file left over from a write would be noticed. Failures must arrive
 * as FileException and leave the previous contents readable. Reading is covered both for whole
 * files and through a reader that moves forward piece by piece.
 */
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
  // The contents get shorter after the first round and end empty, so bytes left from a longer
  // version would show.
  for (const Bytes& bytes : {Bytes{1, 2, 3}, Bytes{4}, Bytes{}}) {
    WriteFileBytes(path, bytes);
    EXPECT_EQ(ReadFileBytes(path), bytes);
  }
  // However a write works internally, it must not use or remove a neighbour with a similar name.
  EXPECT_EQ(ReadFileBytes(path + ".~0"), Bytes{9});
  EXPECT_EQ(folder.Files(), (Names{"a.qvs", "a.qvs.~0"}));
}

TEST(FileTest, AFailedWriteLeavesTheOldFileAndNothingElse) {
  const test::TempFolder folder;
  const std::string path = folder.Path("a.qvs");
  WriteFileBytes(path, Bytes{1, 2});
  // This handle lets others read but not write, delete or rename, so the replacement fails.
  // Reading still works only if the reader tolerates an open writer.
  const HANDLE held =
      CreateFile(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_THROW(WriteFileBytes(path, Bytes{3}), FileException);
  EXPECT_EQ(ReadFileBytes(path), (Bytes{1, 2}));
  // Closed before the folder is cleaned up, since the open handle would block deleting the file.
  CloseHandle(held);
  EXPECT_EQ(folder.Files(), Names{"a.qvs"});
}

TEST(FileTest, AFileReadInPiecesEndsWhereItEnds) {
  const test::TempFolder folder;
  const std::string path = folder.Path("a.qvs");
  WriteFileBytes(path, Bytes{1, 2, 3, 4, 5});
  FileReader file(path);
  EXPECT_EQ(file.Size(), 5U);
  Bytes first(2);
  Bytes rest(4);
  file.Read(first);
  EXPECT_EQ(first, (Bytes{1, 2}));
  // Three bytes remain but four are asked for; that is an error, not a short read.
  EXPECT_THROW(file.Read(rest), FileException);
  for (const std::string& device :
       {std::string("CON"), std::string("\\\\.\\pipe\\a"), std::string("CON\0.qvs", 8)}) {
    // The reader takes files only, no devices or pipes. The last name seems to end in .qvs, but a
    // C string call would stop at the embedded null and open CON.
    EXPECT_THROW(FileReader{device}, FileException) << device;
  }
}

// A file past 2 GB, which a 64-bit host can save, is read in pieces; whole, it is refused.
TEST(FileTest, AFilePastTwoGigabytesIsReadInPiecesOnly) {
  const test::TempFolder folder;
  const std::string path = folder.Path("large.qvs");
  // 2147483651 bytes, just above the largest signed 32-bit number, so a size kept in 32 signed
  // bits would turn negative.
  constexpr std::int64_t kSize = (std::int64_t{1} << 31) + 3;
  {
    // Sparse: the bytes are zeros that take no room.
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end{};
    end.QuadPart = kSize;
    EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    // The handle shares nothing, so the file cannot be read until it is closed.
    CloseHandle(file);
  }
  EXPECT_THROW(ReadFileBytes(path), FileException);
  FileReader file(path);
  EXPECT_EQ(static_cast<std::int64_t>(file.Size()), kSize);
  // Filled with ones first, so that the zeros afterwards prove that the read wrote them.
  Bytes first(4, 1);
  file.Read(first);
  EXPECT_EQ(first, Bytes(4, 0));
}

TEST(FileTest, MissingFilesAndFoldersThrow) {
  const test::TempFolder folder;
  EXPECT_THROW(ReadFileBytes(folder.Path("none")), FileException);
  // A write does not create the missing folder.
  EXPECT_THROW(WriteFileBytes(folder.Path("none\\a.qvs"), Bytes{1}), FileException);
}

}  // namespace
}  // namespace qv
