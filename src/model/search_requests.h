// What a sheet is told in order to sort, seek and replace.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/indexes.h"

namespace qv {

// The grid that shows the sheet being worked on. Its host may supply and take the texts, and may
// change anything at all meanwhile. Rows are displayed rows.
class SheetView {
 public:
  virtual ~SheetView() = default;

  virtual std::string FetchText(CellPos cell) = 0;
  // Whether the text was kept.
  virtual bool StoreText(CellPos cell, const std::string& text) = 0;
  // A write to the sheet's records was refused, and the refusal is in the data source's record.
  virtual void OnRefused(CellPos cell) = 0;
  virtual void OnMatch(CellPos cell) = 0;
  virtual void OnReplaced(CellPos cell) = 0;
};

enum class CompareType { Text, Numeric };

struct SortKey {
  int column = kNoIndex;
  bool ascending = true;
  CompareType type = CompareType::Text;
};

struct SortOptions {
  // Without a first key the stored order comes back. The others count only from column 1 on.
  std::array<SortKey, 4> keys;
  // Texts come from the view instead of the store.
  bool callBack = false;
  // An empty text is compared like any other. Otherwise it comes last in both directions.
  bool compareEmptyText = true;
};

enum class SeekCondition { Equal, Less, LessOrEqual, Greater, GreaterOrEqual };

struct SeekOptions {
  std::string text{};
  // Where the last search ended, and the next one goes on.
  CellPos position{};
  bool forward = true;
  bool matchCase = false;
  bool matchWholeCell = false;
  // How a whole cell must compare with the text.
  SeekCondition condition = SeekCondition::Equal;
  bool callBack = false;
  // The blocks to search, instead of the whole sheet.
  std::optional<std::vector<CellRange>> areas{};
};

struct ReplaceOptions {
  // Takes the place of the cell's whole text.
  std::string replacement;
  bool replaceAll = false;
  bool callBack = false;
};

}  // namespace qv
