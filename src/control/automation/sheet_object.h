// The automation object for one sheet. It addresses a position, and does not follow its sheet when
// sheets are inserted, removed or moved.
#pragma once

#include "control/automation/area_object.h"
#include "framework/com/com_ptr.h"

namespace qv {

class CQVCell;
class CQVColumn;
class CQVOleControl;
class CQVRange;
class CQVRow;

class CQVSheet final : public AreaObject {
 public:
  CQVSheet(CQVOleControl& control, short index);

  // Each call makes a new object.
  ComPtr<CQVRow> Rows(int first, int last) const;
  ComPtr<CQVRow> Row(int row) const;
  ComPtr<CQVColumn> Columns(int first, int last) const;
  ComPtr<CQVColumn> Column(int column) const;
  ComPtr<CQVRange> Range(int top, int left, int bottom, int right) const;
  ComPtr<CQVCell> Cell(int row, int column) const;

  // Has the data source bring the sheet up to date, and shows the result.
  void RefreshFromSource();

  BoundMembers Members() override;
  IID DispatchInterfaceId() const override;
};

// The properties (sheet_properties.cpp), which the table of methods (sheet_object.cpp) includes.
extern const DispatchTable<CQVSheet> kSheetProperties;

}  // namespace qv
