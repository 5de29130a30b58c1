// The grid as an ActiveX control. One object is both: the control's window is the grid's, its
// messages drive the grid, and the grid's host hooks become its events.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/data_member.h"
#include "control/control_drag_drop.h"
#include "control/event_ids.h"
#include "control/grid_persistence.h"
#include "control/sheet_tab_bar.h"
#include "framework/ole/ole_control.h"
#include "grid/grid.h"

namespace qv {

class HostPicture;

enum class OleDragMode : short { Manual, Automatic };
enum class OleDropMode : short { None, Manual, Automatic };

// The properties that belong to the control and not to a sheet.
struct ControlProperties {
  bool wantOnGetCellText = false;
  bool wantOnSetCellText = false;
  // What is stored for ShowTabs. Its live value is the grid's.
  bool storedShowTabs = true;
  std::string propertyFile;
  short mousePointer = 0;
  OleDragMode dragMode = OleDragMode::Automatic;
  OleDropMode dropMode = OleDropMode::Automatic;
};

class CQVOleControl : public OleControl, public CQVGrid {
 public:
  explicit CQVOleControl(ControlClass controlClass);
  ~CQVOleControl() override;

  using OleControl::Hwnd;
  ControlProperties& Properties() { return properties_; }
  CQVSheetTabBar& TabBar() { return tabBar_; }
  DataMemberBinding& MemberBinding() { return memberBinding_; }
  GridPersistence& Persistence() { return persistence_; }

  // Construction, the data source and the container's mode (ole_control.cpp).
  void InitCellTypes() override;
  std::shared_ptr<void> KeepAlive() override { return Retain(); }
  // For objects that the host may keep longer than the control: it expires with the control.
  std::weak_ptr<CQVGrid> Link() const { return link_; }
  // Also gives the source the control's mode and tab setting, and its sheets their records.
  void AttachDataSource(CQVDataSource* source) override;
  // The data source of a control that has not loaded one.
  virtual std::unique_ptr<CQVDataSource> CreateDataSource();
  // Deletes the present data source and attaches this one; `activate` also shows its first sheet.
  void ReplaceModel(std::unique_ptr<CQVDataSource> model, bool activate);
  void RebuildSheetTabs();
  void OnSheetInserted(int index, const std::string& name) override;

  // The control's size and what is drawn in it (control_layout.cpp).
  RECT GetClientRect() const override;
  // Also brings the scroll bars and the tab strip into line with the sheet's settings.
  void RecalcGridRect() override;
  HWND GetScrollBarCtrl(Axis axis) const override;
  void ShowScrollBar(Axis axis, bool show, bool enable) override;
  bool AutoSizeControl() override;

  // Mouse, keyboard and focus (control_input.cpp).
  void SetGridCursor(UINT keys, POINT point) override;
  bool StartDrag(POINT point) override;

  // The grid's hooks, which fire events in user mode (control_events.cpp).
  std::string FetchCellText(int row, int column) override;
  void StoreCellText(int row, int column, const std::string& text) override;
  std::string GetDefaultCellText(int row, int column) override;
  bool ValidateCell(int row, int column, const std::string& text) override;
  std::optional<bool> OnGetCellValidString(int row, int column, std::string& text,
                                           std::string& value, int index) override;
  std::shared_ptr<const CellPicture> GetCellBitmap(int row, int column, bool& stretch,
                                                   int& alignment) override;
  void OnSelChange(int& row, int& column) override;
  void OnCellSelChange(int row, int column, CQVGridCellObject& cell,
                       const std::vector<ListChoice>& choices, bool& showDisplayStrings) override;
  void OnChangeRowHeight(int row, float& height, SizeUnits units) override;
  void OnChangeColWidth(int column, float& width, SizeUnits units) override;
  void OnCellClick(int button, int heldKeys, int row, int column, CQVGridCellObject* cell) override;
  void OnScrolled(Axis axis) override;
  void OnCellDblClick(int button, int heldKeys, int row, int column,
                      CQVGridCellObject* cell) override;
  void OnCellNotify(int row, int column, CQVGridCellObject* cell, int code) override;
  void OnCellError(int row, int column, CQVGridCellObject* cell) override;
  void OnCellCreateHwnd(int row, int column, CQVGridCellObject* cell, HWND editor,
                        IDispatch* control) override;
  void OnCellActivate(int row, int column, CQVGridCellObject* cell, HWND editor,
                      IDispatch* control) override;
  void OnCellDeactivate(int row, int column, CQVGridCellObject* cell, HWND editor,
                        IDispatch* control) override;
  void OnCellDestroyHwnd(int row, int column, CQVGridCellObject* cell, HWND editor,
                         IDispatch* control) override;
  void OnEmbeddedControlEvent(IDispatch* control, DISPID event,
                              const EventArguments& arguments) override;
  bool IsPageBreakRow(int row) override;
  bool IsPageBreakColumn(int column) override;

  void ClearAllData(int sheet) override;
  void OnAddRow(int count, int sheet) override;
  void OnAddColumn(int count, int sheet) override;
  bool OnDeleteRow(int row, int count, int sheet) override;
  bool OnDeleteColumn(int column, int count, int sheet) override;
  bool OnInsertRow(int row, int count, int sheet) override;
  bool OnInsertColumn(int column, int count, int sheet) override;
  bool OnCopyRow(int first, int last, int before, int sheet) override;
  bool OnCopyColumn(int first, int last, int before, int sheet) override;
  bool OnMoveRow(int first, int last, int before, int sheet) override;
  bool OnMoveColumn(int first, int last, int before, int sheet) override;

  bool AllowActivateSheet(int sheet) override;
  void OnActivateSheet(int sheet) override;
  void OnSheetAdded(const std::string& name) override {
    OnSheetInserted(GetSheetCount() - 1, name);
  }
  void OnSheetRemoved(int /*sheet*/) override { RebuildSheetTabs(); }
  void OnSheetRenamed(int /*sheet*/, const std::string& /*name*/) override { RebuildSheetTabs(); }
  void OnSheetMoved(int /*sheet*/, int /*offset*/) override { RebuildSheetTabs(); }

  // Automation (control_members.cpp).
  BoundMembers Members() override;

 protected:
  // For the constructor of a deliverable's class: all cell types, and what a new control shows.
  void InitNewControl();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool PreTranslateMessage(const MSG& message) override;
  void OnDraw(HDC dc, const RECT& bounds) override;
  void OnAmbientPropertyChange(DISPID property) override;
  void OnResetState() override;
  bool HasUnsavedChanges() override { return persistence_.ModelChangedSinceClean(); }
  void OnMarkedClean() override { persistence_.NoteCleanModel(); }
  void DoPropExchange(PropertyExchange& exchange) override;
  // control_properties.cpp
  void OnBackColorChanged() override;
  void OnForeColorChanged() override;
  void OnFontChanged() override;

  // Property browsing (control_browsing.cpp).
  std::optional<std::string> OnGetDisplayString(DISPID property) override;
  std::vector<PredefinedString> OnGetPredefinedStrings(DISPID property) override;
  std::optional<Variant> OnGetPredefinedValue(DISPID property, DWORD cookie) override;

 private:
  struct Message {
    UINT id;
    WPARAM wParam;
    LPARAM lParam;

    UINT Keys() const { return static_cast<UINT>(wParam); }
    POINT Point() const { return PointFromLParam(lParam); }
  };

  // What the places of the scroll bars and the tabs depend on.
  struct Edges {
    SIZE size;
    PerAxis<bool> scrollBars;
    bool showTabs;
    bool userMode;

    bool operator==(const Edges&) const = default;
  };

  // ole_control.cpp
  static float DefaultHeaderWidth() {
    return static_cast<float>(2 * GetSystemMetrics(SM_CXHTHUMB));
  }
  void SetDefaultProperties();
  // Creates the data source if there is none, attaches it, and shows its first sheet.
  void ShowModel();
  void DeleteModel();
  void HandleCreate();
  void HandleDestroy();

  // control_layout.cpp
  RECT InnerRect() const;
  void LayoutEdges();
  void HandleSize(const Message& message);
  void HandlePaint();
  void PaintEverything(HDC dc);
  void PaintEdgeBackground(HDC dc);

  // control_input.cpp
  void HandleLButtonDown(const Message& message);
  void HandleLButtonUp(const Message& message);
  void HandleLButtonDblClk(const Message& message);
  void HandleMouseMove(const Message& message);
  void HandleRButtonDown(const Message& message);
  void HandleRButtonUp(const Message& message);
  void HandleCaptureLost();
  void HandleSetCursor();
  void HandleKeyDown(const Message& message);
  void HandleKeyUp(const Message& message);
  void HandleChar(const Message& message);
  void HandleSetFocus(const Message& message);
  void HandleKillFocus(const Message& message);
  void ReleaseMouse();
  HWND FocusedEditor() const;
  void EndEditTakenByClick(HWND editor);

  // control_messages.cpp
  // The handling of any control, which fires the stock events.
  LRESULT PassOn(const Message& message);
  void HandleCommand(const Message& message);
  void HandleScroll(Axis axis, const Message& message);
  std::optional<LRESULT> HandleGridMessage(const Message& message);

  // control_events.cpp
  template <class... Args>
  void FireInUserMode(EventId event, const Args&... args);
  // Fires the event that comes before a change to a sheet, then makes the change to that sheet
  // wherever the handler has moved it. False when the handler has removed it.
  template <class Change, class... Args>
  bool FireBeforeChange(int sheet, Change change, EventId event, const Args&... args);
  short EventSheet() const { return static_cast<short>(CurrentSheet()); }
  int FillCacheFromHost(int highWaterMark, int sheet);

  ControlProperties properties_;
  // What InitNewControl left, for InitNew on a control that has been used.
  struct {
    CQVGridSettings settings;
    CQVGridSettings defaults;
  } newControl_;
  std::shared_ptr<CQVGrid> link_{this, [](CQVGrid* /*notOwned*/) {}};
  std::unique_ptr<CQVDataSource> model_;
  // Sources that a handler has replaced, perhaps while their own code was waiting for it.
  std::vector<std::unique_ptr<CQVDataSource>> retiredModels_;
  bool inEvent_ = false;
  GridPersistence persistence_{*this};
  DataMemberBinding memberBinding_{link_};
  CQVSheetTabBar tabBar_{*this};
  ControlDragDrop dragDrop_{*this};
  std::optional<Edges> edges_;  // As the tab bar last laid them out.
  // The host's last answer to OnGetCellBitmap, which is mostly its next one too.
  std::shared_ptr<const HostPicture> lastPicture_;
  bool drawingWithoutBars_ = false;
  bool releasingMouse_ = false;
  // The cell under the last press of the left button, before the press moved the view.
  CellPos pressedCell_;
  // The key being handled has made a cell current where there was none, and what it types is not
  // for that cell.
  bool charOfKeyThatChoseCell_ = false;
};

}  // namespace qv
