// What a report places on its pages. An item works out the rectangle that it takes at the current
// position, leaves a record of that on the page, and later draws itself from the record.
#pragma once

#include <memory>
#include <optional>

#include "framework/ui/dib.h"
#include "framework/ui/geometry.h"

namespace qv {

// Reports are measured in hundredths of an inch, devices in dots.
inline constexpr int kHundredthsPerInch = 100;

constexpr int HundredthsToDots(int hundredths, int dpi) {
  return hundredths * dpi / kHundredthsPerInch;
}
constexpr int DotsToHundredths(int dots, int dpi) { return dots * kHundredthsPerInch / dpi; }
constexpr RECT HundredthsToDots(const RECT& rect, SIZE dpi) {
  return {HundredthsToDots(rect.left, dpi.cx), HundredthsToDots(rect.top, dpi.cy),
          HundredthsToDots(rect.right, dpi.cx), HundredthsToDots(rect.bottom, dpi.cy)};
}

enum class Band { Header, Body, Footer };

// Where an item goes, in hundredths of an inch. The right edge is a place on the paper.
struct ItemBox {
  // As the right edge or the height: that of the band.
  static constexpr int kToEdge = -1;

  int left = 0;
  int top = 0;
  int right = kToEdge;
  int height = kToEdge;
};

// The band that is being filled, in dots.
struct BandLayout {
  HDC dc = nullptr;
  Band band = Band::Body;
  RECT rect{};
  POINT position{};  // Where the next flowing item goes.
  int pageNumber = 0;

  bool IsAtTop() const { return position.y == rect.top; }
};

// What one item has on one page.
struct CExtraData {
  explicit CExtraData(const RECT& place) : rect(place) {}
  virtual ~CExtraData() = default;

  RECT rect;
};

class CQVReportItem : Immovable {
 public:
  virtual ~CQVReportItem() = default;

  // An item that is not absolute flows: it is moved by the current position.
  bool absolute = true;
  // The room, in hundredths of an inch, without which the item waits for the next page; 0 for an
  // item that never waits. Without a value, its own height.
  std::optional<int> keepHeight;

  void SetItemRect(const ItemBox& box, HDC dc);
  // In dots.
  const RECT& ItemRect() const { return rect_; }

  // False keeps the item out of the report.
  virtual bool PrepareItem(HDC /*dc*/) { return true; }
  // Before the item is laid out from its beginning.
  virtual void ResetLayout() {}
  // Moves the position past the item. All zero when nothing of it is on this page.
  virtual RECT CalcRect(BandLayout& layout);
  // Whether the last CalcRect has left something for the next page.
  bool IsContinued() const { return continued_; }
  virtual bool StartsPage() const { return false; }
  virtual std::unique_ptr<CExtraData> CreateExtraData(const RECT& rect);
  virtual void Draw(HDC /*dc*/, const CExtraData& /*data*/, int /*pageNumber*/) {}

 protected:
  virtual void SetCurrentPos(BandLayout& layout, POINT position) { layout.position = position; }
  // The item's rectangle at the current position.
  RECT PlacedRect(const BandLayout& layout) const;
  // At the top of the body nothing waits, since the next page has no more room.
  bool WaitsForNextPage(const BandLayout& layout, const RECT& rect) const;

  bool continued_ = false;

 private:
  RECT rect_{};
};

// A framed box with a shadow. The items after it are placed over it.
class CQVBorderItem : public CQVReportItem {
 public:
  LOGPEN pen{};
  COLORREF fillColor = RGB(255, 255, 255);
  POINT shadow{};  // In dots.

  void Draw(HDC dc, const CExtraData& data, int pageNumber) override;

 protected:
  void SetCurrentPos(BandLayout& /*layout*/, POINT /*position*/) override {}
};

// A picture, stretched to the item's rectangle.
class CQVBitmapItem : public CQVReportItem {
 public:
  CQVDIB bitmap;

  void Draw(HDC dc, const CExtraData& data, int pageNumber) override;
};

class CQVPageBreakItem : public CQVReportItem {
 public:
  RECT CalcRect(BandLayout& /*layout*/) override { return {}; }
  bool StartsPage() const override { return true; }
};

}  // namespace qv
