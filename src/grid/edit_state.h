// What a grid remembers about input that has not reached the data source for good.
#pragma once

#include <string>

#include "model/indexes.h"

namespace qv {

// One entry chosen in a cell's list.
struct ListChoice {
  std::string text;
  std::string value;
  int index = 0;
};

// While `invalid` is set, neither the current cell nor the sheet can be left.
struct CellErrorState {
  bool invalid = false;
  CellPos cell;
};

}  // namespace qv
