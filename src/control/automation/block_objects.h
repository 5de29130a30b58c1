// The automation objects for a block of cells and for one cell.
#pragma once

#include "control/automation/span_object.h"
#include "framework/com/variant.h"

namespace qv {

class BlockObject : public SpanObject {
 public:
  bool IsProtected() const override;
  void SetOCXClassName(const std::string& name) override;

 protected:
  BlockObject(SheetAddress address, const CellRange& block);

 private:
  std::optional<CQVCellSettings> Effective(const CQVGrid& grid) const override;
  void Format(CQVGrid& grid, const CQVCellSettings& change, int sheet) override;
  std::string CellTypeName(const CQVGrid& grid) const override;
  void StoreCellType(CQVGrid& grid, std::string_view name) override;
  ComPtr<COCXCellSettings> TakeSnapshot(const CQVGrid& grid) const override;
  void ApplySnapshot(CQVGrid& grid, const COCXCellSettings& snapshot) override;
};

class CQVRange final : public BlockObject {
 public:
  CQVRange(SheetAddress address, const CellRange& block) : BlockObject(std::move(address), block) {}

  // On the current sheet. Returns the index of the last selection rectangle.
  short Select(bool exclusive);

  BoundMembers Members() override;
  IID DispatchInterfaceId() const override;
};

class CQVCell final : public BlockObject {
 public:
  CQVCell(SheetAddress address, CellPos cell)
      : BlockObject(std::move(address), CellRange::Of(cell)) {}

  template <Axis axis>
  int GetLine() const {
    return bounds_[axis]->first;
  }
  template <Axis axis>
  void SetLine(int line) {
    bounds_[axis] = {line, line};
  }
  // -1 when the line is not on screen.
  short GetGridRow() const;
  short GetGridCol() const;
  float GetHeight(short units) const;
  float GetWidth(short units) const;

  // Through the grid, so that the host's text events fire.
  std::string GetText() const;
  void SetText(const std::string& text);
  // Straight from and to the data source.
  std::string GetStoredText() const;
  void SetStoredText(const std::string& text);
  Variant GetTag() const;
  void SetTag(const VARIANT& tag);
  void CopyStoredText() const;

  ComPtr<IDispatch> GetBitmap() const;
  void SetBitmap(IDispatch* picture);
  // Each side has its outline in the high byte.
  void SetBorderSides(short left, short top, short right, short bottom);

  bool IsSelected() const;
  // On the current sheet. Returns the index of the last selection rectangle.
  short Select(bool exclusive);

  BoundMembers Members() override;
  IID DispatchInterfaceId() const override;

 private:
  int Row() const { return GetLine<Axis::Row>(); }
  int Column() const { return GetLine<Axis::Column>(); }
  void Invalidate(CQVGrid& grid) const;
};

}  // namespace qv
