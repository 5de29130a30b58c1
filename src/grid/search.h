// The requests by which a grid has its sheets sorted, searched and replaced in. The grid keeps the
// last of each kind, so that it can be repeated.
#pragma once

#include <functional>
#include <memory>

#include "model/indexes.h"
#include "model/search_requests.h"

namespace qv {

class CQVDataSource;
class CQVGrid;

class CQVSort {
 public:
  // Starts with one ascending text key, the first column after the headers.
  CQVSort(CQVGrid& grid, bool callBack, bool compareEmptyText = true);

  void SetMajorKey(int column, bool ascending, CompareType type = CompareType::Text);
  // `n` is 1, 2 or 3; any other changes nothing.
  void SetMinorKey(int n, int column, bool ascending, CompareType type = CompareType::Text);
  // Sorts the grid's current sheet. False without a data source, and within another sort.
  bool DoSort();

 private:
  CQVGrid& grid_;
  SortOptions options_;
};

class CQVSeekRequest {
 public:
  CQVSeekRequest(CQVGrid& grid, bool callBack) : grid_(grid) { options.callBack = callBack; }

  // A match on another sheet activates that sheet.
  bool Seek();
  bool SeekNext();

  SeekOptions options;
  // Moves on with the search when `allSheets` is set.
  int sheet = kCurrentSheet;
  bool allSheets = false;
  // Searches the grid's selection, instead of `options.areas`.
  bool selectionOnly = false;
  // The match becomes the current cell, and the grid takes the focus.
  bool setFocus = false;

 private:
  friend class CQVReplaceRequest;
  // Works on the request's sheet, and returns the number of matches there.
  using SheetStep = std::function<int(CQVDataSource&, bool next, SheetView&)>;
  enum class Until { FirstMatch, LastSheet };

  int Run(bool next, Until until, const SheetStep& step);
  bool Find(bool next);

  CQVGrid& grid_;
};

class CQVReplaceRequest {
 public:
  CQVReplaceRequest(std::shared_ptr<CQVSeekRequest> seek, ReplaceOptions options)
      : seek_(std::move(seek)), options_(std::move(options)) {}

  // Both return the number of cells replaced, on all sheets together.
  int Replace();
  int ReplaceNext();

 private:
  int Run(bool next, CQVSeekRequest::Until until);

  std::shared_ptr<CQVSeekRequest> seek_;
  ReplaceOptions options_;
};

// Shared, because the host may start another request from inside a running one.
struct KeptRequests {
  std::shared_ptr<CQVSort> sort;
  std::shared_ptr<CQVSeekRequest> seek;
  std::shared_ptr<CQVReplaceRequest> replace;
};

}  // namespace qv
