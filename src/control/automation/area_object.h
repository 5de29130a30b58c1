// What the sheet, row, column, range and cell objects share. Each names an area of one sheet by
// position, and holds nothing of the control but a link that is cleared when the control goes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/com/dispatch_object.h"
#include "grid/selection.h"
#include "model/indexes.h"

namespace qv {

class CQVGrid;
class CQVSeekRequest;

// One sheet position in one control.
struct SheetAddress {
  std::weak_ptr<CQVGrid> grid;
  short index = 0;
  // The grid's count of removals at the index when the address was made.
  std::uint64_t removals = 0;
};

// The rows and the columns as the host gave them. None means all that the sheet has.
using Bounds = PerAxis<std::optional<LineRun>>;

class AreaObject : public DispatchObject {
 public:
  // The control's grid, which stays alive while the pointer is held. Once the control has gone it
  // is a new, empty grid without a window or a data source, so that members read as empty.
  std::shared_ptr<CQVGrid> Grid() const;
  bool HasControl() const { return !address_.grid.expired(); }
  // As the host gave it: it may be kCurrentSheet, or name no sheet.
  short SheetIndex() const { return address_.index; }
  // Once its sheet has been removed, an object does nothing and every member fails.
  void CheckUsable() const override;

  // The area as a text block (area_object.cpp). Reading takes the current sheet's texts.
  std::string GetBlockText(bool includeHeadings) const;
  void SetBlockText(const std::string& text, bool includeHeadings);
  void CopyToClipboard() const;

  // Searching and text files (area_requests.cpp).
  bool Seek(const std::string& text, int& row, int& column, bool forward, bool matchCase,
            bool matchWholeCell, short condition, bool setFocus, bool callBack);
  int Replace(const std::string& text, const std::string& replacement, int& row, int& column,
              bool forward, bool matchCase, bool matchWholeCell, short condition, bool setFocus,
              bool replaceAll, bool callBack);
  int Export(const std::string& path, const std::string& fieldDelimiter,
             const std::string& lineDelimiter, bool hasRowHeaders, bool hasColumnHeaders,
             bool includeRowHeaders, bool includeColumnHeaders, bool callBack);
  int Import(const std::string& path, const std::string& fieldDelimiter,
             const std::string& lineDelimiter, bool hasRowHeaders, bool hasColumnHeaders,
             bool includeRowHeaders, bool includeColumnHeaders, bool overlay, bool clear,
             bool callBack);

 protected:
  AreaObject(SheetAddress address, const Bounds& bounds)
      : bounds_(bounds), address_(std::move(address)) {}

  const SheetAddress& Address() const { return address_; }
  // The area on that sheet. An end far beyond the sheet, or in the docked lines, is its last line.
  CellRange BlockOn(const CQVGrid& grid, int sheet) const;
  // The same, but an axis without bounds has the current sheet's data lines, or all its lines.
  CellRange BlockAcrossCurrentSheet(const CQVGrid& grid, int sheet, bool withHeadings) const;
  // Reads a bound or filled sheet on through the area's last row, or to its end for an area
  // without bounds, so that the area's end is that of its records.
  void ReadRecordsFirst(CQVGrid& grid, int sheet) const;
  // Puts a text on the clipboard, if the grid has a window to own it.
  static void CopyText(const CQVGrid& grid, const std::string& text);

  Bounds bounds_;

 private:
  bool IsWholeSheet() const { return !bounds_.rows && !bounds_.columns; }
  CellRange TextBlock(const CQVGrid& grid, int sheet, bool includeHeadings) const;
  std::shared_ptr<CQVSeekRequest> NewSeek(CQVGrid& grid, const std::string& text, CellPos start,
                                          bool forward, bool matchCase, bool matchWholeCell,
                                          short condition, bool setFocus, bool callBack) const;

  SheetAddress address_;
};

}  // namespace qv
