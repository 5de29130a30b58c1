// Reading the settings of a span back as one object. Only stored settings are walked, so a span of
// two billion rows costs no more than what it holds.
#include <cstring>

#include "grid/grid.h"
#include "model/data_source.h"

namespace qv {
namespace {

// What the objects of one level agree on. Objects without settings take no part.
class Level {
 public:
  // The span's first object counts even when the span is reversed.
  explicit Level(const CQVCellSettings* first) {
    // A null first leaves the level empty, so the first settings met in the walk become the
    // starting point instead.
    if (first) Add(*first);
  }

  void Add(const CQVCellSettings& settings) {
    // The first object is copied whole and each later one can only narrow that copy. The copy is
    // the level's own, so the stored settings stay untouched.
    if (shared_) {
      shared_->Intersect(settings);
    } else {
      shared_ = settings;
    }
  }

  // The pointer leads into this Level and is good only as long as the Level lives. Null means that
  // nothing in the span had settings.
  const CQVCellSettings* Shared() const { return shared_ ? &*shared_ : nullptr; }

 private:
  std::optional<CQVCellSettings> shared_;
};

Level CellLevel(const CQVGrid& grid, const CellRange& block, int sheet) {
  Level level(grid.GetCellSettings(block.first.row, block.first.column, sheet));
  // The data source is used without a check here and in LineLevel, so callers must have made sure
  // that there is one.
  grid.DataSource()->ForEachCellSettings(
      block, grid.ResolveSheet(sheet),
      [&level](CellPos, const CQVCellSettings& settings) { level.Add(settings); });
  return level;
}

Level LineLevel(const CQVGrid& grid, Axis axis, int first, int last, int sheet) {
  Level level(grid.GetLineSettings(axis, first, sheet));
  grid.DataSource()->ForEachLineSettings(
      axis, first, last, grid.ResolveSheet(sheet),
      [&level](int, const CQVCellSettings& settings) { level.Add(settings); });
  return level;
}

CellProperties SheetDefaults(const CQVGridSettings& sheet) {
  CellProperties values;
  // A face name may fill all LF_FACESIZE characters without a terminator, so the length is
  // bounded.
  values.fontName.assign(sheet.font.lfFaceName, strnlen(sheet.font.lfFaceName, LF_FACESIZE));
  values.fontSize = sheet.fontSize;
  // Only a weight of exactly FW_BOLD (700) counts; 600 or 800 reads as not bold.
  values.fontBold = sheet.font.lfWeight == FW_BOLD;
  values.fontItalic = sheet.font.lfItalic != 0;
  values.fontUnderline = sheet.font.lfUnderline != 0;
  values.fontStrikeThru = sheet.font.lfStrikeOut != 0;
  values.backColor = sheet.backColor;
  values.textColor = sheet.textColor;
  return values;
}

}  // namespace

std::optional<CQVCellSettings> CQVGrid::GetRangeCellSettings(const CellRange& block,
                                                             int sheet) const {
  if (!DataSource()) return std::nullopt;
  const auto lines = [&](Axis axis) {
    return LineLevel(*this, axis, block.first[axis], block.last[axis], sheet);
  };
  // The three Levels are temporaries that last until the end of this full expression. Taking their
  // pointers into variables first would leave them dangling.
  return CombineSpanSettings(CellLevel(*this, block, sheet).Shared(), lines(Axis::Row).Shared(),
                             lines(Axis::Column).Shared(), sheet);
}

std::optional<CQVCellSettings> CQVGrid::GetLineRangeSettings(Axis axis, int first, int last,
                                                             int sheet) const {
  if (!DataSource()) return std::nullopt;
  const Level level = LineLevel(*this, axis, first, last, sheet);
  PerAxis<const CQVCellSettings*> levels;
  levels[axis] = level.Shared();
  // With no cell level, settings stored on single cells within these lines have no effect on the
  // result.
  return CombineSpanSettings(nullptr, levels.rows, levels.columns, sheet);
}

std::optional<CQVCellSettings> CQVGrid::CombineSpanSettings(const CQVCellSettings* cell,
                                                            const CQVCellSettings* row,
                                                            const CQVCellSettings* column,
                                                            int sheet) const {
  if (!DataSource()) return std::nullopt;
  const CQVGridSettings* record = SheetSettings(sheet);
  CellProperties values = SheetDefaults(record ? *record : settings_);
  values.cellType = GetDefaultCellType(sheet);
  if (cell) values.group = cell->Group();
  // The order sets the precedence: what a later level writes replaces what an earlier one wrote.
  // Where column, row and cell all give a back color, the cell's wins.
  for (const CQVCellSettings* level : {column, row, cell}) {
    if (level) level->ApplyTo(values);
  }
  // All flags are set, even for values that came only from the sheet defaults.
  return CQVCellSettings(std::move(values), kAllSettingFlags);
}

}  // namespace qv
