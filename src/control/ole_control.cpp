// How the control comes into being, gets its data source and its window, and goes again.
#include "control/ole_control.h"

#include <utility>

#include "binding/host_binding.h"
#include "cells/cell_types.h"
#include "control/host_picture.h"
#include "control/module.h"
#include "framework/ole/property_exchange.h"
#include "grid/cell_type_registry.h"
#include "grid/header_cell.h"
#include "model/cell_data_map.h"

namespace qv {

CQVOleControl::CQVOleControl(ControlClass controlClass) : OleControl(std::move(controlClass)) {
  SetShowTabs(true, false);
  CQVOleControl::InitCellTypes();
  SetRowColUnits(SizeUnits::Chars, false, kCurrentSheet);
}

CQVOleControl::~CQVOleControl() {
  link_.reset();
  CellCache().Clear();
  DetachDataSource();
}

void CQVOleControl::InitCellTypes() {
  const CellClass& header = CellClassOf<CQVHeaderCell>();
  const CellClass& readOnly = CellClassOf<CQVGridCellObject>();
  for (const Axis axis : kAxes) {
    settings_.fixed[axis] = settings_.firstScrollable[axis] = settings_.scrollPos[axis] = 1;
    SetLinesCellClass(axis, 0, 0, header, false);
    if (DataSource()) SetLineCellType(axis, 0, 0, header.name, kCurrentSheet);
  }
  RegisterCellClass(readOnly);
  SetGridDefaultCellType(readOnly, false);
  if (DataSource()) SetDefaultCellType(readOnly.name, kCurrentSheet);
}

void CQVOleControl::InitNewControl() {
  properties_.storedShowTabs = false;
  RegisterCellTypes();
  SetDefaultProperties();
  newControl_ = {settings_, Template()};
}

void CQVOleControl::SetDefaultProperties() {
  // There is neither a sheet nor a window yet, so these only need recording.
  SetCommonDefaults();
  CQVGridSettings& defaults = settings_;
  defaults.rowColUnits = SizeUnits::Chars;
  defaults.sizingRegionWidth = 4;
  defaults.oleDragAndDrop = true;
  defaults.scrollBar = {true, true};
  defaults.disableNoScroll = SB_BOTH;
  defaults.thumbScroll = false;
  defaults.gridLineWidth = {1, 1};
  defaults.spareValues = {};

  SetSheetFontBold(false, false, kCurrentSheet);
  SetSheetFontName("System", false, kCurrentSheet);
  SetSheetFontItalic(false, false, kCurrentSheet);
  SetSheetFontSize(10, false, kCurrentSheet);
  for (const Axis axis : kAxes) SetDefaultLineSize(axis, 0, false, SizeUnits::Chars, kCurrentSheet);
  for (int column = 0; column < FixedCount(Axis::Column); ++column) {
    SetColWidth(column, DefaultHeaderWidth(), false, SizeUnits::Pixels, kCurrentSheet);
  }
  SaveGridSettings(&Template());
}

std::unique_ptr<CQVDataSource> CQVOleControl::CreateDataSource() {
  return std::make_unique<CCellDataMap>();
}

void CQVOleControl::AttachDataSource(CQVDataSource* source) {
  if (source) {
    IID dataLinkId = Class().clsid;  // A build's identifiers differ only in their first field.
    dataLinkId.Data1 = static_cast<std::uint32_t>(TypeId::kDataLinkInterface);
    source->SetRecordBinding(std::make_shared<HostBinding>(dataLinkId));
    source->SetDesignMode(!IsUserMode());
    source->SetShowTabs(GetShowTabs());
  }
  CQVGrid::AttachDataSource(source);
  RebuildSheetTabs();
  InitSheetSettings();
}

void CQVOleControl::RebuildSheetTabs() {
  std::vector<std::string> names(GetSheetCount());
  for (int sheet = 0; sheet < GetSheetCount(); ++sheet) names[sheet] = GetSheetName(sheet);
  tabBar_.SetTabs(names);
}

// The grid switches to a new sheet without activating it.
void CQVOleControl::OnSheetInserted(int index, const std::string& /*name*/) {
  RebuildSheetTabs();
  tabBar_.SelectTab(index);
}

void CQVOleControl::ShowModel() {
  if (!model_) model_ = CreateDataSource();
  AttachDataSource(model_.get());
  InitGrid();
  RecalcGridRect();
  ActivateSheet(0);
}

void CQVOleControl::DeleteModel() {
  SetReady(false);
  CellCache().Clear();
  DetachDataSource();
  retiredModels_.push_back(std::move(model_));
  if (!inEvent_) retiredModels_.clear();
}

void CQVOleControl::ReplaceModel(std::unique_ptr<CQVDataSource> model, bool activate) {
  DeleteModel();
  model_ = std::move(model);
  if (activate) {
    ShowModel();
  } else {
    AttachDataSource(model_.get());
  }
}

void CQVOleControl::HandleCreate() {
  SetHostWindow(Hwnd());
  tabBar_.SetUserMode(IsUserMode());
  tabBar_.Create(settings_.scrollBar.rows, settings_.scrollBar.columns);
  dragDrop_.RegisterDropTarget();
  // What the window measures is no change of the host's: a control that was clean before it was
  // shown, with or without a model, is clean with the model it shows.
  const bool clean = !IsModified() && !persistence_.ModelChangedSinceClean();
  ShowModel();
  persistence_.SaveSettingsBlob();
  if (clean) persistence_.NoteCleanModel();
}

void CQVOleControl::HandleDestroy() {
  dragDrop_.RevokeDropTarget();
  HandleCaptureLost();
  SetReady(false);
  CellCache().Clear();
  DeleteCachedDCs();
  SetHostWindow(nullptr);
  windowSize_ = {};
  edges_.reset();
}

void CQVOleControl::OnAmbientPropertyChange(DISPID property) {
  if (property != DISPID_AMBIENT_USERMODE && property != DISPID_UNKNOWN) return;
  if (!DataSource() || IsDesignMode() != IsUserMode()) return;
  SetDesignMode(!IsUserMode());
  // The scroll bars are there in user mode only.
  RecalcAndRedraw();
  InvalidateControl();
}

void CQVOleControl::OnResetState() {
  DeleteModel();
  persistence_.Reset();
  lastPicture_.reset();
  // The exchange below keeps what it finds nothing stored for, so the old form's settings go first.
  // They are those that the control had when it was made, which no window had measured yet.
  properties_ = {};
  properties_.storedShowTabs = false;
  SetShowTabs(true, false);
  ClearCellTypeMappings();
  CQVOleControl::InitCellTypes();
  settings_ = newControl_.settings;
  ForgetLineIndex();
  Template() = newControl_.defaults;
  OleControl::OnResetState();
  if (Hwnd()) return ShowModel();
  // A host may fill the control before it is shown; the model takes that in until the window shows
  // it, and a save made before then writes it.
  // Its sheets are measured in the grid's font, as the window will measure them.
  CreateGdiObjects(settings_.font);
  model_ = CreateDataSource();
  AttachDataSource(model_.get());
  CreateGdiObjects(settings_.font);
}

void CQVOleControl::DoPropExchange(PropertyExchange& exchange) {
  std::unique_ptr<CQVDataSource> stored = GridPersistence::ReadStoredModel(exchange);
  LONG version = MAKELONG(kMinorVersion, kMajorVersion);
  exchange.Long("_Version", version);
  OleControl::DoPropExchange(exchange);
  persistence_.ExchangeGridProperties(exchange, std::move(stored));
}

}  // namespace qv
