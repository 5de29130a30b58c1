// The control's own dispatch interface.
#include <algorithm>

#include "control/module.h"
#include "control/ole_control.h"
#include "framework/text.h"
#include "framework/ui/dialog.h"
#include "framework/ui/resources.h"
#include "model/data_source.h"
#include "resources/resource.h"

namespace qv {
namespace {

using Control = CQVOleControl;

// The control's members are numbered by their position in the interface, from 1.
constexpr DISPID Id(int position) { return 0x10000 + position; }

// While there is a window, a property of the current sheet is also the default of new sheets.
template <typename Change>
void KeepAsDefault(Control& control, Change change) {
  if (!control.Hwnd()) return;
  control.SetModified();
  change(control.Template());
}

void Relayout(Control& control) {
  if (!control.Hwnd()) return;
  control.RecalcGridRect();
  control.RecalcAndRedraw();
  control.SetModified();
  control.InvalidateControl();
}

template <Axis axis>
int GetCount(Control& control) {
  return control.LineCount(axis);
}

template <Axis axis>
void SetCount(Control& control, int count) {
  control.SetLineCount(axis, count, true, kCurrentSheet);
  KeepAsDefault(control, [&](CQVGridSettings& record) { record.count[axis] = std::max(0, count); });
}

template <Axis axis>
int GetScrollPos(Control& control) {
  return control.FirstShown(axis);
}

template <Axis axis>
void SetScrollPos(Control& control, int line) {
  control.SetFirstShown(axis, line, true);
}

template <bool ControlProperties::*flag>
bool GetFlag(Control& control) {
  return control.Properties().*flag;
}

template <bool ControlProperties::*flag>
void SetFlag(Control& control, bool value) {
  control.Properties().*flag = value;
  control.SetModified();
}

short GetScrollBars(Control& control) {
  const PerAxis<bool> shown = control.Settings().scrollBar;
  return static_cast<short>((shown.columns ? 1 : 0) | (shown.rows ? 2 : 0));
}

void SetScrollBars(Control& control, short value) {
  constexpr int kNeither = 4;
  constexpr int kCodes[] = {kNeither, SB_HORZ, SB_VERT, SB_BOTH, kNeither};
  if (value >= 0 && value < std::ssize(kCodes)) control.SetScrollBars(kCodes[value], false);
  Relayout(control);
}

void SetShowTabs(Control& control, bool show) {
  control.Properties().storedShowTabs = show;
  control.SetShowTabs(show, true);
  control.InvalidateControl();
  control.SetModified();
}

void SetAddRow(Control& control, bool show) {
  control.SetShowAddRow(show, true, kCurrentSheet);
  Relayout(control);
  KeepAsDefault(control, [&](CQVGridSettings& record) { record.showAddRow = show; });
}

void SetDefaultCellType(Control& control, const std::string& name) {
  control.SetDefaultCellType(name, kCurrentSheet);
  control.RecalcAndRedraw();
  control.SetModified();
  control.Template().defaultCellType = name;
  if (control.DataSource()) control.DataSource()->SetGridSettings(control.Template());
}

void InsertNewSheet(Control& control, short at, const std::string& name) {
  const int index = std::clamp<int>(at, 0, control.GetSheetCount());
  if (control.InsertSheet(index, name)) control.ActivateSheet(index);
}

short ActivateSheet(Control& control, short sheet) {
  control.ActivateSheet(sheet);
  return static_cast<short>(control.CurrentSheet());
}

void GetCurrentCell(Control& control, int& row, int& column) {
  row = control.CurrentRow();
  column = control.CurrentColumn();
}

void SetCurrentCell(Control& control, int row, int column, bool scroll) {
  const ScrollOption option = scroll ? ScrollOption::Always : ScrollOption::IfOffScreen;
  control.SetCurrentCell(row, column, 0, option, option);
}

void SetCellText(Control& control, int row, int column, short sheet, const std::string& text) {
  const CurrentSheetOverride onSheet(control, sheet, CurrentSheetOverride::Verbatim{});
  control.StoreCellText(row, column, text);
}

std::string GetCellText(Control& control, int row, int column, short sheet) {
  const CurrentSheetOverride onSheet(control, sheet, CurrentSheetOverride::Verbatim{});
  return control.FetchCellText(row, column);
}

class AboutDialog final : public Dialog {
 public:
  explicit AboutDialog(std::string name) : Dialog(IDD_ABOUT), name_(std::move(name)) {}

 private:
  void OnInitDialog() override {
    SetItemText(IDC_ABOUT_NAME,
                Printf("%s, version %d.%d", name_.c_str(), kMajorVersion, kMinorVersion));
  }

  std::string name_;
};

void AboutBox(Control& control) {
  const OleControl::ModalScope modal(control);
  AboutDialog(LoadText(control.Class().typeNameId)).RunModal(modal.Owner());
}

const DispatchTable<Control> kControlMembers{
    Property({Id(2), "Rows"}, &GetCount<Axis::Row>, &SetCount<Axis::Row>),
    Property("Columns", &GetCount<Axis::Column>, &SetCount<Axis::Column>),
    Property({Id(10), "ScrollBars"}, &GetScrollBars, &SetScrollBars),
    Property({Id(20), "ShowTabs"}, &Control::GetShowTabs, &SetShowTabs),
    Property(
        "NumSheets", [](Control& control) { return static_cast<short>(control.GetSheetCount()); },
        [](Control& control, short /*ignored*/) { control.SetModified(); }),
    Property(
        {Id(24), "AddRow"}, [](Control& control) { return control.Settings().showAddRow; },
        &SetAddRow),
    Property(
        "DefaultCellType",
        [](Control& control) { return control.GetDefaultCellType(kCurrentSheet); },
        &SetDefaultCellType),
    Method({Id(27), "InsertNewSheet"}, &InsertNewSheet),
    Method({Id(29), "ActivateSheet"}, &ActivateSheet),
    Property({Id(33), "WantOnGetCellText"}, &GetFlag<&ControlProperties::wantOnGetCellText>,
             &SetFlag<&ControlProperties::wantOnGetCellText>),
    Property("WantOnSetCellText", &GetFlag<&ControlProperties::wantOnSetCellText>,
             &SetFlag<&ControlProperties::wantOnSetCellText>),
    Method({Id(48), "GetCurrentCell"}, &GetCurrentCell),
    Method("SetCurrentCell", &SetCurrentCell),
    Method("SetCellText", &SetCellText),
    Method({Id(52), "GetCellText"}, &GetCellText),
    Property({Id(66), "VScrollPos"}, &GetScrollPos<Axis::Row>, &SetScrollPos<Axis::Row>),
    Property("HScrollPos", &GetScrollPos<Axis::Column>, &SetScrollPos<Axis::Column>),
    Method({Id(72), "RemoveSheet"},
           [](Control& control, short sheet) { control.RemoveSheet(sheet); }),
    Method({DISPID_ABOUTBOX, "AboutBox"}, &AboutBox),
    Include(kStockMembers),
};

}  // namespace

BoundMembers CQVOleControl::Members() { return kControlMembers.For(*this); }

}  // namespace qv
