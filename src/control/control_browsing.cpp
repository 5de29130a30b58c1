// What a form designer's property browser shows for the control's enumerated properties.
#include <algorithm>

#include "control/ole_control.h"
#include "control/sheet_commands.h"
#include "framework/ui/resources.h"
#include "resources/resource.h"

namespace qv {
namespace {

constexpr DISPID kSelectionModeId = 65545;
constexpr DISPID kScrollBarsId = 65546;
constexpr DISPID kDisableNoScrollId = 65547;
constexpr DISPID kRowColUnitsId = 65554;
constexpr DISPID kGridSettingsId = 65555;
constexpr DISPID kDefaultCellId = 65601;
constexpr DISPID kCurrentSheetId = 65607;

// A property whose values, which are also the cookies, are named by consecutive strings.
struct Enumeration {
  DISPID property;
  UINT firstString;
  UINT lastString;
  DWORD firstValue = 0;

  bool Has(DWORD value) const { return value - firstValue <= lastString - firstString; }
  std::string NameOf(DWORD value) const { return LoadText(firstString + value - firstValue); }
};

constexpr Enumeration kEnumerations[] = {
    {kSelectionModeId, IDS_SELECT_SINGLE, IDS_SELECT_EXTENDED, 1},
    {kScrollBarsId, IDS_BARS_NONE, IDS_BARS_BOTH},
    {kDisableNoScrollId, IDS_BARS_NONE, IDS_BARS_BOTH},
    {kRowColUnitsId, IDS_UNITS_PIXELS, IDS_UNITS_CHARS},
    {kDefaultCellId, IDS_FIRST_CELL_TYPE, IDS_LAST_CELL_TYPE},
    {DISPID_APPEARANCE, IDS_APPEARANCE_FLAT, IDS_APPEARANCE_3D},
    {DISPID_BORDERSTYLE, IDS_BORDER_NONE, IDS_BORDER_SINGLE},
};

const Enumeration* EnumerationOf(DISPID property) {
  const auto* found = std::ranges::find(kEnumerations, property, &Enumeration::property);
  return found == std::end(kEnumerations) ? nullptr : found;
}

UINT SelectionModeName(int flags) {
  if ((flags & kSelectMultiple) != 0) return IDS_SELECT_MULTIPLE;
  return (flags & kSelectExtended) != 0 ? IDS_SELECT_EXTENDED : IDS_SELECT_SINGLE;
}

std::string BarCodeName(int code) {
  constexpr int kNeither = 4;
  switch (code) {
    case SB_HORZ:
      return LoadText(IDS_BARS_HORIZONTAL);
    case SB_VERT:
      return LoadText(IDS_BARS_VERTICAL);
    case SB_BOTH:
      return LoadText(IDS_BARS_BOTH);
    case kNeither:
      return LoadText(IDS_BARS_NONE);
    default:
      return {};
  }
}

}  // namespace

std::optional<std::string> CQVOleControl::OnGetDisplayString(DISPID property) {
  switch (property) {
    case kSelectionModeId:
      return LoadText(SelectionModeName(settings_.selectionMode));
    case kScrollBarsId:
      return LoadText(IDS_BARS_NONE + (settings_.scrollBar.columns ? 1 : 0) +
                      (settings_.scrollBar.rows ? 2 : 0));
    case kDisableNoScrollId:
      return BarCodeName(settings_.disableNoScroll);
    case kRowColUnitsId:
      return LoadText(settings_.rowColUnits == SizeUnits::Pixels ? IDS_UNITS_PIXELS
                                                                 : IDS_UNITS_CHARS);
    case kGridSettingsId:
      return "";
    case kDefaultCellId:
      return Template().defaultCellType;
    case kCurrentSheetId:
      return GetSheetName(CurrentSheet());
    case DISPID_APPEARANCE:
      return LoadText(Stock().Appearance() == 0 ? IDS_APPEARANCE_FLAT : IDS_APPEARANCE_3D);
    case DISPID_FONT:
      return settings_.font.lfFaceName;
    case DISPID_BORDERSTYLE:
      return LoadText(Stock().BorderStyle() == 0 ? IDS_BORDER_NONE : IDS_BORDER_SINGLE);
    default:
      return std::nullopt;
  }
}

std::vector<PredefinedString> CQVOleControl::OnGetPredefinedStrings(DISPID property) {
  std::vector<PredefinedString> entries;
  if (const Enumeration* values = EnumerationOf(property)) {
    for (DWORD value = values->firstValue; values->Has(value); ++value) {
      entries.push_back({values->NameOf(value), value});
    }
  } else if (property == kCurrentSheetId) {
    for (int sheet = 0; sheet < GetSheetCount(); ++sheet) {
      entries.push_back({GetSheetName(sheet), static_cast<DWORD>(sheet)});
    }
    entries.push_back({kNewSheetChoice, static_cast<DWORD>(GetSheetCount())});
  }
  return entries;
}

std::optional<Variant> CQVOleControl::OnGetPredefinedValue(DISPID property, DWORD cookie) {
  if (property == kCurrentSheetId) {
    const std::vector<PredefinedString> entries = OnGetPredefinedStrings(property);
    if (cookie >= entries.size()) return std::nullopt;
    return Variant(entries[cookie].text);
  }
  const Enumeration* values = EnumerationOf(property);
  if (!values || !values->Has(cookie)) return std::nullopt;
  return property == kRowColUnitsId ? Variant(static_cast<short>(cookie))
                                    : Variant(static_cast<int>(cookie));
}

}  // namespace qv
