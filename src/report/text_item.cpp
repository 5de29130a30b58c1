#include "report/text_item.h"

#include <algorithm>
#include <vector>

#include "framework/text.h"
#include "grid/device_metrics.h"

namespace qv {
namespace {

// The position after the word at `position` and the blank or line end that follows it.
std::size_t NextWord(std::string_view text, std::size_t position) {
  const std::size_t gap = text.find_first_of(" \n", position);
  return gap == std::string_view::npos ? text.size() : gap + 1;
}

}  // namespace

Font CQVTextItem::FontFor(HDC dc) const {
  LOGFONT sized = font;
  sized.lfHeight = Resolution(dc).cy * font.lfHeight / -kPointsPerInch;
  return CreateBoundedFont(sized);
}

int CQVTextItem::HeightUpTo(std::size_t end, const BandLayout& layout, int width) const {
  const std::string printed =
      Printed(std::string_view(text_).substr(start_, end - start_), layout.pageNumber);
  // The gap at which a page ends takes no line of its own.
  const std::string_view text = end < text_.size() ? TrimRight(printed) : std::string_view(printed);
  if (text.empty()) return 0;
  RECT rect{0, 0, width, 0};
  DrawText(layout.dc, text.data(), static_cast<int>(text.size()), &rect,
           DrawingFormat() | DT_CALCRECT | DT_NOCLIP);
  return Height(rect);
}

std::size_t CQVTextItem::WrapText(const BandLayout& layout, const RECT& room) const {
  const auto fits = [&](std::size_t end) {
    return HeightUpTo(end, layout, Width(room)) <= Height(room);
  };
  // Doubles the number of words until they are too many, so that a page costs what is on it.
  std::vector<std::size_t> wordEnds{NextWord(text_, start_)};
  while (fits(wordEnds.back())) {
    if (wordEnds.back() == text_.size()) return text_.size();
    for (std::size_t more = wordEnds.size(); more > 0 && wordEnds.back() < text_.size(); --more) {
      wordEnds.push_back(NextWord(text_, wordEnds.back()));
    }
  }
  const auto tooMany = std::ranges::partition_point(wordEnds, fits);
  if (tooMany != wordEnds.begin()) return *std::prev(tooMany);
  // A page takes at least one word.
  return layout.IsAtTop() ? wordEnds.front() : start_;
}

RECT CQVTextItem::CalcRect(BandLayout& layout) {
  const Font sized = FontFor(layout.dc);
  const ScopedSelect selected(layout.dc, sized.Get());
  RECT rect = PlacedRect(layout);
  start_ = std::min(end_, text_.size());
  std::size_t end = text_.size();
  if (autoHeight && layout.band == Band::Body) {
    rect.bottom = std::max(rect.top, layout.rect.bottom);
    end = WrapText(layout, rect);
    rect.bottom = std::min(rect.bottom, rect.top + HeightUpTo(end, layout, Width(rect)));
  } else if (autoHeight) {
    // A header or footer has no next page to flow to: it takes what it needs up to the band's end,
    // and the rest is cut.
    rect.bottom = std::max(rect.top, layout.rect.bottom);
    end = WrapText(layout, rect);
    rect.bottom = std::min(rect.bottom, rect.top + HeightUpTo(end, layout, Width(rect)));
  }

  const bool nothingFits = end == start_ && end < text_.size();
  if (nothingFits || WaitsForNextPage(layout, rect)) {
    continued_ = true;
    return {};
  }
  end_ = end;
  continued_ = end < text_.size();
  SetCurrentPos(layout, {rect.left, rect.bottom});
  return rect;
}

std::unique_ptr<CExtraData> CQVTextItem::CreateExtraData(const RECT& rect) {
  return std::make_unique<CTextExtraData>(rect, start_, end_);
}

void CQVTextItem::Draw(HDC dc, const CExtraData& data, int pageNumber) {
  const auto& part = static_cast<const CTextExtraData&>(data);
  const std::string text =
      Printed(std::string_view(text_).substr(part.start, part.end - part.start), pageNumber);
  const Font sized = FontFor(dc);
  const SavedDc saved(dc);
  SelectObject(dc, sized.Get());
  SetBkMode(dc, TRANSPARENT);
  RECT rect = part.rect;
  DrawText(dc, text.data(), static_cast<int>(text.size()), &rect, DrawingFormat());
}

}  // namespace qv
