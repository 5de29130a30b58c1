// Header cells that label their line by its position: columns with letters, rows with numbers.
#pragma once

#include <string>

#include "grid/header_cell.h"

namespace qv {

class LabelHeaderCell : public CQVHeaderCell {
 public:
  LabelHeaderCell();

  virtual std::string Label() const = 0;
  void DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) override;
};

class CQVLetteredHeaderCell : public LabelHeaderCell {
 public:
  static constexpr std::string_view kClassName = "CQVLetteredHeaderCell";

  // A to Z, then AA; nothing in a fixed column.
  std::string Label() const override;
};

class CQVNumberedHeaderCell : public LabelHeaderCell {
 public:
  static constexpr std::string_view kClassName = "CQVNumberedHeaderCell";

  // The first data row is 1.
  std::string Label() const override;
};

}  // namespace qv
