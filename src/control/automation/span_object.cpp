#include "control/automation/span_object.h"

#include "control/automation/cell_settings_object.h"
#include "control/automation/cell_type_numbers.h"
#include "control/automation/valid_strings_object.h"
#include "grid/cell_type_registry.h"
#include "grid/grid.h"
#include "model/valid_strings.h"
#include "resources/resource.h"

namespace qv {
namespace {

// Pattern n is stored as the bitmap resource with this number plus n.
constexpr int kFillPatternBase = IDB_FIRST_FILL_PATTERN - 1;

int SideOf(short style, short outline) { return (style & 0xFF) | ((outline & 0xFF) << 8); }

void SplitSide(int side, short& style, short& outline) {
  style = static_cast<short>(BorderStyleOf(side));
  outline = static_cast<short>(OutlineStyleOf(side));
}

}  // namespace

void SpanObject::SetAlignment(short vertical, short horizontal, bool wordWrap) {
  Apply(kAlignment,
        {static_cast<VertAlign>(vertical), static_cast<HorzAlign>(horizontal), wordWrap});
}

void SpanObject::GetAlignment(short& vertical, short& horizontal, bool& wordWrap) const {
  const CellAlignment alignment = Read(kAlignment);
  vertical = static_cast<short>(alignment.vertical);
  horizontal = static_cast<short>(alignment.horizontal);
  wordWrap = alignment.wordWrap;
}

void SpanObject::SetCellBorder(short left, short top, short right, short bottom, short leftOutline,
                               short topOutline, short rightOutline, short bottomOutline) {
  Apply(kBorder, {SideOf(left, leftOutline), SideOf(top, topOutline), SideOf(right, rightOutline),
                  SideOf(bottom, bottomOutline)});
}

void SpanObject::GetCellBorder(short& left, short& top, short& right, short& bottom,
                               short& leftOutline, short& topOutline, short& rightOutline,
                               short& bottomOutline) const {
  const CellBorder border = Read(kBorder);
  SplitSide(border.left, left, leftOutline);
  SplitSide(border.top, top, topOutline);
  SplitSide(border.right, right, rightOutline);
  SplitSide(border.bottom, bottom, bottomOutline);
}

void SpanObject::SetFillPattern(short pattern, OLE_COLOR color) {
  Apply(kFillPattern, {kFillPatternBase + pattern, ToRgb(color)});
}

void SpanObject::GetFillPattern(short& pattern, OLE_COLOR& color) const {
  const FillPattern fill = Read(kFillPattern);
  pattern = static_cast<short>(fill.id == 0 ? 0 : std::int64_t{fill.id} - kFillPatternBase);
  color = fill.color;
}

void SpanObject::SetControlStyles(DWORD primary, DWORD secondary) {
  Apply(kControlStyles, {primary, secondary});
}

void SpanObject::GetControlStyles(DWORD& primary, DWORD& secondary) const {
  const ControlStyles styles = Read(kControlStyles);
  primary = styles.primary;
  secondary = styles.secondary;
}

void SpanObject::SetValidStringObject(IDispatch* list) {
  if (auto strings = COCXValidStrings::ListOf(list)) {
    Format(*Grid(), CQVCellSettings::Of(kValidStringObject, std::move(strings)), kCurrentSheet);
  }
}

ComPtr<IDispatch> SpanObject::GetValidStringObject() const {
  return MakeCom<COCXValidStrings>(Read(kValidStringObject));
}

void SpanObject::GroupCells() {
  const auto grid = Grid();
  grid->GroupCells(BlockAcrossCurrentSheet(*grid, SheetIndex(), false), SheetIndex());
}

void SpanObject::UnGroupCells() {
  const auto grid = Grid();
  grid->UnGroupCells(BlockAcrossCurrentSheet(*grid, SheetIndex(), false), SheetIndex());
}

void SpanObject::GetCellGroup(int& top, int& left, int& bottom, int& right) const {
  const std::optional<CQVCellSettings> settings = Effective(*Grid());
  const CellRange group = settings ? settings->Group() : kNoGroup;
  top = group.first.row;
  left = group.first.column;
  bottom = group.last.row;
  right = group.last.column;
}

POINT SpanObject::Position() const {
  const auto first = [this](Axis axis) { return bounds_[axis].value_or(LineRun{}).first; };
  const RECT rect = Grid()->GetCellRect(first(Axis::Row), first(Axis::Column), true);
  return {bounds_.columns ? rect.left : 0, bounds_.rows ? rect.top : 0};
}

int SpanObject::GetXPos() const { return Position().x; }

int SpanObject::GetYPos() const { return Position().y; }

int SpanObject::GetCellType() const { return NumberOfCellClass(CellTypeName(*Grid())); }

void SpanObject::SetCellType(int number) {
  if (const CellClass* cellClass = CellClassOfNumber(number)) {
    StoreCellType(*Grid(), cellClass->name);
  }
}

ComPtr<IDispatch> SpanObject::GetCellSettings() const { return TakeSnapshot(*Grid()); }

void SpanObject::SetCellSettings(IDispatch* settings) {
  if (const auto* snapshot = ImplementationOf<COCXCellSettings>(settings)) {
    ApplySnapshot(*Grid(), *snapshot);
  }
}

}  // namespace qv
