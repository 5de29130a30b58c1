// A snapshot of the settings of a span, which a script reads from one span and writes onto
// another, of any control. It has no members of its own.
#pragma once

#include <memory>
#include <vector>

#include "framework/com/dispatch_object.h"
#include "framework/global_memory.h"
#include "model/cell_settings.h"
#include "model/indexes.h"

namespace qv {

class CQVGrid;

class COCXCellSettings final : public DispatchObject {
 public:
  // The settings of each cell in reading order, or of each line. A span that runs far beyond the
  // sheet is cut to it. Without a data source the snapshot holds none.
  COCXCellSettings(const CQVGrid& grid, const CellRange& block, int sheet);
  COCXCellSettings(const CQVGrid& grid, Axis axis, int first, int last, int sheet);

  // Give each cell or line the next settings, and the last ones to all that remain. Cells stay in
  // their own merged groups, and columns keep their fields.
  void ApplyToCells(CQVGrid& grid, const CellRange& block, int sheet) const;
  void ApplyToLines(CQVGrid& grid, Axis axis, int first, int last, int sheet) const;

  // A block (archive_block.h) whose archive has a 32-bit count and that many settings objects.
  HGLOBAL Envelope() const { return envelope_.Get(); }

  BoundMembers Members() override;
  IID DispatchInterfaceId() const override;

 private:
  class Writer;
  class Reader;

  // What an archive cannot hold: it has only the name of a list, and nothing of a picture.
  struct Links {
    std::shared_ptr<CQVValidStrings> list;
    std::shared_ptr<const CellPicture> picture;
  };

  GlobalMemory envelope_;
  std::vector<Links> links_;  // One for each settings object.
};

}  // namespace qv
