// What a form designer's property browser shows for the control's enumerated properties.
#include <algorithm>
#include <string_view>

#include "control/ole_control.h"
#include "control/sheet_commands.h"
#include "framework/ui/resources.h"
#include "resources/resource.h"

namespace qv {
namespace {

// A property whose values, which are also the cookies, are named by consecutive strings.
struct Enumeration {
  std::string_view property;
  UINT firstString;
  UINT lastString;
  DWORD firstValue = 0;

  bool Has(DWORD value) const { return value - firstValue <= lastString - firstString; }
  std::string NameOf(DWORD value) const { return LoadText(firstString + value - firstValue); }
};

constexpr Enumeration kEnumerations[] = {
    {"SelectionMode", IDS_SELECT_SINGLE, IDS_SELECT_EXTENDED, 1},
    {"ScrollBars", IDS_BARS_NONE, IDS_BARS_BOTH},
    {"DisableNoScroll", IDS_BARS_NONE, IDS_BARS_BOTH},
    {"RowColUnits", IDS_UNITS_PIXELS, IDS_UNITS_CHARS},
    {"DefaultCellID", IDS_FIRST_CELL_TYPE, IDS_LAST_CELL_TYPE},
    {"Appearance", IDS_APPEARANCE_FLAT, IDS_APPEARANCE_3D},
    {"BorderStyle", IDS_BORDER_NONE, IDS_BORDER_SINGLE},
};

const Enumeration* EnumerationOf(std::string_view property) {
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

// The name that the IDL gives a property, as the dispatch table, which the tests hold to the IDL,
// has it.
std::string_view PropertyName(CQVOleControl& control, DISPID property) {
  const DispatchMember* member = control.Members().table.Find(property, nullptr).member;
  return member ? std::string_view(member->name) : std::string_view();
}

}  // namespace

std::optional<std::string> CQVOleControl::OnGetDisplayString(DISPID property) {
  const std::string_view name = PropertyName(*this, property);
  if (name == "SelectionMode") return LoadText(SelectionModeName(settings_.selectionMode));
  if (name == "ScrollBars") {
    return LoadText(IDS_BARS_NONE + (settings_.scrollBar.columns ? 1 : 0) +
                    (settings_.scrollBar.rows ? 2 : 0));
  }
  if (name == "DisableNoScroll") return BarCodeName(settings_.disableNoScroll);
  if (name == "RowColUnits") {
    return LoadText(settings_.rowColUnits == SizeUnits::Pixels ? IDS_UNITS_PIXELS
                                                               : IDS_UNITS_CHARS);
  }
  if (name == "GridSettings") return "";
  if (name == "DefaultCellID") return Template().defaultCellType;
  if (name == "CurrentSheet") return GetSheetName(CurrentSheet());
  if (name == "Appearance") {
    return LoadText(Stock().Appearance() == 0 ? IDS_APPEARANCE_FLAT : IDS_APPEARANCE_3D);
  }
  if (name == "Font") return settings_.font.lfFaceName;
  if (name == "BorderStyle") {
    return LoadText(Stock().BorderStyle() == 0 ? IDS_BORDER_NONE : IDS_BORDER_SINGLE);
  }
  return std::nullopt;
}

std::vector<PredefinedString> CQVOleControl::OnGetPredefinedStrings(DISPID property) {
  const std::string_view name = PropertyName(*this, property);
  std::vector<PredefinedString> entries;
  if (const Enumeration* values = EnumerationOf(name)) {
    for (DWORD value = values->firstValue; values->Has(value); ++value) {
      entries.push_back({values->NameOf(value), value});
    }
  } else if (name == "CurrentSheet") {
    for (int sheet = 0; sheet < GetSheetCount(); ++sheet) {
      entries.push_back({GetSheetName(sheet), static_cast<DWORD>(sheet)});
    }
    entries.push_back({kNewSheetChoice, static_cast<DWORD>(GetSheetCount())});
  }
  return entries;
}

std::optional<Variant> CQVOleControl::OnGetPredefinedValue(DISPID property, DWORD cookie) {
  const std::string_view name = PropertyName(*this, property);
  if (name == "CurrentSheet") {
    const std::vector<PredefinedString> entries = OnGetPredefinedStrings(property);
    if (cookie >= entries.size()) return std::nullopt;
    return Variant(entries[cookie].text);
  }
  const Enumeration* values = EnumerationOf(name);
  if (!values || !values->Has(cookie)) return std::nullopt;
  return name == "RowColUnits" ? Variant(static_cast<short>(cookie))
                               : Variant(static_cast<int>(cookie));
}

}  // namespace qv
