// Leaving a bound sheet's failures in its data source's error record, for the grid to find.
#pragma once

#include <string>

#include "model/indexes.h"

namespace qv {

class CSheet;

inline constexpr const char* kInternalError = "Internal Application Error";

// The grid marks the cell as invalid and shows the text.
void RecordError(const CSheet& sheet, CellPos cell, std::string text, int code);
// The grid only marks the cell: whatever there is to show, the caller shows.
void RecordReportedError(const CSheet& sheet, CellPos cell, std::string text, int code = 0);

// A message box over the sheet's grid. The host may run meanwhile.
void ShowSheetMessage(const CSheet& sheet, const std::string& text);

}  // namespace qv
