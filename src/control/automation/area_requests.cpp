// Seeking and replacing in an area, and moving it to and from a text file.
#include "control/automation/area_object.h"
#include "grid/grid.h"
#include "grid/import_export.h"

namespace qv {

std::shared_ptr<CQVSeekRequest> AreaObject::NewSeek(CQVGrid& grid, const std::string& text,
                                                    CellPos start, bool forward, bool matchCase,
                                                    bool matchWholeCell, short condition,
                                                    bool setFocus, bool callBack) const {
  auto seek = grid.NewSeek(callBack);
  seek->sheet = SheetIndex();
  seek->setFocus = setFocus;
  SeekOptions& options = seek->options;
  options.text = text;
  options.position = start;
  options.forward = forward;
  options.matchCase = matchCase;
  options.matchWholeCell = matchWholeCell;
  options.condition = static_cast<SeekCondition>(condition);
  if (!IsWholeSheet()) {
    constexpr LineRun kEveryLine{0, kDockedIndex};
    const LineRun rows = bounds_.rows.value_or(kEveryLine);
    const LineRun columns = bounds_.columns.value_or(kEveryLine);
    options.areas = {CellRange{{rows.first, columns.first}, {rows.last, columns.last}}};
  }
  return seek;
}

bool AreaObject::Seek(const std::string& text, int& row, int& column, bool forward, bool matchCase,
                      bool matchWholeCell, short condition, bool setFocus, bool callBack) {
  const auto grid = Grid();
  // A request would take a sheet that does not exist to mean another one.
  if (!grid->HasSheet(SheetIndex())) return false;
  const auto seek = NewSeek(*grid, text, {row, column}, forward, matchCase, matchWholeCell,
                            condition, setFocus, callBack);
  const bool found = seek->Seek();
  row = seek->options.position.row;
  column = seek->options.position.column;
  return found;
}

int AreaObject::Replace(const std::string& text, const std::string& replacement, int& row,
                        int& column, bool forward, bool matchCase, bool matchWholeCell,
                        short condition, bool setFocus, bool replaceAll, bool callBack) {
  const auto grid = Grid();
  if (!grid->HasSheet(SheetIndex())) return 0;
  const auto seek = NewSeek(*grid, text, {row, column}, forward, matchCase, matchWholeCell,
                            condition, setFocus, callBack);
  const int count = grid->NewReplace(seek, {replacement, replaceAll, callBack})->Replace();
  row = seek->options.position.row;
  column = seek->options.position.column;
  return count;
}

int AreaObject::Export(const std::string& path, const std::string& fieldDelimiter,
                       const std::string& lineDelimiter, bool hasRowHeaders, bool hasColumnHeaders,
                       bool includeRowHeaders, bool includeColumnHeaders, bool callBack) {
  const auto grid = Grid();
  if (!grid->HasSheet(SheetIndex())) return 0;
  ReadRecordsFirst(*grid, SheetIndex());
  if (!grid->HasSheet(SheetIndex())) return 0;
  const SheetMirrorOverride onOwnSheet(*grid, SheetIndex());
  CQVImportExportObject file(*grid, callBack);
  file.options = {path,
                  fieldDelimiter,
                  lineDelimiter,
                  hasRowHeaders,
                  hasColumnHeaders,
                  includeRowHeaders,
                  includeColumnHeaders,
                  BlockOn(*grid, kCurrentSheet)};
  return file.Export();
}

int AreaObject::Import(const std::string& path, const std::string& fieldDelimiter,
                       const std::string& lineDelimiter, bool hasRowHeaders, bool hasColumnHeaders,
                       bool includeRowHeaders, bool includeColumnHeaders, bool /*overlay*/,
                       bool /*clear*/, bool callBack) {
  const auto grid = Grid();
  if (!grid->HasSheet(SheetIndex())) return 0;
  const SheetMirrorOverride onOwnSheet(*grid, SheetIndex());
  // A range reads the file into the sheet's corner, whatever its own bounds are.
  CellPos start{0, 0};
  if (IsWholeSheet()) {
    if (!hasColumnHeaders || !includeColumnHeaders) start.row = grid->FixedCount(Axis::Row);
    if (!hasRowHeaders || !includeRowHeaders) start.column = grid->FixedCount(Axis::Column);
  }
  CQVImportExportObject file(*grid, callBack);
  file.options = {path,
                  fieldDelimiter,
                  lineDelimiter,
                  hasRowHeaders,
                  hasColumnHeaders,
                  includeRowHeaders,
                  includeColumnHeaders,
                  CellRange::Of(start)};
  return file.Import();
}

}  // namespace qv
