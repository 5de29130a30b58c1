// One operation on a sheet whose rows are the records of a host's source. The sheet keeps only how
// many rows are loaded and, where the source uses them, their bookmarks; every text is read from
// and written to the source. Failures go into the error record.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/add_row.h"
#include "binding/record_source.h"
#include "model/record_binding.h"
#include "model/sheet.h"

namespace qv {

// The bookmark of a row whose record has been announced but not visited. It is looked up on first
// use, because a source must not be moved while it is notifying.
inline Variant UnknownBookmark() { return Variant::Null(); }

class BoundSheet final : private NewRecord {
 public:
  BoundSheet(CSheet& sheet, std::unique_ptr<RecordSource> source)
      : sheet_(sheet), fill_(sheet.Fill()), source_(std::move(source)) {}

  // bound_sheet_loading.cpp
  void SetUp();
  bool FillCache();

  // bound_sheet.cpp
  std::string Read(CellPos cell, int field);
  void Write(CellPos cell, const std::string& text);
  std::vector<RowRun> DeleteRecords(RowRun rows);

 private:
  // While it lives, nothing else is let through to the source, which has one current record.
  class Turn {
   public:
    enum class Purpose { Reading, Changing };

    Turn(BoundSheet& bound, Purpose purpose);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    CSheet& sheet_;
    Purpose purpose_;
  };

  static constexpr CellPos kNoCell{};

  // bound_sheet.cpp
  bool IsBusy() const { return fill_.sourceBusy || IsCommittingAddRow(sheet_); }
  // Runs a step. When that throws, records the text at the cell and shows the source's own errors.
  bool Attempt(CellPos cell, const char* failure, const std::function<void()>& step);
  std::string ReadHeader(CellPos cell, int field);
  void GoToRecordOf(int row);
  int PositionOf(int row) const;
  bool DeleteRecordOf(int row, std::vector<int>& deleted);

  bool Create() override;
  bool Write(BoundColumn target, const std::string& text) override;
  bool Store() override;
  void Cancel() override { source_->DropChanges(); }

  // bound_sheet_loading.cpp
  bool SetUpColumns();
  // A source that cannot say how many fields it has is let go of, once it has been told.
  void DropSource(const std::string& why);
  bool IsRowsetInDesignMode();
  bool WantsMoreRows(int row) const;
  void FetchMoreRows();
  void Load(bool fromStart);
  RecordAddress LastLoadedRecord();
  // Nothing for a row that has no record.
  std::optional<RecordAddress> AddressOf(int storedRow);
  void LookUpBookmarks(int lastRow);

  CSheet& sheet_;
  FillState& fill_;
  std::unique_ptr<RecordSource> source_;
  int writtenRow_ = 0;
};

}  // namespace qv
