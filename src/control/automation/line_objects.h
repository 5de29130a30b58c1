// The automation objects for a run of whole rows and for a run of whole columns.
#pragma once

#include "control/automation/span_object.h"

namespace qv {

class LineObject : public SpanObject {
 public:
  int GetFirst() const { return bounds_[axis_]->first; }
  void SetFirst(int line) { bounds_[axis_]->first = line; }
  // Of the first line; -1 when it is not on screen.
  short GetScreenIndex() const;

  // Each of the questions is about every line of the run.
  void Show(bool show);
  bool IsHidden() const;
  bool IsVisible() const;
  bool IsSelected() const;
  // On the current sheet. Returns the index of the last selection rectangle.
  short Select(bool exclusive);
  bool Lock(bool lock);
  bool IsLocked() const;
  bool IsProtected() const override;

  // Of the first line.
  float GetSize(short units) const;
  void SetSize(float size, short units);
  void SetAutoSizeRowHeight(bool on) { Apply(kAutoSizeRowHeight, on); }
  bool GetAutoSizeRowHeight() const { return Read(kAutoSizeRowHeight); }
  void SetAutoSizeColumnWidth(bool on) { Apply(kAutoSizeColumnWidth, on); }
  bool GetAutoSizeColumnWidth() const { return Read(kAutoSizeColumnWidth); }

  void Delete();
  int Move(int before);
  void Copy(int before);
  void SetOCXClassName(const std::string& name) override;

 protected:
  LineObject(SheetAddress address, Axis axis, LineRun lines);

  LineRun LinesOn(const CQVGrid& grid, int sheet) const;

 private:
  std::optional<CQVCellSettings> Effective(const CQVGrid& grid) const override;
  void Format(CQVGrid& grid, const CQVCellSettings& change, int sheet) override;
  std::string CellTypeName(const CQVGrid& grid) const override;
  void StoreCellType(CQVGrid& grid, std::string_view name) override;
  ComPtr<COCXCellSettings> TakeSnapshot(const CQVGrid& grid) const override;
  void ApplySnapshot(CQVGrid& grid, const COCXCellSettings& snapshot) override;

  Axis axis_;
};

class CQVRow final : public LineObject {
 public:
  CQVRow(SheetAddress address, LineRun rows) : LineObject(std::move(address), Axis::Row, rows) {}

  BoundMembers Members() override;
  IID DispatchInterfaceId() const override;
};

class CQVColumn final : public LineObject {
 public:
  CQVColumn(SheetAddress address, LineRun columns)
      : LineObject(std::move(address), Axis::Column, columns) {}

  // Sorts the current sheet by the first four columns of the run, or as many as it has.
  bool Sort(bool ascending, bool ascending1, bool ascending2, bool ascending3, bool callBack);

  BoundMembers Members() override;
  IID DispatchInterfaceId() const override;
};

}  // namespace qv
