/*
 * Buffers what is typed into the add row and turns it into one record when the grid commits.
 * WriteAddRow takes the phase from StateOf and either keeps the text or runs one step of the
 * NewRecord. The steps share newRecordOpen: Create sets it, and Fill and Store do nothing without
 * it, so a failed step ends the commit. The buffer lives in the source, is indexed by field, not
 * column, and keeps its texts when a step fails.
 */
#include "binding/add_row.h"

#include <utility>
#include <vector>

#include "binding/data_errors.h"
#include "model/sheet.h"

namespace qv {
namespace {

constexpr int kBufferedFields = 1024;

// The source keeps one state for all its sheets.
AddRowState StateOf(const CSheet& sheet) {
  const CQVDataSource* source = sheet.Owner();
  if (!source || !source->GetEditMode().active) return {};
  return source->GetEditMode().sheet == source->IndexOf(sheet) ? source->GetEditMode()
                                                               : AddRowState();
}

bool Holds(const std::vector<std::string>& buffer, int field) {
  return field >= 0 && field < std::ssize(buffer);
}

std::string BufferedText(const CSheet& sheet, int field) {
  if (!sheet.Owner()) return {};
  const std::vector<std::string>& buffer = sheet.Owner()->NewRowBuffer();
  return Holds(buffer, field) ? buffer[field] : std::string();
}

void GiveUp(CSheet& sheet, NewRecord& record) {
  // The flag goes down before Cancel runs, so a repeated or nested call does not cancel twice.
  if (std::exchange(sheet.Fill().newRecordOpen, false)) record.Cancel();
}

void Create(CSheet& sheet, NewRecord& record) {
  GiveUp(sheet, record);  // The host may have kept the last commit from reaching its end.
  sheet.Fill().newRecordOpen = record.Create();
}

void Fill(CSheet& sheet, NewRecord& record) {
  if (!sheet.Fill().newRecordOpen) return;
  for (const BoundColumn& target : BoundColumnsOf(sheet)) {
    if (!record.Write(target, BufferedText(sheet, target.field))) return GiveUp(sheet, record);
  }
}

void Store(CSheet& sheet, NewRecord& record) {
  if (!sheet.Fill().newRecordOpen) return;
  if (!record.Store()) return GiveUp(sheet, record);
  sheet.Fill().newRecordOpen = false;
  if (sheet.Owner()) sheet.Owner()->NewRowBuffer().clear();
}

}  // namespace

bool WriteAddRow(CSheet& sheet, CellPos cell, const std::string& text, NewRecord& record) {
  const AddRowState state = StateOf(sheet);
  if (!state.active || (cell.row != state.row && state.phase != AddRowPhase::FillRecord)) {
    // With row 7 in StoreRecord and its record open, a write to row 3 is reported as failed but
    // counts as handled, because an ordinary write would move the source off the new record.
    // Outside a commit, a record left open is cancelled and the caller writes as usual.
    if (!IsCommittingAddRow(sheet)) {
      GiveUp(sheet, record);
      return false;
    }
    RecordReportedError(sheet, cell, "Update Failed");
    return true;
  }

  std::vector<std::string>& buffer = sheet.Owner()->NewRowBuffer();
  switch (state.phase) {
    case AddRowPhase::Start:
    case AddRowPhase::Pending:
      // Sized only when empty, so texts typed earlier in other cells stay.
      if (buffer.empty()) buffer.resize(kBufferedFields);
      if (const int field = sheet.GetColumnField(cell.column); Holds(buffer, field)) {
        buffer[field] = text;
      }
      break;
    case AddRowPhase::CreateRecord:
      Create(sheet, record);
      break;
    case AddRowPhase::FillRecord:
      Fill(sheet, record);
      break;
    case AddRowPhase::StoreRecord:
      Store(sheet, record);
      break;
  }
  return true;
}

std::optional<std::string> ReadAddRow(const CSheet& sheet, CellPos cell) {
  const AddRowState state = StateOf(sheet);
  if (!state.active || cell.row != state.row) return std::nullopt;
  // In the other phases the cell reads as empty text. A nullopt would send BoundSheet::Read on to
  // look for a record.
  const bool shown = state.phase == AddRowPhase::Pending || state.phase == AddRowPhase::StoreRecord;
  return shown ? BufferedText(sheet, sheet.GetColumnField(cell.column)) : std::string();
}

bool IsAddingRow(const CSheet& sheet) { return StateOf(sheet).active; }

bool IsPendingRow(const CSheet& sheet, int row) {
  const AddRowState state = StateOf(sheet);
  return state.IsPending() && state.row == row;
}

bool IsCommittingAddRow(const CSheet& sheet) {
  // The comparison needs the commit phases to come after Start and Pending in the enum.
  return sheet.Fill().newRecordOpen && StateOf(sheet).phase >= AddRowPhase::CreateRecord;
}

}  // namespace qv
