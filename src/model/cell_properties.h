// The look and behaviour of a cell as plain values, and the codes that they use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/platform.h"
#include "model/indexes.h"

namespace qv {

class CQVValidStrings;

// When a cell's editor opens.
enum class EditEvent { Never, OnSetFocus, OnLButtonUp, OnLButtonDblClk, Always };

enum class VertAlign { Top, Center, Bottom };
enum class HorzAlign { Left, Center, Right };

struct CellAlignment {
  VertAlign vertical = VertAlign::Top;
  HorzAlign horizontal = HorzAlign::Left;
  bool wordWrap = false;
  bool operator==(const CellAlignment&) const = default;
};

// Each side has a border style in its low byte and an outline style in the next.
struct CellBorder {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const CellBorder&) const = default;
};

constexpr int BorderStyleOf(int side) { return side & 0xFF; }
constexpr int OutlineStyleOf(int side) { return (side >> 8) & 0xFF; }

struct FillPattern {
  int id = 0;  // The pattern's bitmap resource; 0 for none.
  COLORREF color = 0;
  bool operator==(const FillPattern&) const = default;
};

// Window styles of a cell's in-place control.
struct ControlStyles {
  DWORD primary = 0;
  DWORD secondary = 0;
  bool operator==(const ControlStyles&) const = default;
};

// A picture shown in a cell. The bitmap stays valid for as long as the object lives.
class CellPicture {
 public:
  virtual ~CellPicture() = default;
  virtual HBITMAP Bitmap() const = 0;
};

// Bits of a picture's alignment.
inline constexpr int kBitmapLeft = 0x1;
inline constexpr int kBitmapCenter = 0x2;
inline constexpr int kBitmapRight = 0x4;
inline constexpr int kBitmapTop = 0x8;
inline constexpr int kBitmapVCenter = 0x10;
inline constexpr int kBitmapBottom = 0x20;
inline constexpr int kBitmapStretch = 0x40;

// Not a mask: a cell with it shows stars for its text.
inline constexpr char kPasswordMask[] = "Password";

// The group of a cell that is not merged.
inline constexpr CellRange kNoGroup{{0, 0}, {0, 0}};

// What a colour and a border read as where the cells of a span disagree.
inline constexpr COLORREF kMixedColor = 0xFFFFFFFF;
inline constexpr CellBorder kMixedBorder{-1, -1, -1, -1};

struct CellProperties {
  EditEvent editEvent = EditEvent::Never;
  bool isProtected = false;
  ControlStyles controlStyles;
  DWORD extendedControlStyle = 0;

  std::string fontName;
  int fontSize = 0;  // Points.
  bool fontBold = false;
  bool fontItalic = false;
  bool fontStrikeThru = false;
  bool fontUnderline = false;
  COLORREF backColor = 0xFFFFFF;
  COLORREF textColor = 0;
  // The sheet's font and colours are used in place of the ones above.
  bool autoFont = true;
  bool autoBackColor = true;
  bool autoTextColor = true;

  CellAlignment alignment;
  CellBorder border;
  COLORREF borderColor = 0;
  FillPattern fillPattern;
  std::shared_ptr<const CellPicture> bitmap;
  int bitmapAlignment = 0;

  std::string format;
  std::string inputMask;
  double minValue = 0.0;
  double maxValue = 0.0;
  int maxTextLength = 0;
  std::shared_ptr<CQVValidStrings> validStrings;

  std::string cellType;     // The name of a registered cell class.
  std::string contextMenu;  // The name of a menu registered with the data source.
  std::string ocxClassName;
  bool autoSizeRowHeight = false;
  bool autoSizeColumnWidth = false;

  CellRange group = kNoGroup;  // The merged block that the cell belongs to.

  bool IsGrouped() const { return group != kNoGroup; }
  bool operator==(const CellProperties&) const = default;
};

}  // namespace qv
