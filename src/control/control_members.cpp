// The methods of the control's own dispatch interface.
#include <algorithm>

#include "control/automation/sheet_object.h"
#include "control/automation/valid_strings_object.h"
#include "control/control_properties.h"
#include "control/module.h"
#include "control/ole_control.h"
#include "framework/text.h"
#include "framework/ui/dialog.h"
#include "framework/ui/resources.h"
#include "grid/cell_object.h"
#include "model/data_source.h"
#include "model/valid_strings.h"
#include "resources/resource.h"

namespace qv {
namespace {

using Control = CQVOleControl;

// The index goes to the new object as the caller gave it. Nothing is resolved or range-checked at
// this point.
ComPtr<CQVSheet> Sheet(Control& control, short index) { return MakeCom<CQVSheet>(control, index); }

// The index is read once, when the call is made, and handed on as a plain number.
ComPtr<CQVSheet> ActiveSheet(Control& control) {
  return Sheet(control, static_cast<short>(control.CurrentSheet()));
}

// The return value is the sheet that is current afterwards, not the one asked for. A caller sees a
// refused activation by getting back a different index than it passed.
short ActivateSheet(Control& control, short sheet) {
  control.ActivateSheet(sheet);
  return static_cast<short>(control.CurrentSheet());
}

// Gives a position at which a sheet can be inserted. The upper bound is the sheet count itself
// rather than the last index, because inserting there appends: with three sheets, a resolved 7
// becomes 3 and a resolved -1 becomes 0.
int InsertPosition(const Control& control, int before) {
  return std::clamp(control.ResolveSheet(before), 0, control.GetSheetCount());
}

// The new sheet is shown only if the insertion succeeded. Otherwise the index would name whichever
// sheet already stands there.
void InsertNewSheet(Control& control, short at, const std::string& name) {
  const int index = InsertPosition(control, at);
  if (control.InsertSheet(index, name)) control.ActivateSheet(index);
}

void MoveSheet(Control& control, short sheet, short before) {
  // The control's own method takes a distance, not a target. Moving sheet 1 before sheet 3 passes
  // 3 - 1 = 2, and moving sheet 3 before sheet 1 passes -2.
  control.MoveSheet(sheet, InsertPosition(control, before) - control.ResolveSheet(sheet));
}

void CopySheet(Control& control, short sheet, short before) {
  int original = control.ResolveSheet(sheet);
  // The position is worked out while the copy does not exist yet, so the highest value it can take
  // is the old sheet count, which puts the copy last.
  const int copy = InsertPosition(control, before);
  if (!control.HasSheet(original)) return;
  // The copy starts as a new sheet under the original's name. Its contents come from the data
  // source, so without one the work ends here.
  if (!control.InsertSheet(copy, control.GetSheetName(original)) || !control.DataSource()) return;
  // A sheet inserted at or before the original pushes it up by one. With the original at 2 and the
  // copy at 1, the original is now 3; with the copy at 3 it stays at 2. The two calls below need
  // the corrected index.
  if (copy <= original) ++original;
  control.DataSource()->CopySheet(original, copy);
  // A host that refuses stays on the copy, whose record has just been replaced.
  if (!control.ActivateSheet(original)) control.ReloadSheet();
}

// A sheet refuses to delete more rows than can scroll, so none is locked meanwhile.
void DeleteDataRows(Control& control, int sheet) {
  // Holds on to the sheet itself rather than its number. Index() gives the number it has now, or
  // nothing once the sheet is gone.
  const HeldSheet asked(control, sheet);
  // The index is asked for on each call, because the deletion between the two calls may have moved
  // the sheet. If it was removed, there is no record left to change.
  const auto setLocked = [&](int rows) {
    const std::optional<int> now = asked.Index();
    if (!now) return;
    control.UpdateSheet(*now, [rows](CQVGridSettings& record) { record.locked.rows = rows; });
  };
  const CQVGridSettings* settings = control.SheetSettings(sheet);
  // The count must be read before it is set to 0 below, or there would be nothing to restore. The
  // settings pointer is not used after this line.
  const int locked = settings ? settings->locked.rows : 0;
  setLocked(0);
  // Restores the locked rows when the function is left. It is declared after the held sheet and so
  // runs before that is destroyed, which the lambda relies on.
  const ScopeExit lockAgain([&] { setLocked(locked); });
  control.DeleteRows(0, kWholeLine, false, sheet);  // This spares the headings and the add row.
}

// Each step can fire an event whose handler moves or removes the sheet.
void ClearSheet(Control& control, short index, bool clearHeadings, bool clearSettings) {
  // The index is resolved once, and the sheet is then held. From here on a step that follows
  // another uses the held sheet's present index, not this number.
  const int sheet = control.ResolveSheet(index);
  if (!control.HasSheet(sheet)) return;
  const HeldSheet asked(control, sheet);
  // Clearing the settings outranks the headings flag: data and formats go, then both line counts
  // drop to 0, so no headings are left to decide about.
  if (clearSettings) {
    control.ClearDataAndFormats(sheet);
    control.RecalcAndRedraw();
    for (const Axis axis : kAxes) {
      // Asked again for each axis, since setting the row count may already have moved or removed
      // the sheet before the columns have their turn.
      if (const std::optional<int> now = asked.Index()) control.SetLineCount(axis, 0, true, *now);
    }
    return;
  }
  // Without the headings flag only the data rows are deleted, and the bound columns are then set
  // up again for the sheet.
  if (clearHeadings) {
    control.ClearAllData(sheet);
    control.InvalidateControl();
  } else {
    DeleteDataRows(control, sheet);
    if (const std::optional<int> now = asked.Index()) control.InitBoundColumns(*now);
    control.RecalcAndRedraw();
  }
  // Both remaining cases end with just the fixed rows: a sheet with 2 heading rows and 500 rows in
  // all is left with 2. A sheet removed by a handler has no index and is passed over.
  const std::optional<int> now = asked.Index();
  if (const CQVGridSettings* settings = now ? control.SheetSettings(*now) : nullptr) {
    control.SetNumRows(settings->fixed.rows, true, *now);
  }
}

void RegisterValidStringObject(Control& control, const std::string& name, IDispatch* object) {
  // An object that yields no list is ignored, and the registrations stay as they are.
  const std::shared_ptr<CQVValidStrings> list = COCXValidStrings::ListOf(object);
  if (!list) return;
  // The list is taken out before it is renamed, so the removal still sees it under its old name.
  // Registering the same list twice therefore replaces the entry. An empty name leaves the list
  // the name it has.
  control.RemoveValidStringObject(*list);
  if (!name.empty()) list->SetName(name);
  control.RegisterValidStringObject(list);
}

void GetCurrentCell(Control& control, int& row, int& column) {
  row = control.CurrentRow();
  column = control.CurrentColumn();
}

bool SetCurrentCell(Control& control, int row, int column, bool scroll) {
  // Passing false does not rule out scrolling: the view still moves if the cell is off screen.
  // With true it scrolls in either case.
  const ScrollOption option = scroll ? ScrollOption::Always : ScrollOption::IfOffScreen;
  return control.SetCurrentCell(row, column, 0, option, option);
}

void SetCellText(Control& control, int row, int column, short sheet, const std::string& text) {
  // StoreCellText takes no sheet and works on the current one. The override makes the requested
  // sheet current for the length of this call and ends with the scope.
  const CurrentSheetOverride onSheet(control, sheet, CurrentSheetOverride::Verbatim{});
  control.StoreCellText(row, column, text);
}

std::string GetCellText(Control& control, int row, int column, short sheet) {
  // A row of records not read yet is read, so that a script reads what the table holds.
  control.ReadRecordsThrough(row, sheet);
  // Set up only after the records are read. That step is given the sheet as an argument, whereas
  // FetchCellText depends on the override.
  const CurrentSheetOverride onSheet(control, sheet, CurrentSheetOverride::Verbatim{});
  return control.FetchCellText(row, column);
}

void SetRangeText(Control& control, int top, int left, int bottom, int right, short sheet,
                  const std::string& text, const std::string& cellDelimiter,
                  const std::string& lineDelimiter) {
  const CurrentSheetOverride onSheet(control, sheet, CurrentSheetOverride::Verbatim{});
  // Both corners belong to the block, so rows 2 to 4 count as 3. Corners far apart can span more
  // lines than an int holds, so the counts are capped at the largest int instead of wrapping to a
  // negative number.
  const CellRange block{{top, left}, {bottom, right}};
  control.SetRangeText(text, top, left, SaturateToInt(block.Count(Axis::Row)),
                       SaturateToInt(block.Count(Axis::Column)), sheet,
                       {cellDelimiter, lineDelimiter});
}

std::string GetRangeText(Control& control, int top, int left, int bottom, int right, short sheet,
                         const std::string& cellDelimiter, const std::string& lineDelimiter) {
  const CurrentSheetOverride onSheet(control, sheet, CurrentSheetOverride::Verbatim{});
  CellRange block{{top, left}, {bottom, right}};
  // Cells outside the sheet give empty fields, but nobody is waiting for millions of those.
  constexpr double kMostFields = 1 << 23;
  // The counts are multiplied as doubles, since the product of two large counts would overflow an
  // integer and could slip under the limit.
  const auto lines = [&](Axis axis) { return static_cast<double>(block.Count(axis)); };
  // The limit is 8,388,608 fields. A request for 100,000 rows by 100 columns makes 10,000,000 and
  // is cut down to the sheet; a smaller one keeps its empty fields beyond the edge. The limit only
  // decides whether to cut, so a sheet that is itself larger is still read in full.
  if (lines(Axis::Row) * lines(Axis::Column) > kMostFields) {
    const CQVGridSettings* settings = control.SheetSettings(sheet);
    // A sheet without settings counts as having no lines. The intersection is then empty and so is
    // the text.
    const PerAxis<int> count = settings ? settings->count : PerAxis<int>{};
    block = block.Intersection({{0, 0}, {count.rows - 1, count.columns - 1}});
    if (block.IsEmpty()) return {};
  }
  return control.GetRangeText(block, {cellDelimiter, lineDelimiter});
}

bool Sort(Control& control, int major, bool ascending, int minor1, bool ascending1, int minor2,
          bool ascending2, int minor3, bool ascending3, bool callBack) {
  // One major key and three minor keys are set before the sort runs. The minor keys are numbered
  // from 1, in the order of the arguments.
  const std::shared_ptr<CQVSort> sort = control.NewSort(callBack);
  sort->SetMajorKey(major, ascending);
  sort->SetMinorKey(1, minor1, ascending1);
  sort->SetMinorKey(2, minor2, ascending2);
  sort->SetMinorKey(3, minor3, ascending3);
  return sort->DoSort();
}

// The control searches from the current sheet on through those after it.
std::shared_ptr<CQVSeekRequest> NewSeek(Control& control, SeekOptions options, bool setFocus) {
  // The flag has to be read here, because the next line moves the options away.
  std::shared_ptr<CQVSeekRequest> seek = control.NewSeek(options.callBack);
  seek->options = std::move(options);
  seek->sheet = control.CurrentSheet();
  seek->allSheets = true;
  seek->setFocus = setFocus;
  return seek;
}

bool Seek(Control& control, const std::string& text, int& row, int& column, bool forward,
          bool matchCase, bool matchWholeCell, short condition, bool setFocus, bool callBack) {
  // Row and column go in as the position to search from and come back as the position the search
  // ended with. They are copied back whether or not something was found, so a caller must look at
  // the result first.
  const auto seek = NewSeek(control,
                            {text, CellPos{row, column}, forward, matchCase, matchWholeCell,
                             static_cast<SeekCondition>(condition), callBack, std::nullopt},
                            setFocus);
  const bool found = seek->Seek();
  row = seek->options.position.row;
  column = seek->options.position.column;
  return found;
}

int Replace(Control& control, const std::string& text, const std::string& replacement, int& row,
            int& column, bool forward, bool matchCase, bool matchWholeCell, short condition,
            bool setFocus, bool replaceAll, bool callBack) {
  const auto seek = NewSeek(control,
                            {text, CellPos{row, column}, forward, matchCase, matchWholeCell,
                             static_cast<SeekCondition>(condition), callBack, std::nullopt},
                            setFocus);
  // The replacement works through the same seek object, which is why the final position can be
  // read from it afterwards. The result is the number of replacements, not a success flag.
  const int replaced = control.NewReplace(seek, {replacement, replaceAll, callBack})->Replace();
  row = seek->options.position.row;
  column = seek->options.position.column;
  return replaced;
}

void SaveGridSettings(Control& control, bool /*includeData*/, const std::string& path) {
  control.Persistence().SaveGridSettings(path);
}

void LoadGridSettings(Control& control, const std::string& path) {
  control.Persistence().LoadGridSettings(path);
}

ComPtr<IDispatch> GetCellDispatch(Control& control, int row, int column) {
  const auto cell = control.GetCellObject(row, column);
  // With no cell object at that position the caller gets a null pointer. Otherwise the pointer is
  // adopted, so the reference GetControlDispatch returns passes to the result.
  return ComPtr<IDispatch>::Adopt(cell ? cell->GetControlDispatch() : nullptr);
}

class AboutDialog final : public Dialog {
 public:
  explicit AboutDialog(std::string name) : Dialog(IDD_ABOUT), name_(std::move(name)) {}

 private:
  // The text is set here and not in the constructor, because the dialog's items exist only once
  // its window has been created.
  void OnInitDialog() override {
    SetItemText(IDC_ABOUT_NAME,
                Printf("%s, version %d.%d", name_.c_str(), kMajorVersion, kMinorVersion));
  }

  std::string name_;
};

void AboutBox(Control& control) {
  // Must outlive the dialog: it supplies the owner window and marks the control as modal until
  // RunModal returns.
  const OleControl::ModalScope modal(control);
  AboutDialog(LoadText(control.Class().typeNameId)).RunModal(modal.Owner());
}

// An entry without an Id takes the number after the entry above it, so InsertNewSheet is 27 and
// SetCurrentCell 49. Hosts may have these numbers compiled in: an entry added in the middle of a
// run shifts all that follow in it. The gaps between the runs, such as 32 to 47, are filled by the
// included property table.
const DispatchTable<Control> kControlMembers{
    Method({Id(26), "Sheet"}, &Sheet),
    Method("InsertNewSheet", &InsertNewSheet),
    Method("ActiveSheet", &ActiveSheet),
    Method("ActivateSheet", &ActivateSheet),
    Method("RegisterValidStringObject", &RegisterValidStringObject),
    Method("RefreshValidStringObjects", &Control::RefreshValidStringObjects),

    Method({Id(48), "GetCurrentCell"}, &GetCurrentCell),
    Method("SetCurrentCell", &SetCurrentCell),
    Method("SetCellText", &SetCellText),
    Method("SetRangeText", &SetRangeText),
    Method("GetCellText", &GetCellText),
    Method("GetRangeText", &GetRangeText),
    Method("Sort", &Sort),
    Method("Seek", &Seek),
    Method("Replace", &Replace),
    Method("SeekNext", &Control::SeekNext),
    Method("ReplaceNext", [](Control& control) { return control.ReplaceNext() > 0; }),
    Method("ReSort", [](Control& control) { control.ReSort(); }),
    Method("SaveGridSettings", &SaveGridSettings),
    Method("LoadGridSettings", &LoadGridSettings),
    Method("SetAutoSizeControlHeight", &Control::SetAutoSizeControlHeight),
    Method("SetAutoSizeControlWidth", &Control::SetAutoSizeControlWidth),
    Method("SetEnableCellTips", &Control::SetEnableCellTips),

    Method({Id(68), "ClearSheet"}, &ClearSheet),
    Property(
        "DataSource", [](Control& control) { return control.MemberBinding().GetDataSource(); },
        [](Control& control, IUnknown* source) { control.MemberBinding().SetDataSource(source); }),
    Property(
        "DataMember", [](Control& control) { return control.MemberBinding().GetDataMember(); },
        [](Control& control, const std::string& name) {
          control.MemberBinding().SetDataMember(name);
        }),
    Method({Id(72), "RemoveSheet"},
           [](Control& control, short sheet) { control.RemoveSheet(sheet); }),
    Method("MoveSheet", &MoveSheet),
    Method("CopySheet", &CopySheet),
    Method("AutoSizeTabArea", [](Control& control) { control.TabBar().LayoutHorzArea(); }),
    Method({Id(78), "GetCellDispatch"}, &GetCellDispatch),
    Method({DISPID_ABOUTBOX, "AboutBox"}, &AboutBox),
    Include(kControlProperties),
    Include(kStockMembers),
};

}  // namespace

// One constant table serves all controls; For ties it to this instance.
BoundMembers CQVOleControl::Members() { return kControlMembers.For(*this); }

}  // namespace qv
