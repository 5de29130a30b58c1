// A cell object is the short-lived view of one cell on screen: it paints, measures and edits the
// cell, and holds none of its data. This class is the interface of every cell type, and is itself
// the read-only cell.
//
// The host can rebuild the cell cache inside any event. Whoever calls a cell object holds a strong
// reference to it, and a cell that calls the host asks IsDisposed() before it carries on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/platform.h"
#include "grid/number_format.h"
#include "grid/tab_stops.h"
#include "model/cell_properties.h"
#include "model/indexes.h"

namespace qv {

class ArchiveObject;
class CQVGrid;

// Where a cell draws.
struct Canvas {
  enum class Kind {
    Screen,   // The grid's window, or a bitmap that is copied to it.
    Printer,  // A printer or a metafile.
    Tip,      // A window of the cell's own, which the grid's bands do not clip.
  };

  HDC dc = nullptr;
  Kind kind = Kind::Screen;

  bool IsScreen() const { return kind == Kind::Screen; }
  bool IsPrinting() const { return kind == Kind::Printer; }
};

// How far beyond its frame a cell's border may paint, in screen pixels.
inline constexpr int kBorderOverhang = 2;

// The caption of a dialog-prompt button, which is not the cell's text.
inline constexpr std::string_view kPromptCaption = " ... ";

// Extended control style: the cell maps stored values to display strings.
inline constexpr DWORD kMapValues = 0x20;

class CQVGridCellObject : public std::enable_shared_from_this<CQVGridCellObject> {
 public:
  static constexpr std::string_view kClassName = "CQVGridCellObject";

  // Each class sets its defaults in its constructor.
  CQVGridCellObject();
  CQVGridCellObject(const CQVGridCellObject&) = delete;
  CQVGridCellObject& operator=(const CQVGridCellObject&) = delete;
  virtual ~CQVGridCellObject();

  // The cache places a new object, lets the grid merge the settings into Look(), and then calls
  // ApplySettings(). The last two steps are repeated when the settings change.
  void Place(CQVGrid& grid, CellPos position);
  virtual void ApplySettings();
  // The object has left the cache. Its windows go, even while the cell is invalid, and text that
  // was not committed is dropped. The caller clears the grid's references to it.
  void Dispose();
  bool IsDisposed() const { return disposed_; }

  CQVGrid& Grid() const { return *grid_; }
  CellPos Position() const { return position_; }
  int Row() const { return position_.row; }
  int Column() const { return position_.column; }
  // The cell that holds the text: the first one of the merged group, or this one.
  CellPos Anchor() const { return IsGrouped() ? look_.group.first : position_; }

  // The effective settings.
  CellProperties& Look() { return look_; }
  const CellProperties& Look() const { return look_; }
  bool IsGrouped() const { return look_.IsGrouped(); }
  bool IsProtected() const { return look_.isProtected; }
  bool HasBorder() const { return look_.border != CellBorder{}; }
  bool IsPassword() const { return look_.inputMask == kPasswordMask; }

  bool IsOnScreen() const;
  bool IsCurrentCell() const;
  // In client coordinates; empty when the cell is not on screen.
  RECT GetCellRect(bool withGroup) const;
  CQVTabStop GetTabStop() const { return {Column(), 1}; }
  CQVTabStop GetTabStopAt(POINT /*point*/) const { return GetTabStop(); }

  // Drawing and measuring. A cell leaves its font, brush, colours and background mode in the DC,
  // where the next cell mostly wants the same: the caller saves and restores the DC.
  virtual void DrawBackground(const Canvas& canvas, const RECT& frame);
  virtual void DrawBorder(const Canvas& canvas, const RECT& frame);
  virtual void DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea);
  // Returns what the picture leaves of the text area.
  virtual RECT DrawPicture(const Canvas& canvas, const RECT& textArea);
  // The size that the content needs; nothing when that is the size the cell has.
  virtual std::optional<SIZE> CalcExtent(const Canvas& canvas);
  // The fonts belong to the grid.
  HFONT CreateDrawFont(HDC dc);
  HFONT CreateEditorFont() const;

  // Turning a stored text into the text shown.
  virtual void SetFormat(std::string format);
  virtual std::string FormatValue(std::string text);
  std::string FormatInteger(std::string_view text) const;
  std::string FormatFloat(std::string_view text) const;
  std::string FormatDateTime(std::string text) const;
  // Whether FormatValue writes the text as a number.
  bool FormatsNumbers() const;

  // Becoming and ceasing to be the grid's active cell.
  virtual void Activate();
  virtual void Deactivate();

  // Input, with points in client coordinates. A read-only cell passes it on to the grid.
  virtual void OnMouseMove(UINT flags, POINT point);
  virtual void OnLButtonDown(UINT flags, POINT point);
  virtual void OnLButtonUp(UINT flags, POINT point);
  virtual void OnLButtonDblClk(UINT flags, POINT point);
  virtual void OnRButtonDown(UINT /*flags*/, POINT /*point*/) {}
  virtual void OnRButtonUp(UINT flags, POINT point);
  virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
  virtual void OnChar(UINT character, UINT repeat, UINT flags);
  virtual void OnSetCursor(UINT flags, POINT point);
  virtual void OnTimer(UINT_PTR id);

  // The in-place editor. Hiding it commits its text, and so does EndEdit.
  virtual void BeginEdit() {}
  virtual void EndEdit() {}
  virtual void CancelEdit() {}
  virtual void ShowEditor(bool /*show*/, bool /*takeFocus*/) {}
  virtual void CreateEditor(HWND /*parent*/) {}
  virtual void DestroyEditor() {}
  virtual void PositionEditor() {}
  virtual RECT GetEditRect() const { return GetCellRect(true); }
  virtual bool IsEditing() const { return false; }
  virtual HWND EditorWindow() const { return nullptr; }
  // Whether the focus is in a window that the cell has opened beside its editor, such as its list.
  virtual bool HasFocusedPopup() const { return false; }
  // The cell whose open in-place window this is, or null.
  static std::shared_ptr<CQVGridCellObject> FromEditorWindow(HWND window);
  // The text that committing would store.
  virtual std::string GetText() { return openedText_; }
  // Asks the host, and marks the grid's cell invalid when it refuses.
  virtual bool ValidateText(const std::string& text);
  // Checks a pasted text as committing the same text typed would, without asking the host, and
  // may put it in the form that committing stores. False, with what to tell, when it is refused.
  virtual bool TakesPasted(std::string& /*text*/, std::string& /*refusal*/) { return true; }
  virtual void LoadValidStrings() {}
  virtual void SelectString(const std::string& /*text*/) {}
  // The embedded control of an ActiveX cell. The caller releases it.
  virtual IDispatch* GetControlDispatch() { return nullptr; }

  // Notifications of the in-place windows.
  virtual void OnClicked() {}
  virtual void OnDoubleClicked() {}
  virtual void OnSelChange() {}
  virtual void OnSelEndOk() {}
  virtual void OnDropDown() {}
  virtual void OnCloseUp() {}
  virtual void OnAccept() {}
  virtual void OnDelete() {}

 protected:
  // The anchor's text, as the grid supplies it.
  std::string FetchText() const;
  // Whether a click of this kind, at this point, is the one that opens the editor.
  bool OpensOn(EditEvent click, POINT point) const;
  // An editor that is always shown is opened, and kept in place, by painting its cell.
  void ShowPermanentEditor(const Canvas& canvas);
  void DrawPictureAndText(const Canvas& canvas, const RECT& frame, const RECT& textArea);
  // What the picture leaves of `area`, on the screen's scale.
  RECT AreaBesidePicture(const RECT& area) const;
  // DrawText's flags for the cell's alignment.
  UINT TextFormat() const;
  // Draws in the cell's font, transparently, and clipped like the rest of a merged group.
  void DrawCellText(const Canvas& canvas, std::string_view text, const RECT& frame, RECT textArea,
                    UINT format, COLORREF color) const;

  CellProperties look_;
  NumberFormat numberFormat_;
  HBRUSH backBrush_ = nullptr;  // The grid's.
  HFONT drawFont_ = nullptr;    // The grid's.
  // What the editor showed when it opened, before any input mask.
  std::string openedText_;
  std::shared_ptr<ArchiveObject> extraData_;
  // A text that is too wide for the cell is drawn as that many '#'.
  bool overflowAsHashes_ = false;

 private:
  std::string ShownText();
  HFONT FontForDpi(int dpi) const;

  CQVGrid* grid_ = nullptr;
  CellPos position_;
  bool disposed_ = false;
};

}  // namespace qv
