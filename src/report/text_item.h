// Text in a report. It wraps at words, and in the body it flows on from page to page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "report/report_item.h"

namespace qv {

struct CTextExtraData : CExtraData {
  CTextExtraData(const RECT& place, std::size_t from, std::size_t to)
      : CExtraData(place), start(from), end(to) {}

  // The part of the text that is on the page.
  std::size_t start;
  std::size_t end;
};

class CQVTextItem : public CQVReportItem {
 public:
  CQVTextItem() { font.lfCharSet = DEFAULT_CHARSET; }

  LOGFONT font{};  // Its height is in points.
  UINT format = DT_LEFT | DT_TOP;
  // Otherwise the item has the height of its box, and the text is cut to that.
  bool autoHeight = true;

  void LoadText(std::string text) { text_ = std::move(text); }

  void ResetLayout() override { start_ = end_ = 0; }
  RECT CalcRect(BandLayout& layout) override;
  std::unique_ptr<CExtraData> CreateExtraData(const RECT& rect) override;
  void Draw(HDC dc, const CExtraData& data, int pageNumber) override;

 protected:
  // What is printed for a part of the text.
  virtual std::string Printed(std::string_view part, int /*pageNumber*/) const {
    return std::string(part);
  }

 private:
  Font FontFor(HDC dc) const;
  UINT DrawingFormat() const { return format | DT_WORDBREAK | DT_NOPREFIX; }
  // The height of the text from the start offset up to `end`, in the selected font.
  int HeightUpTo(std::size_t end, const BandLayout& layout, int width) const;
  // Where the words end that fit the rectangle.
  std::size_t WrapText(const BandLayout& layout, const RECT& room) const;

  std::string text_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
};

// The text is the caption in front of the number.
class CQVPageNumber : public CQVTextItem {
 protected:
  std::string Printed(std::string_view part, int pageNumber) const override {
    return std::string(part) + std::to_string(pageNumber);
  }
};

}  // namespace qv
