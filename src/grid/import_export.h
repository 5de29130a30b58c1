// Writes a block of the grid's current sheet to a delimited text file, or reads such a file into
// it.
#pragma once

#include <string>
#include <string_view>

#include "model/indexes.h"

namespace qv {

class CQVGrid;

class CQVImportExportObject {
 public:
  struct Options {
    std::string path;
    // Reading uses the first character of the one and the last character of the other.
    std::string fieldDelimiter = "\t";
    std::string lineDelimiter = "\n";
    bool dataHasRowHeaders = true;
    bool dataHasColumnHeaders = true;
    bool includeRowHeaders = true;
    bool includeColumnHeaders = true;
    // The block, both corners included; at first the whole sheet. Import uses only its start.
    CellRange block;
  };

  // With `callBackForData` the texts go through the grid, so that the host's events fire.
  CQVImportExportObject(CQVGrid& grid, bool callBackForData);

  // The number of rows written. A file that cannot be written, or read, is told to the user with
  // the system's reason and thrown as a ComError; the sheet is left as it was.
  int Export();
  // The number of line delimiters in the file.
  int Import();

  Options options;

 private:
  // Stores the line's fields from the cell on and returns how many there were.
  int SplitLine(int row, int column, std::string_view line);
  std::string ReadCell(int row, int column);
  void WriteCell(int row, int column, std::string_view text);

  CQVGrid& grid_;
  bool callBackForData_;
};

}  // namespace qv
