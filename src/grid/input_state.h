// What the user is doing with the grid's cells and with the mouse, and the codes that go with it.
#pragma once

#include <memory>
#include <optional>

#include "framework/platform.h"
#include "model/indexes.h"

namespace qv {

class CQVGridCellObject;

// Timers on the grid's window.
inline constexpr UINT_PTR kCellTickTimer = 28046;
inline constexpr UINT_PTR kAutoScrollTimer = 28048;
inline constexpr UINT_PTR kCellTipTimer = 28049;

// Whether a new current cell is scrolled to. The values are the ones a host passes.
enum class ScrollOption { IfOffScreen = 0, Always = 1, Never = 2 };

// The buttons and the key-state bits of the click hooks.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kShiftHeld = 0x1;
inline constexpr int kCtrlHeld = 0x2;
inline constexpr int kAltHeld = 0x4;

// The key-state bits as of the message being handled.
int HeldKeys();

struct CurrentCellState {
  CellPos position;
  // Weak, because the cache alone decides how long a cell object lives.
  std::weak_ptr<CQVGridCellObject> activeCell;
  std::weak_ptr<CQVGridCellObject> editCell;
  bool editing = false;
  bool rowModified = false;
  bool hasFocus = false;
  // The row from which Shift and dragging extend a list-box selection.
  int listAnchorRow = kNoIndex;
  // A key that the grid sent itself, to be taken without the modifiers that happen to be held.
  std::optional<UINT> plainKey;
};

struct MouseState {
  enum class Gesture { None, Pressed, Selecting };

  Gesture gesture = Gesture::None;
  // Whether the grid saw the press that the next release ends. A cell may keep it to itself.
  bool sawPress = false;
  // The cell in which a selection drag began.
  CellPos anchor;
  // From the first selection rectangle's top left cell to the cell by which it is dragged.
  PerAxis<int> dragOffset;
  bool tipsEnabled = false;
  UINT tipDelayMs = 250;
};

}  // namespace qv
