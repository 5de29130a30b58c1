// The grid on paper: a second grid that copies another one's state, reads its cells through it, and
// cuts the sheet into pages at the resolution of a printer.
#pragma once

#include <climits>
#include <optional>
#include <vector>

#include "grid/grid.h"

namespace qv {

// Every page shows the fixed and locked lines, then its own run of the others. Docked columns are
// on every page, docked rows on the pages that end the sheet.
struct CQVGridRptPage {
  int number = 0;  // From 1: across, then down.
  PerAxis<int> first;
  PerAxis<int> end;  // The line after the run.
  RECT rect{};
};

class CQVGridRpt : public CQVGrid {
 public:
  // A grid of its own, until it is given a source.
  CQVGridRpt();

  // Prepares to print the sheet that `source` has on display. The source must be alive whenever
  // this grid paginates or prints.
  void AttachSourceGrid(HDC dc, CQVGrid& source);
  void CopyFromGrid(const CQVGrid& source);
  void ScaleToDevice(HDC dc) override;
  // Takes the sheet's font at the device's size.
  void BeginPrinting(HDC dc);
  bool IsPrepared() const { return prepared_; }

  // Cuts the sheet into pages that fit `bounds`; those of the first rows begin `offset` further in.
  // A line too large for any page is cut off at the edge of one that it has to itself. Repeated
  // lines that leave no room for the others are printed once instead: locked lines first give up
  // their place, then fixed lines that fill the page alone, then docked lines, which come last.
  void Paginate(const RECT& bounds, POINT offset = {}, int pageLimit = INT_MAX);
  const std::vector<CQVGridRptPage>& Pages() const { return pages_; }
  // The least height in which the first page shows a row of its own.
  int FirstPageMinimumHeight() const;
  void PrintPage(HDC dc, const CQVGridRptPage& page);

  void InitCellTypes() override;
  bool RepeatsFrozenLines(Axis axis) const override { return repeatsFixed_[axis]; }
  RECT GetClientRect() const override { return pageRect_; }
  void RecalcGridRect() override {}
  RECT GetTextRect(const RECT& cell) const override;
  void PaintGridDirect(HDC dc) override;
  CQVGrid& PrintedGrid() override;

  // These go to the source, so that its host is asked as it is for the screen.
  std::string FetchCellText(int row, int column) override;
  std::string GetCellTextForDisplay(int row, int column) override;
  int GetCellInt(int row, int column) override;
  double GetCellDouble(int row, int column) override;
  Variant GetCellValue(int row, int column) override;
  std::shared_ptr<ArchiveObject> GetCellExtraData(int row, int column) override;
  std::shared_ptr<const CellPicture> GetCellBitmap(int row, int column, bool& stretch,
                                                   int& alignment) override;
  std::optional<bool> OnGetCellValidString(int row, int column, std::string& text,
                                           std::string& value, int index) override;
  bool IsPageBreakRow(int row) override;
  bool IsPageBreakColumn(int column) override;

 private:
  // The lines of one axis that a page takes.
  struct Run {
    int first = 0;
    int end = 0;
    int pixels = 0;  // With the lines that are repeated.
  };

  template <typename Result, typename... Parameters, typename... Arguments>
  Result AskSource(Result (CQVGrid::*ask)(Parameters...), Arguments&&... arguments);
  void FollowSource();

  // The first line from `line` on that has any size, or the count.
  int NextPrinted(Axis axis, int line) const;
  std::int64_t FrozenPixels(Axis axis) const;
  std::int64_t DockedPixels(Axis axis) const;
  Run CutRun(Axis axis, int first, int room);
  // The run after `previous`, or none past the sheet's end.
  std::optional<Run> NextRun(Axis axis, const Run& previous, int room);
  // The largest of the lines that are not repeated, among those that a page holds on its own.
  int LargestOtherLine(Axis axis, int room) const;
  // Decides which repeated lines print once, for pages of `room`.
  void MakeRoom(const PerAxis<int>& room);
  bool ShowsDocked(Axis axis, const CQVGridRptPage& page) const;

  CQVGrid* source_ = nullptr;
  std::optional<PerAxis<int>> lockedLines_;  // While the pages do not repeat them all.
  PerAxis<bool> repeatsFixed_{true, true};
  PerAxis<bool> dockedApart_{false, false};  // On a page of their own, after the others.
  std::vector<CQVGridRptPage> pages_;
  RECT pageRect_{};
  HDC paintingOn_ = nullptr;
  bool prepared_ = false;
};

}  // namespace qv
