#include "control/automation/cell_settings_object.h"

#include <cstring>

#include "control/archive_block.h"
#include "control/module.h"
#include "grid/cell_type_registry.h"
#include "grid/grid.h"
#include "grid/span_walk.h"
#include "model/line_settings.h"
#include "model/list_registration.h"
#include "model/valid_strings.h"

namespace qv {
namespace {

// Unless a level sets these, a cell has them from its class or its sheet. A snapshot marks
// everything as set, so neutral values in their place would leave a cell that cannot be edited.
constexpr SettingFlags kBehaviour =
    kEditEvent.flag | kControlStyles.flag | kExtendedControlStyle.flag | kAlignment.flag |
    kFormat.flag | kInputMask.flag | kMinValue.flag | kMaxValue.flag | kMaxTextLength.flag |
    kAutoSizeRowHeight.flag | kAutoSizeColumnWidth.flag;

// `levels` run from the weakest to the strongest, and any may be null.
CQVCellSettings Combined(const CQVGrid& grid, const CellClass* cellClass,
                         std::initializer_list<const CQVCellSettings*> levels, int sheet) {
  CellProperties look = cellClass ? NewCellSettings(*cellClass).Values() : CellProperties{};
  grid.ApplySheetDefaults(look, sheet);
  CQVCellSettings stacked(std::move(look), kBehaviour);
  for (const CQVCellSettings* level : levels) {
    if (level) stacked.Overlay(*level);
  }
  return grid.CombineSpanSettings(&stacked, nullptr, nullptr, sheet).value_or(stacked);
}

CQVCellSettings SettingsOfCell(const CQVGrid& grid, CellPos cell, int sheet) {
  const CellClass& cellClass = grid.GetCellType(cell.row, cell.column, sheet);
  const CQVCellSettings* own = grid.GetCellSettings(cell.row, cell.column, sheet);
  CQVCellSettings settings = Combined(grid, &cellClass,
                                      {grid.GetLineSettings(Axis::Column, cell.column, sheet),
                                       grid.GetLineSettings(Axis::Row, cell.row, sheet), own},
                                      sheet);
  settings.SetCellClass(std::string(cellClass.name));
  if (own) settings.SetGroup(own->Group());
  return settings;
}

CQVCellSettings SettingsOfLine(const CQVGrid& grid, Axis axis, int line, int sheet) {
  const CQVCellSettings* own = grid.GetLineSettings(axis, line, sheet);
  if (own && own->Has(kCellType)) {
    CQVCellSettings settings = Combined(grid, LookupCellClass(own->Get(kCellType)), {own}, sheet);
    settings.SetCellClass(own->Get(kCellType));
    return settings;
  }
  // A line without a type leaves the choice to the lines across it.
  CQVCellSettings settings = Combined(grid, grid.GetDefaultCellClass(sheet), {own}, sheet);
  settings.Unset(kCellType);
  return settings;
}

const DispatchTable<COCXCellSettings> kMembers(
    std::initializer_list<DispatchTable<COCXCellSettings>::Entry>{});

}  // namespace

class COCXCellSettings::Writer {
 public:
  explicit Writer(COCXCellSettings& object) : object_(object) { archive_.WriteInt(0); }

  void Add(const CQVCellSettings& settings) {
    archive_.WriteOwned(settings);
    object_.links_.push_back({settings.Get(kValidStringObject), settings.Get(kBitmap)});
  }

  void Finish() {
    Bytes bytes = std::move(archive_).TakeData();
    const auto count = static_cast<std::int32_t>(object_.links_.size());
    std::memcpy(bytes.data(), &count, sizeof count);
    object_.envelope_ = ArchiveToGlobal(bytes);
  }

 private:
  COCXCellSettings& object_;
  ArchiveWriter archive_;
};

class COCXCellSettings::Reader {
 public:
  explicit Reader(const COCXCellSettings& object)
      : links_(object.links_),
        locked_(object.Envelope()),
        archive_(ArchiveIn(locked_.Bytes()).value_or(ByteView())) {
    archive_.ReadInt();
  }

  // Stays on the last settings. There must be at least one.
  const CQVCellSettings& Next() {
    if (next_ == links_.size()) return *settings_;
    settings_ = archive_.ReadOwned<CQVCellSettings>();
    const Links& links = links_[next_++];
    settings_->Set(kValidStringObject, links.list);
    settings_->Set(kBitmap, links.picture);
    return *settings_;
  }

 private:
  const std::vector<Links>& links_;
  LockedMemory locked_;
  ArchiveReader archive_;
  std::size_t next_ = 0;
  std::unique_ptr<CQVCellSettings> settings_;
};

COCXCellSettings::COCXCellSettings(const CQVGrid& grid, const CellRange& block, int sheet) {
  Writer writer(*this);
  if (grid.HasSheet(sheet)) {
    ForEachCellInReadingOrder(grid, block, sheet,
                              [&](CellPos cell) { writer.Add(SettingsOfCell(grid, cell, sheet)); });
  }
  writer.Finish();
}

COCXCellSettings::COCXCellSettings(const CQVGrid& grid, Axis axis, int first, int last, int sheet) {
  Writer writer(*this);
  if (grid.HasSheet(sheet)) {
    ForEachLineToStore(grid, axis, first, last, sheet,
                       [&](int line) { writer.Add(SettingsOfLine(grid, axis, line, sheet)); });
  }
  writer.Finish();
}

void COCXCellSettings::ApplyToCells(CQVGrid& grid, const CellRange& block, int sheet) const {
  if (links_.empty() || !grid.HasSheet(sheet)) return;
  const bool shown = grid.IsCurrentSheet(sheet);
  Reader reader(*this);
  ForEachCellInReadingOrder(grid, block, sheet, [&](CellPos cell) {
    const auto [row, column] = cell;
    const CQVCellSettings& settings = reader.Next();
    const CellClass& oldClass = grid.GetCellType(row, column, sheet);
    auto copy = std::make_unique<CQVCellSettings>(settings);
    copy->SetGroup(grid.GetCellGroup(row, column, sheet).value_or(kNoGroup));
    grid.SetCellSettings(row, column, std::move(copy), sheet);
    RegisterListOfCells(grid.DataSource(), settings.Get(kValidStringObject));
    if (&grid.GetCellType(row, column, sheet) != &oldClass) grid.RenewCellObject(cell, sheet);
    if (shown) grid.RefreshCellObject(row, column, false);
  });
  if (shown) {
    grid.InvalidateCells(block.first.row, block.first.column, block.last.row, block.last.column);
  }
}

void COCXCellSettings::ApplyToLines(CQVGrid& grid, Axis axis, int first, int last,
                                    int sheet) const {
  if (links_.empty() || !grid.HasSheet(sheet)) return;
  Reader reader(*this);
  ForEachLineToStore(grid, axis, first, last, sheet, [&](int line) {
    CQVCellSettings copy = reader.Next();
    copy.SetGroup(kNoGroup);
    RegisterListOfCells(grid.DataSource(), copy.Get(kValidStringObject));
    if (CQVCellSettings* existing = grid.GetLineSettings(axis, line, sheet)) {
      *existing = copy;
    } else if (axis == Axis::Row) {
      grid.SetRowSettings(line, std::make_unique<CQVRowSettings>(CQVRowSettings{copy}), sheet);
    } else {
      grid.SetColumnSettings(line, std::make_unique<CQVColumnSettings>(CQVColumnSettings{copy}),
                             sheet);
    }
  });
  if (!grid.IsCurrentSheet(sheet)) return;
  // The cells may have changed their class.
  grid.MarkCacheForRebuild();
  grid.RecalcAndRedraw();
}

BoundMembers COCXCellSettings::Members() { return kMembers.For(*this); }

IID COCXCellSettings::DispatchInterfaceId() const { return GuidOf(TypeId::kCellSettingsInterface); }

}  // namespace qv
