/*
 * Saves and loads a grid's settings as one versioned record, and copies them from one grid to
 * another. A single Exchange template sets the field order for both directions, so moving a line
 * in it changes the format for reading and writing alike. Saving uses the newest version, while
 * loading also takes older ones. A loaded record goes into a fresh object, has its line counts and
 * scroll position corrected, and only then replaces the current settings.
 */
#include "model/grid_settings.h"

#include <cstring>

#include "model/record_fields.h"

namespace qv {
namespace {

constexpr int kOldestVersion = 3;
constexpr int kVersionWithAutoSize = 4;
constexpr int kVersion = 5;

// The fold over the comma operator handles the maps strictly in argument order, which is their
// order in the archive.
void ExchangeMaps(ArchiveWriter& archive, const auto&... maps) { (maps.Serialize(archive), ...); }
void ExchangeMaps(ArchiveReader& archive, auto&... maps) { (maps.Deserialize(archive), ...); }

void ExchangeFaceName(ArchiveWriter& archive, const LOGFONT& font) {
  // strnlen stops at the end of the array, so a name that fills it without a terminator is still
  // read within bounds.
  archive.WriteString({font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)});
}

// The font has been cleared, so the name ends up terminated.
void ExchangeFaceName(ArchiveReader& archive, LOGFONT& font) {
  archive.ReadString().copy(font.lfFaceName, LF_FACESIZE - 1);
}

// The record after its version word, in either direction.
void Exchange(auto& archive, auto& s, int version) {
  ExchangeInts(archive, s.showAddRow);
  ExchangeBytes(archive, s.autoSizeColumns);
  ExchangeInts(archive, s.backColor);
  ExchangeBytes(archive, s.gridOutline);
  // The order of the axes differs from field to field: the counts store columns first, the flags
  // below rows first. Making them uniform would swap the values of existing archives.
  ExchangeInts(archive, s.count.columns, s.count.rows);
  ExchangeBytes(archive, s.resizable.rows, s.resizable.columns, s.selectable.rows,
                s.selectable.columns);
  ExchangeInts(archive, s.disableNoScroll);
  ExchangeBytes(archive, s.oleDragAndDrop);
  ExchangeInts(archive, s.fixedCellColor, s.fixed.columns, s.fixed.rows, s.locked.columns,
               s.locked.rows);

  // Only these parts of the font and its face name are archived; the others keep what the target
  // object already holds.
  ExchangeInts(archive, s.font.lfHeight, s.font.lfWeight);
  ExchangeBytes(archive, s.font.lfItalic, s.font.lfStrikeOut, s.font.lfUnderline);
  ExchangeFaceName(archive, s.font);
  ExchangeInts(archive, s.fontSize, s.gridLineColor);
  ExchangeBytes(archive, s.gridLines, s.showSelection);
  ExchangeInts(archive, s.selectionMode, s.gridLineWidth.rows, s.gridLineWidth.columns);
  ExchangeBytes(archive, s.spareValues[0], s.spareValues[1], s.scrollBar.rows, s.scrollBar.columns,
                s.showCurrentCell);
  ExchangeInts(archive, s.sizingRegionWidth);
  ExchangeBytes(archive, s.spareValues[2]);
  ExchangeInts(archive, s.textColor);
  ExchangeBytes(archive, s.thumbScroll);
  ExchangeInts(archive, s.reservedColor, s.firstScrollable.columns, s.firstScrollable.rows);
  archive.Strings(s.printCaption);

  ExchangeInts(archive, s.scrollPos.columns, s.scrollPos.rows, s.defaultSizePixels.rows,
               s.defaultSizePixels.columns);
  archive.template Fields<float>(s.defaultSizeChars.rows, s.defaultSizeChars.columns);
  ExchangeInts(archive, s.rowColUnits);
  archive.Strings(s.defaultCellType);
  ExchangeMaps(archive, s.hidden.rows, s.hidden.columns, s.sizesPixels.columns, s.sizesPixels.rows,
               s.columnWidthsScreen, s.sizesChars.columns, s.sizesChars.rows);

  ExchangeInts(archive, s.rangeDragStyle, s.lineDragStyle.rows, s.lineDragStyle.columns,
               s.hwndBackColor, s.defaultEditEvent, s.tabControlStyle);
  ExchangeWords(archive, s.reservedFlags[0], s.hiliteNoFocus, s.pasteOnDrop, s.clipHeadings,
                s.showEditIndicators);
  ExchangeInts(archive, s.dropDownRows, s.defaultAlignment.vertical, s.defaultAlignment.horizontal);
  ExchangeWords(archive, s.defaultAlignment.wordWrap);
  ExchangeBorder(archive, s.defaultBorder);
  ExchangeInts(archive, s.defaultFillPattern.id, s.defaultFillPattern.color);
  archive.Strings(s.reservedStrings[0], s.reservedStrings[1], s.fallbackContextMenu);
  ExchangeInts(archive, s.docked.rows, s.docked.columns);
  archive.Strings(s.contextMenu);
  ExchangeWords(archive, s.sizeAcrossCells.columns, s.sizeAcrossCells.rows, s.reservedFlags[1]);
  // A version 3 record ends here, and one of version 4 at the next check. Reading on would consume
  // bytes that belong to whatever follows. Fields added later need a new version and a check of
  // their own.
  if (version < kVersionWithAutoSize) return;

  ExchangeWords(archive, s.autoSizeLines.rows, s.autoSizeLines.columns, s.autoSizeControl.rows,
                s.autoSizeControl.columns, s.autoSizeVisibleOnly);
  if (version < kVersion) return;

  ExchangeInts(archive, s.controlStyles.primary, s.controlStyles.secondary, s.extendedControlStyle);
  ExchangeReservedTail(archive);
}

}  // namespace

void CQVGridSettings::Copy(const CQVGridSettings& other) {
  // Copying onto itself changes nothing, not even a scroll position that the loop below would
  // raise.
  if (&other == this) return;
  *this = other;
  // Scrolling must not start among the lines before the first scrollable one: with that at 2, a
  // position of 0 becomes 2, while 7 stays.
  for (const Axis axis : kAxes) scrollPos[axis] = std::max(scrollPos[axis], firstScrollable[axis]);
}

void CQVGridSettings::Serialize(ArchiveWriter& archive) const {
  archive.WriteWord(kVersion);
  Exchange(archive, *this, kVersion);
}

void CQVGridSettings::Deserialize(ArchiveReader& archive) {
  const std::optional<int> version = archive.ReadVersion(kOldestVersion, kVersion);
  if (!version) return;

  // Fields that an older record lacks keep their defaults here, rather than values left over from
  // the current settings.
  CQVGridSettings loaded;
  loaded.font.lfCharSet = DEFAULT_CHARSET;
  Exchange(archive, loaded, *version);
  for (const Axis axis : kAxes) {
    // Layout uses these as indexes.
    for (PerAxis<int>* lines : {&loaded.count, &loaded.fixed, &loaded.locked, &loaded.docked}) {
      (*lines)[axis] = std::max(0, (*lines)[axis]);
    }
    // Replaces the archived value: 2 fixed and 3 locked lines give 5. It must follow the clamping
    // above, and it adds in 64 bits because two large counts could overflow an int.
    loaded.firstScrollable[axis] =
        SaturateToInt(std::int64_t{loaded.fixed[axis]} + loaded.locked[axis]);
  }
  // The archived scroll position is read but not kept; a loaded grid starts at its first
  // scrollable cell, with no current cell.
  loaded.scrollPos = loaded.firstScrollable;
  loaded.currentCell = {kNoIndex, kNoIndex};
  *this = std::move(loaded);
}

}  // namespace qv
