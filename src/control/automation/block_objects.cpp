#include "control/automation/block_objects.h"

#include "control/automation/cell_settings_object.h"
#include "control/host_picture.h"
#include "framework/com/com_error.h"
#include "grid/block_queries.h"
#include "grid/cell_type_registry.h"
#include "grid/grid.h"
#include "model/data_source.h"

namespace qv {
namespace {

ComPtr<IDispatch> NewEmptyPicture() {
  PICTDESC description{};
  description.cbSizeofstruct = sizeof description;
  description.picType = PICTYPE_NONE;
  ComPtr<IDispatch> picture;
  ThrowIfFailed(OleCreatePictureIndirect(&description, IID_IDispatch, FALSE, picture.PutVoid()));
  return picture;
}

}  // namespace

BlockObject::BlockObject(SheetAddress address, const CellRange& block)
    : SpanObject(std::move(address), {LineRun{block.first.row, block.last.row},
                                      LineRun{block.first.column, block.last.column}}) {}

bool BlockObject::IsProtected() const {
  const auto grid = Grid();
  return IsBlockProtected(*grid, BlockOn(*grid, SheetIndex()), SheetIndex());
}

void BlockObject::SetOCXClassName(const std::string& name) {
  const auto grid = Grid();
  grid->SetRangeOCXClassName(BlockOn(*grid, SheetIndex()), name, SheetIndex());
}

std::optional<CQVCellSettings> BlockObject::Effective(const CQVGrid& grid) const {
  return grid.GetRangeCellSettings(BlockOn(grid, SheetIndex()), SheetIndex());
}

void BlockObject::Format(CQVGrid& grid, const CQVCellSettings& change, int sheet) {
  const CellRange block = BlockOn(grid, sheet);
  grid.FormatCells(block, change, sheet);
  if (!grid.IsCurrentSheet(sheet)) return;
  grid.InvalidateCells(block.first.row, block.first.column, block.last.row, block.last.column);
}

std::string BlockObject::CellTypeName(const CQVGrid& grid) const {
  const CellClass* shared = SharedCellType(grid, BlockOn(grid, SheetIndex()), SheetIndex());
  return shared ? std::string(shared->name) : std::string();
}

void BlockObject::StoreCellType(CQVGrid& grid, std::string_view name) {
  grid.SetRangeCellType(BlockOn(grid, SheetIndex()), name, SheetIndex());
}

ComPtr<COCXCellSettings> BlockObject::TakeSnapshot(const CQVGrid& grid) const {
  return MakeCom<COCXCellSettings>(grid, BlockOn(grid, SheetIndex()), SheetIndex());
}

void BlockObject::ApplySnapshot(CQVGrid& grid, const COCXCellSettings& snapshot) {
  snapshot.ApplyToCells(grid, BlockOn(grid, SheetIndex()), SheetIndex());
}

short CQVRange::Select(bool exclusive) {
  const auto grid = Grid();
  const CellRange block{{bounds_.rows->first, bounds_.columns->first},
                        {bounds_.rows->last, bounds_.columns->last}};
  if (HasControl()) {
    grid->SetSelectionRect(block, block.first, exclusive ? 0 : grid->GetSelection().Count(), true);
  }
  return static_cast<short>(grid->GetSelection().Count() - 1);
}

short CQVCell::GetGridRow() const { return static_cast<short>(Grid()->GetGridRow(Row())); }

short CQVCell::GetGridCol() const { return static_cast<short>(Grid()->GetGridCol(Column())); }

float CQVCell::GetHeight(short units) const {
  return Grid()->GetRowHeight(Row(), static_cast<SizeUnits>(units), SheetIndex());
}

float CQVCell::GetWidth(short units) const {
  return Grid()->GetColWidth(Column(), static_cast<SizeUnits>(units), SheetIndex());
}

std::string CQVCell::GetText() const {
  const auto grid = Grid();
  grid->ReadRecordsThrough(Row(), SheetIndex());
  // Text is fetched from the current sheet only, and the host's handler must see this one.
  const CurrentSheetOverride onOwnSheet(*grid, SheetIndex());
  return grid->FetchCellText(Row(), Column());
}

void CQVCell::SetText(const std::string& text) {
  const auto grid = Grid();
  const CurrentSheetOverride onOwnSheet(*grid, SheetIndex());
  grid->StoreCellText(Row(), Column(), text);
  Invalidate(*grid);
}

std::string CQVCell::GetStoredText() const {
  const auto grid = Grid();
  CQVDataSource* source = grid->DataSource();
  return source ? source->GetCellText(Row(), Column(), grid->ResolveSheet(SheetIndex())) : "";
}

void CQVCell::SetStoredText(const std::string& text) {
  const auto grid = Grid();
  if (CQVDataSource* source = grid->DataSource()) {
    source->SetCellText(Row(), Column(), text, grid->ResolveSheet(SheetIndex()));
    Invalidate(*grid);
  }
}

Variant CQVCell::GetTag() const {
  const auto grid = Grid();
  const CQVDataSource* source = grid->DataSource();
  return source ? source->GetCellDataString(Row(), Column(), grid->ResolveSheet(SheetIndex())) : "";
}

void CQVCell::SetTag(const VARIANT& tag) {
  const std::string text = Variant(tag).ToString();
  const auto grid = Grid();
  if (CQVDataSource* source = grid->DataSource()) {
    source->SetCellDataString(Row(), Column(), text, grid->ResolveSheet(SheetIndex()));
  }
}

void CQVCell::CopyStoredText() const {
  const auto grid = Grid();
  const bool hidden = grid->IsPasswordCell({Row(), Column()}, grid->ResolveSheet(SheetIndex()));
  CopyText(*grid, hidden ? std::string() : GetStoredText());
}

void CQVCell::Invalidate(CQVGrid& grid) const {
  if (grid.IsCurrentSheet(SheetIndex())) grid.InvalidateCells(Row(), Column(), Row(), Column());
}

ComPtr<IDispatch> CQVCell::GetBitmap() const {
  if (!Grid()->DataSource()) return nullptr;
  // The host's own object is the only one whose handle is sure to last as long as it does.
  const auto picture = std::dynamic_pointer_cast<const HostPicture>(Read(kBitmap));
  return picture ? Query<IDispatch>(picture->Object()) : NewEmptyPicture();
}

void CQVCell::SetBitmap(IDispatch* picture) { Apply(kBitmap, HostPicture::From(picture)); }

void CQVCell::SetBorderSides(short left, short top, short right, short bottom) {
  Apply(kBorder, {left, top, right, bottom});
}

bool CQVCell::IsSelected() const { return Grid()->IsCellSelected(Row(), Column(), SheetIndex()); }

short CQVCell::Select(bool exclusive) {
  const auto grid = Grid();
  if (HasControl()) grid->SetCurrentCell(Row(), Column(), exclusive ? 0 : MK_CONTROL);
  return static_cast<short>(grid->GetSelection().Count() - 1);
}

}  // namespace qv
