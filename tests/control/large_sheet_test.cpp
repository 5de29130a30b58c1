// Sheets of many lines, through the registered control: what is too large is refused and told,
// and what is stored costs what it moves.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "framework/archive/archive.h"
#include "framework/archive/file.h"
#include "framework/com/com_object.h"
#include "support/container.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

constexpr int kEditCell = 1;

// Takes what a save writes without keeping it, as a container's file would: its length, its
// largest single write, and a fingerprint of the bytes.
class CountingStream final : public ComObject<IStream> {
 public:
  static std::uint64_t Fingerprint(std::uint64_t hash, const void* data, std::size_t size) {
    for (std::size_t at = 0; at < size; ++at) {
      hash = (hash ^ static_cast<const std::uint8_t*>(data)[at]) * 1099511628211ULL;
    }
    return hash;
  }
  static constexpr std::uint64_t kNoBytes = 14695981039346656037ULL;

  HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG size, ULONG* written) override {
    hash = Fingerprint(hash, data, size);
    total += size;
    largest = std::max<std::uint64_t>(largest, size);
    if (written) *written = size;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Read(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                   ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

  std::uint64_t total = 0;
  std::uint64_t largest = 0;
  std::uint64_t hash = kNoBytes;
};

class LargeSheetTest : public ControlTest {
 protected:
  Bytes Saved() {
    grid.Call("SaveGridSettings", false, file);
    return ReadFileBytes(file);
  }
  // What the container's stream gets, and what the control said it would need.
  std::pair<ComPtr<CountingStream>, std::uint64_t> SavedToStream() {
    const auto persist = grid.Query<IPersistStreamInit>();
    auto stream = MakeCom<CountingStream>();
    ULARGE_INTEGER size{};
    EXPECT_EQ(persist->GetSizeMax(&size), S_OK);
    EXPECT_EQ(persist->Save(stream.Get(), FALSE), S_OK);
    return {stream, size.QuadPart};
  }

  test::TempFolder folder;
  std::string file = folder.Path("grid.qvs");
  MessageBoxLog messages;
};

TEST_F(LargeSheetTest, ASpanRefusedForItsSizeIsToldAndChangesNothing) {
  const struct {
    const char* name;
    std::function<void(const Value&)> call;
    HRESULT error;
    const char* told;
  } cases[] = {
      {"InsertRow of 50,000,000", [](const Value& s) { s.Call("InsertRow", 2, 50000000, 1); },
       E_OUTOFMEMORY, "50000000 cells or lines are more than can be stored at once"},
      {"InsertRow of 2,000,000,000",
       [](const Value& s) { s.Call("InsertRow", 2, 2000000000, kEditCell); }, E_OUTOFMEMORY,
       "2000000000 cells or lines are more than can be stored at once"},
      {"InsertColumn", [](const Value& s) { s.Call("InsertColumn", 2, 50000000, kEditCell); },
       E_OUTOFMEMORY, "50000000 cells or lines"},
      {"AddRow", [](const Value& s) { s.Call("AddRow", 50000000, kEditCell); }, E_OUTOFMEMORY,
       "50000000 cells or lines"},
      {"AddColumn", [](const Value& s) { s.Call("AddColumn", 50000000, kEditCell); }, E_OUTOFMEMORY,
       "50000000 cells or lines"},
      {"a range's CellType",
       [](const Value& s) { s.Call("Range", 1, 1, 50000000, 1).Put("CellType", kEditCell); },
       E_OUTOFMEMORY, "50000000 cells or lines"},
      {"InsertRow past the last row",
       [](const Value& s) { s.Call("InsertRow", 2, 2147483640, kEditCell); }, E_INVALIDARG,
       "The sheet has room for 2147483586 more rows, not 2147483640."},
  };
  for (const Build build : kBothBuilds) {
    grid.Open({.build = build});
    const Value sheet = grid.Call("Sheet", 0);
    sheet.Put("NumRows", 60);
    sheet.Put("NumColumns", 5);
    grid.Call("SetCellText", 3, 2, 0, "kept");
    const Bytes before = Saved();
    for (const auto& [name, call, error, told] : cases) {
      SCOPED_TRACE(NameOf(build) + ": " + name);
      if (std::string_view(name) == "a range's CellType") sheet.Put("NumRows", 60000000);
      EXPECT_EQ(ErrorOf([&] { call(sheet); }), error);
      EXPECT_THAT(ErrorTextOf([&] { call(sheet); }), testing::StartsWith(told));
      sheet.Put("NumRows", 60);
      EXPECT_EQ(Saved(), before);
    }
  }
  EXPECT_THAT(messages.Take(), testing::IsEmpty());
}

// The span that a 32-bit host can store at once fits its address space, and one too large for
// what is left of it is refused before anything changes. What the host holds, it saves and loads.
TEST_F(LargeSheetTest, TypedSpansUpToTheBuildsLimitAreStoredAndNoMoreThanMemoryHolds) {
  constexpr int kLimit = sizeof(void*) == 4 ? 1 << 21 : 1 << 23;
  const Value sheet = grid.Call("Sheet", 0);
  sheet.Put("NumRows", 10);
  sheet.Put("NumColumns", 5);
  EXPECT_EQ(ErrorOf([&] { sheet.Call("InsertRow", 2, kLimit + 1, kEditCell); }), E_OUTOFMEMORY);
  EXPECT_EQ(sheet.Get("NumRows"), 10);
  // A 64-bit host has room for every span up to its limit; filling one is for a 32-bit host, whose
  // address space the limit has to fit.
  if (sizeof(void*) == 8) return;
  sheet.Call("InsertRow", 2, kLimit, kEditCell);
  EXPECT_EQ(sheet.Get("NumRows"), 10 + kLimit);
  EXPECT_EQ(sheet.Call("Cell", kLimit, 1).Get("CellType"), kEditCell);
  // Span after span, until a 32-bit host's memory runs out: each is stored whole or refused whole.
  int rows = 10 + kLimit;
  for (int spans = 1; sizeof(void*) == 4 && spans < 8; ++spans) {
    const HRESULT result = ErrorOf([&] { sheet.Call("InsertRow", 2, kLimit, kEditCell); });
    if (result != S_OK) {
      EXPECT_EQ(result, E_OUTOFMEMORY);
      EXPECT_EQ(sheet.Get("NumRows"), rows);
      break;
    }
    rows += kLimit;
    EXPECT_EQ(sheet.Get("NumRows"), rows);
  }
  // What the host holds, it can save: the file is written as it is made.
  grid.Call("SaveGridSettings", false, file);
  WIN32_FILE_ATTRIBUTE_DATA saved{};
  ASSERT_TRUE(GetFileAttributesEx(file.c_str(), GetFileExInfoStandard, &saved));
  const std::uint64_t fileSize = saved.nFileSizeLow + (std::uint64_t{saved.nFileSizeHigh} << 32);
  EXPECT_GT(fileSize, std::uint64_t{kLimit});
  // And so can its container, in a 32-bit host whose memory the sheet has filled.
  const auto [stream, sizeMax] = SavedToStream();
  EXPECT_GT(stream->total, fileSize);
  EXPECT_EQ(stream->total, sizeMax);

  // What it saved, it loads again: the file is read in pieces as the model is built, so that only
  // the model needs room.
  grid.Close();
  grid.Open();
  messages.Take();
  EXPECT_EQ(ErrorOf([&] { grid.Call("LoadGridSettings", file); }), S_OK);
  const Value loaded = grid.Call("Sheet", 0);
  EXPECT_EQ(loaded.Get("NumRows"), rows);
  // Every span went in at row 2, above the eight rows that the sheet had from there on.
  EXPECT_EQ(loaded.Call("Cell", rows - 9, 1).Get("CellType"), kEditCell);
  EXPECT_EQ(loaded.Call("Cell", rows - 8, 1).Get("CellType"), 0);
  EXPECT_THAT(messages.Take(), testing::IsEmpty());
}

#ifndef _WIN64
// Takes the address space that is left but about `leave` bytes, as other parts of a 32-bit host
// may have done. A span then runs out of memory on the way, although there was room when it began.
class AddressSpaceTaken {
 public:
  explicit AddressSpaceTaken(std::size_t leave) {
    taken_.reserve(1 << 16);
    for (std::size_t size = std::size_t{256} << 20; size >= kGranule; size /= 2) {
      while (taken_.size() < taken_.capacity()) {
        void* area = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
        if (!area) break;
        taken_.push_back({area, size});
      }
    }
    // The largest first, which leaves the heap room to grow.
    for (std::size_t given = 0; given < leave && !taken_.empty(); taken_.erase(taken_.begin())) {
      VirtualFree(taken_.front().first, 0, MEM_RELEASE);
      given += taken_.front().second;
    }
  }
  ~AddressSpaceTaken() { GiveBack(); }
  AddressSpaceTaken(const AddressSpaceTaken&) = delete;
  AddressSpaceTaken& operator=(const AddressSpaceTaken&) = delete;

  void GiveBack() {
    for (const auto& [area, size] : taken_) VirtualFree(area, 0, MEM_RELEASE);
    taken_.clear();
  }

 private:
  static constexpr std::size_t kGranule = 64 << 10;
  std::vector<std::pair<void*, std::size_t>> taken_;
};

// A span whose memory runs out half way gives every line back what it had, and says so.
TEST_F(LargeSheetTest, ASpanThatRunsOutOfMemoryOnTheWayChangesNothing) {
  static constexpr int kRows = 2000000;
  constexpr int kOtherCell = 5;
  const struct {
    const char* name;
    std::function<void(const Value&)> call;
    const char* told;
  } cases[] = {
      // Hiding needs the least, before the others have left the heap room to spare.
      {"hiding the rows", [](const Value& s) { s.Call("Rows", 1, kRows).Call("Show", false); },
       "There was not enough memory to store 1999999 lines"},
      {"the rows' CellType",
       [](const Value& s) { s.Call("Rows", 1, kRows).Put("CellType", kEditCell); },
       "There was not enough memory to store 1999999 lines at once, and nothing was changed."},
      {"the rows' FontBold", [](const Value& s) { s.Call("Rows", 1, kRows).Put("FontBold", true); },
       "There was not enough memory to store 1999999 lines"},
      {"a range's CellType",
       [](const Value& s) { s.Call("Range", 1, 1, kRows, 1).Put("CellType", kEditCell); },
       "There was not enough memory to store 1999999 cells"},
      {"the rows' FontSize, which the rows grow to",
       [](const Value& s) { s.Call("Rows", 1, kRows).Put("FontSize", 30); },
       "There was not enough memory to store 1999999 lines"},
      {"a range's FontBold",
       [](const Value& s) { s.Call("Range", 1, 1, kRows, 1).Put("FontBold", true); },
       "There was not enough memory to store 1999999 cells"},
      {"the rows' height",
       [](const Value& s) { s.Call("Rows", 1, kRows).Call("SetHeight", 30, 0); },
       "There was not enough memory to store 1999999 lines"},
  };
  for (const auto& [name, call, expected] : cases) {
    SCOPED_TRACE(name);
    // Out of user mode, so that no event asks the host about each line: the memory that runs out
    // is the control's.
    grid.Open({.userMode = false});
    const Value sheet = grid.Call("Sheet", 0);
    sheet.Put("NumRows", kRows);
    sheet.Put("NumColumns", 5);
    // Measured in points, rows grow to the size of a font set in them.
    sheet.Put("RowColUnits", 1);
    sheet.Call("Row", 3).Put("CellType", kOtherCell);
    sheet.Call("Row", 4).Put("FontItalic", true);
    sheet.Call("Cell", 6, 1).Put("FontItalic", true);
    grid.Call("SetCellText", 7, 1, 0, "kept");
    sheet.Call("Row", 8).Call("SetHeight", 40, 0);
    sheet.Call("Row", 9).Call("Show", false);
    const Bytes before = Saved();

    AddressSpaceTaken taken(std::size_t{96} << 20);
    const HRESULT result = ErrorOf([&] { call(sheet); });
    const std::string told = ErrorTextOf([&] { call(sheet); });
    taken.GiveBack();
    EXPECT_EQ(result, E_OUTOFMEMORY);
    EXPECT_THAT(told, testing::StartsWith(expected));
    EXPECT_EQ(sheet.Call("Cell", 3, 1).Get("CellType"), kOtherCell);
    EXPECT_EQ(sheet.Call("Cell", 5, 1).Get("FontBold"), false);
    EXPECT_EQ(sheet.Call("Cell", 6, 1).Get("FontItalic"), true);
    EXPECT_EQ(sheet.Call("Row", 8).Call("GetHeight", 0), 40.0F);
    EXPECT_EQ(sheet.Call("Row", 9).Call("IsHidden"), true);
    EXPECT_EQ(sheet.Call("Row", 10).Call("IsHidden"), false);
    EXPECT_EQ(Saved(), before);
  }
  EXPECT_THAT(messages.Take(), testing::IsEmpty());
}
#endif

// A container's stream gets the archive in pieces, with the bytes of the whole: the property list
// around the archive that SaveGridSettings writes.
TEST_F(LargeSheetTest, AStreamSaveIsWrittenInPiecesAsTheWholeArchive) {
  for (const Build build : kBothBuilds) {
    SCOPED_TRACE(NameOf(build));
    grid.Open({.build = build});
    const Value sheet = grid.Call("Sheet", 0);
    sheet.Call("InsertRow", 1, 20000, kEditCell);
    grid.Call("SetCellText", 3, 2, 0, "kept");
    const auto whole = std::get<std::string>(grid.Save(Medium::kStream));
    const auto [stream, sizeMax] = SavedToStream();
    EXPECT_EQ(stream->total, whole.size());
    EXPECT_EQ(sizeMax, whole.size());
    EXPECT_EQ(stream->hash,
              CountingStream::Fingerprint(CountingStream::kNoBytes, whole.data(), whole.size()));
    EXPECT_LT(stream->largest * 8, stream->total) << "written at once";

    const Bytes archive = Saved();
    std::uint32_t length = 0;
    const std::string name = "GridSettings";
    const auto at = whole.find(name);
    ASSERT_NE(at, std::string::npos);
    std::memcpy(&length, &whole[at + name.size()], sizeof length);
    EXPECT_EQ(length, sizeof(std::uint32_t) + archive.size());
    EXPECT_EQ(whole.compare(at + name.size() + 2 * sizeof length, archive.size(),
                            reinterpret_cast<const char*>(archive.data()), archive.size()),
              0);
    std::memcpy(&length, &whole[at + name.size() + sizeof length], sizeof length);
    EXPECT_EQ(length, archive.size());
    EXPECT_EQ(whole.substr(0, 4), "QVP1");
    std::memcpy(&length, &whole[4], sizeof length);
    EXPECT_EQ(length, whole.size() - 8);
  }
}

#ifndef _WIN64
// A file of some 2,000,000 typed rows, saved in a 32-bit host, loads back whole.
TEST_F(LargeSheetTest, AFileOfTwoMillionTypedRowsLoadsBack) {
  const Value sheet = grid.Call("Sheet", 0);
  sheet.Put("NumRows", 10);
  sheet.Call("InsertRow", 2, 2097152, kEditCell);
  grid.Call("SaveGridSettings", false, file);
  grid.Close();
  grid.Open();
  grid.Call("LoadGridSettings", file);
  EXPECT_EQ(grid.Call("Sheet", 0).Get("NumRows"), 10 + 2097152);
  EXPECT_EQ(grid.Call("Sheet", 0).Call("Cell", 2097152, 1).Get("CellType"), kEditCell);
  EXPECT_THAT(messages.Take(), testing::IsEmpty());
}
#endif

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Typed rows that an insert moves cost it about what they would cost it to make.
TEST_F(LargeSheetTest, InsertingAmongTypedRowsCostsWhatItMoves) {
  constexpr int kRows = 100000;
  const auto insertTime = [&](int typedRows) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      grid.Open();
      const Value sheet = grid.Call("Sheet", 0);
      if (typedRows > 0) sheet.Call("InsertRow", 1, typedRows, kEditCell);
      best = std::min(best, SecondsOf([&] { sheet.Call("InsertRow", 1, kRows, kEditCell); }));
      EXPECT_EQ(sheet.Get("NumRows"), 2 + typedRows + kRows);
    }
    return best;
  };
  const double amongTyped = insertTime(kRows);
  const double intoEmpty = insertTime(0);
  EXPECT_LT(amongTyped, 4 * intoEmpty) << amongTyped << " s against " << intoEmpty << " s";
}

// Nothing of the old lines stays behind, to come back on new ones or to be moved by every insert.
TEST_F(LargeSheetTest, ClearingWithSettingsLeavesNoStateOfTheOldLines) {
  const auto clearedAndGrown = [&](Build build, bool used) {
    grid.Open({.build = build});
    const Value sheet = grid.Call("Sheet", 0);
    if (used) {
      sheet.Call("InsertRow", 1, 40000, kEditCell);
      sheet.Call("InsertColumn", 1, 20, 5);
      sheet.Call("SetRowHeight", 3, 40.0F, short{0});
      sheet.Call("SetColWidth", 2, 90.0F, short{0});
      sheet.Call("ShowRow", 4, false);
      sheet.Call("Range", 1, 1, 3, 3).Put("CellType", 10);
    }
    grid.Call("ClearSheet", 0, true, true);
    sheet.Call("AddRow", 8, kEditCell);
    sheet.Call("AddColumn", 4, 0);
    return Saved();
  };
  for (const Build build : kBothBuilds) {
    EXPECT_EQ(clearedAndGrown(build, true), clearedAndGrown(build, false)) << NameOf(build);
  }
}

// A size of about 2^31 pixels would push the lines below it out of the ints that count positions.
TEST_F(LargeSheetTest, HugeSizesAreCutWherePositionsStillAddUp) {
  constexpr short kPixels = 0;
  constexpr short kPoints = 1;
  constexpr float kHuge = 1E30F;
  for (const Build build : kBothBuilds) {
    SCOPED_TRACE(NameOf(build));
    grid.Open({.build = build});
    const Value sheet = grid.Call("Sheet", 0);
    sheet.Put("NumRows", 12);
    sheet.Put("NumColumns", 5);
    sheet.Call("SetRowHeight", 1, kHuge, kPixels);
    sheet.Call("SetColWidth", 1, kHuge, kPixels);
    EXPECT_EQ(sheet.Call("GetRowHeight", 1, kPixels), 32767.0);
    EXPECT_EQ(sheet.Call("GetColWidth", 1, kPixels), 32767.0);
    sheet.Call("SetRowHeight", 3, kHuge, kPoints);
    EXPECT_EQ(sheet.Call("GetRowHeight", 3, kPoints), 24575.0);

    grid.On("OnChangeRowHeight", [](Event& event) { event.Set(1, 1E30F); });
    sheet.Call("SetRowHeight", 4, 20.0F, kPixels);
    grid.On("OnChangeRowHeight", nullptr);
    EXPECT_EQ(sheet.Call("GetRowHeight", 4, kPixels), 32767.0);
  }
}

// Writing to a device could block the host or send the data elsewhere; a NUL would cut the path.
TEST_F(LargeSheetTest, WrittenPathsAreCheckedAsReadOnesAre) {
  const std::string devices[] = {"CON",
                                 "nul",
                                 "NUL.txt",
                                 folder.Path("LPT1.log"),
                                 "\\\\.\\pipe\\quorvex",
                                 std::string("CON\0.txt", 8)};
  grid.Call("SetCellText", 1, 1, 0, "a");
  for (const std::string& path : devices) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ErrorOf([&] { grid.Call("SaveGridSettings", false, path); }),
              HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME));
    EXPECT_EQ(ErrorOf([&] {
                grid.Call("Sheet", 0).Call("Export", path, ",", "|", true, true, true, true, false);
              }),
              HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME));
    EXPECT_EQ(messages.Take().size(), 2U);
  }
  EXPECT_THAT(folder.Files(), testing::IsEmpty());
}

}  // namespace
}  // namespace qv
