// Calls every member of the sheet and span objects with indexes that make no sense, and after
// whatever they stand for has gone.
#include <array>
#include <climits>
#include <limits>
#include <vector>

#include "framework/archive/file.h"
#include "framework/com/com_error.h"
#include "support/sheet_script_test.h"
#include "support/temp_folder.h"
#include "support/type_info.h"

namespace qv {
namespace {

// Numbers are `first` and `second` by turns, as far as the parameter's type goes.
struct Arguments {
  int first;
  int second;
  std::string text;
};

HRESULT Call(const Value& object, const Member& member, const Arguments& given, Variant& result) {
  std::vector<Variant> values;
  for (const Parameter& parameter : member.parameters) {
    const VARTYPE type = parameter.type;
    const int number = values.size() % 2 == 0 ? given.first : given.second;
    Variant value = number;
    if (type == VT_I2) value = static_cast<short>(std::clamp(number, SHRT_MIN, SHRT_MAX));
    if (type == VT_BSTR) value = given.text;
    if (type == VT_DISPATCH) value.Clear();
    values.insert(values.begin(), value);
  }
  DISPID put = DISPID_PROPERTYPUT;
  const bool isPut = (member.kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPPARAMS params{values.data(), &put, static_cast<UINT>(values.size()), isPut ? 1U : 0U};
  return object.Object()->Invoke(member.id, IID_NULL, 0, member.kind, &params, result.Put(),
                                 nullptr, nullptr);
}

std::array<Value, 5> ObjectsOf(const Value& sheet, int first, int second) {
  return {sheet.Call("Rows", first, second), sheet.Call("Columns", first, second),
          sheet.Call("Range", first, first, second, second), sheet.Call("Cell", first, second),
          sheet};
}

class ObjectRobustnessTest : public SheetScriptTest {
 protected:
  test::TempFolder folder;
  std::string file = folder.Path("text");
};

class HostileIndexTest : public ObjectRobustnessTest,
                         public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(HostileIndexTest, NoMemberFailsOrHangs) {
  const auto [first, second] = GetParam();
  for (const int sheet : {0, 1, -1, 9, -2}) {
    for (std::size_t kind = 0; kind < 5; ++kind) {
      OpenSheets(Build::kDao);
      const Value object = ObjectsOf(grid.Call("Sheet", sheet), first, second)[kind];
      for (const Member& member : MembersOf(*object.Object())) {
        Variant result;
        const HRESULT called = Call(object, member, {first, second, file}, result);
        // Only a span of new lines too large for the sheet or for memory is refused, and told.
        const bool grows = member.name.starts_with("Insert") || member.name.starts_with("Add");
        const bool tooLarge = called == E_OUTOFMEMORY || called == E_INVALIDARG;
        EXPECT_EQ(grows && tooLarge ? S_OK : called, S_OK)
            << "sheet " << sheet << ", object " << kind << ": " << member.name;
        PumpMessages();
        // A sheet of two billion lines is allowed, but cannot be stored or copied line by line.
        if (member.name == "NumRows" || member.name == "NumColumns") object.Put(member.id, 6);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, HostileIndexTest,
                         testing::Values(std::pair{INT_MIN, INT_MAX}, std::pair{INT_MAX, INT_MIN},
                                         std::pair{INT_MAX, INT_MAX}, std::pair{INT_MIN, INT_MIN},
                                         std::pair{-1, -1}, std::pair{4, 2},
                                         std::pair{1, 2147483646}, std::pair{0, 2000000000},
                                         std::pair{2147483645, 2147483646}));

TEST_F(ObjectRobustnessTest, WhatNoMemoryCouldHoldFailsAndChangesNothing) {
  const Value sheet = grid.Call("Sheet", 0);
  sheet.Put("NumRows", 2000000000);
  const Value rows = sheet.Call("Rows", 1, 2147483646);
  EXPECT_EQ(ErrorOf([&] { rows.Put("FontBold", true); }), E_OUTOFMEMORY);
  EXPECT_EQ(ErrorOf([&] { rows.Call("Select", true); }), E_OUTOFMEMORY);
  EXPECT_EQ(ErrorOf([&] { rows.Call("GetCellText", true); }), E_OUTOFMEMORY);
  EXPECT_EQ(rows.Get("FontBold"), false);
  EXPECT_EQ(rows.Call("IsSelected"), false);
}

TEST_F(ObjectRobustnessTest, ASpanPastTheSheetCostsWhatTheSheetHoldsWhateverItsEnd) {
  const auto saved = [&](Build build, const std::function<void(const Value&)>& change) {
    grid.Open({.build = build});
    grid.Put("Rows", 100);
    grid.Put("Columns", 5);
    change(grid.Call("Sheet", 0));
    grid.Call("SaveGridSettings", false, file);
    return ReadFileBytes(file);
  };
  const auto editEvent = [](int right) {
    return [right](const Value& sheet) {
      sheet.Call("SetEditEvent", 0, 0, 2147483646, static_cast<short>(right), short{4});
    };
  };
  const auto bold = [](int right) {
    return [right](const Value& sheet) {
      sheet.Call("Range", 0, 0, 2147483646, right).Put("FontBold", true);
    };
  };
  const struct {
    const char* name;
    std::function<void(const Value&)> past, within;
  } cases[] = {
      {"SetEditEvent to the last column that it names", editEvent(32767), editEvent(4)},
      {"a range a few columns past the sheet", bold(40), bold(4)},
      {"a range to the last column", bold(2147483646), bold(4)},
  };
  for (const Build build : kBothBuilds) {
    for (const auto& [name, past, within] : cases) {
      EXPECT_EQ(saved(build, past), saved(build, within)) << NameOf(build) << ": " << name;
    }
  }
}

// A single line past the sheet stores and reads there; a request whose sheet is gone ignores puts.
TEST_F(ObjectRobustnessTest, LinesPastTheSheetAndRequestsOfARemovedSheet) {
  Expect({
      {"Grid.SetCellText 100, 1, 0, \"far\": S.Row(200).FontBold = True",
       "Grid.GetCellText(100, 1, 0) & S.NumRows & Grid.GetCellText(5000, 1, 0) & "
       "S.Row(200).FontBold & S.Row(201).FontBold",
       "far6TrueFalse"},
      {"Set o = Other.GetDatabaseRequest: Grid.RemoveSheet 1: o.RecordSource = \"t\"",
       "\"[\" & o.RecordSource & \"]\"", "[]"},
      // A sheet past the last reads the shown sheet's settings, and keeps no text.
      {"Other.NumRows = 3: Set o = Grid.Sheet(9): o.NumRows = 40: o.Cell(1, 1).Text = \"x\": "
       "Grid.SetCellText 1, 2, 9, \"y\"",
       "o.NumRows & \" \" & S.NumRows & \" \" & Other.NumRows & \" [\" & o.Cell(1, 1).Text & "
       "Grid.GetCellText(1, 2, 9) & \"] \" & S.Cell(1, 1).Text & S.Cell(1, 2).Text",
       "6 6 3 [] a1b1"},
  });
}

TEST_F(ObjectRobustnessTest, ObjectsOutliveTheirControlAndThenReadAsEmpty) {
  {
    const std::array objects = ObjectsOf(grid.Call("Sheet", 0), 1, 2);
    grid.Close();
    EXPECT_FALSE(CanUnloadNow(Build::kDao));
    for (const Value& object : objects) {
      for (const Member& member : MembersOf(*object.Object())) {
        Variant result;
        EXPECT_EQ(Call(object, member, {1, 2, file}, result), S_OK) << member.name;
        if (result.vt == VT_BSTR) {
          EXPECT_EQ(result.ToString(), "") << member.name;
        }
        const bool alwaysTrue = member.name == "FontTransparent" || member.name.starts_with("Lock");
        if (result.vt == VT_BOOL && !alwaysTrue) {
          EXPECT_FALSE(result.ToBool()) << member.name;
        }
      }
    }
    EXPECT_EQ(objects.back().Get("NumRows"), 0);
    EXPECT_EQ(GetFileAttributes(file.c_str()), INVALID_FILE_ATTRIBUTES);
  }
  EXPECT_TRUE(CanUnloadNow(Build::kDao));
}

TEST_F(ObjectRobustnessTest, EveryMemberCanBeCalledBeforeThereIsAWindow) {
  for (std::size_t kind = 0; kind < 5; ++kind) {
    grid.Open({.activate = false});
    const Value object = ObjectsOf(grid.Call("Sheet", 0), 1, 2)[kind];
    for (const Member& member : MembersOf(*object.Object())) {
      Variant result;
      EXPECT_EQ(Call(object, member, {1, 2, file}, result), S_OK) << member.name;
    }
  }
}

TEST_F(ObjectRobustnessTest, ASheetObjectAddressesAPositionNotASheet) {
  EXPECT_EQ(Evaluate("Set o = Other.Cell(1, 1): Grid.InsertNewSheet 0, \"New\": a = o.Text: "
                     "Grid.RemoveSheet 2: b = o.Text: Grid.RemoveSheet 1: On Error Resume Next: "
                     "c = o.Text: d = Err.Number <> 0: Err.Clear: e = Other.Name: "
                     "f = Err.Number <> 0",
                     "a, b, Len(c), d, Len(e), f"),
            "a1 a1 0 T 0 T");
}

TEST_F(ObjectRobustnessTest, AnObjectOfARemovedSheetFailsAndLeavesTheSheetInItsPlace) {
  for (const Build build : kBothBuilds) {
    SCOPED_TRACE(NameOf(build));
    OpenSheets(build);
    const Value removed = grid.Call("Sheet", 0);
    const std::array kept = {removed.Call("Row", 2),     removed.Call("Column", 2),
                             removed.Call("Cell", 2, 2), removed.Call("Range", 1, 1, 3, 3),
                             removed.Call("Rows", 1, 3), removed};
    grid.Call("RemoveSheet", 0);
    const Value next = grid.Call("Sheet", 0);
    Evaluate("For a = 1 To 5: S.Cell(a, 2).CellText = \"x\" & a: Next");
    const auto contents = [&] {
      return std::to_string(next.Get("NumRows").Int()) + " " +
             std::to_string(next.Get("NumColumns").Int()) + " " +
             grid.Call("GetRangeText", 0, 0, 5, 3, 0, ",", "/").Text();
    };
    const std::string before = contents();
    for (const Value& object : kept) {
      for (const Member& member : MembersOf(*object.Object())) {
        Variant result;
        EXPECT_NE(Call(object, member, {2, 2, file}, result), S_OK) << member.name;
        PumpMessages();
      }
    }
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(grid.Get("NumSheets"), 1);
    EXPECT_EQ(next.Call("Cell", 2, 2).Get("CellText"), "x2");
  }
}

TEST_F(ObjectRobustnessTest, ABatchStopsWhenAHandlerRemovesItsSheet) {
  const std::string_view fields = "a,b,c;d,e,f";
  WriteFileBytes(file, std::vector<std::uint8_t>(fields.begin(), fields.end()));
  const std::string batches[] = {
      "Grid.SetRangeText 1, 1, 2, 3, 0, \"a,b,c;d,e,f\", \",\", \";\"",
      "S.Range(1, 1, 2, 3).SetCellText \"a\" & vbTab & \"b\" & vbCrLf & \"d\" & vbTab & \"e\", "
      "False",
      "S.Import \"" + file + "\", \",\", \";\", False, False, False, False, False, False, True",
  };
  for (const Build build : kBothBuilds) {
    for (const std::string& batch : batches) {
      SCOPED_TRACE(NameOf(build) + ": " + batch);
      OpenSheets(build);
      grid.Put("WantOnSetCellText", true);
      int fired = 0;
      grid.On("OnSetCellText", [&](Event& event) {
        if (++fired == 1) grid.Call("RemoveSheet", 0);
        event.Set(4, false);
      });
      EXPECT_EQ(Evaluate("b = Grid.GetRangeText(0, 0, 5, 3, 1, \",\", \"/\")\n" + batch,
                         "Grid.GetRangeText(0, 0, 5, 3, 0, \",\", \"/\") = b, Grid.Sheet(0).Name"),
                "T Other");
      grid.On("OnSetCellText", nullptr);
      EXPECT_EQ(fired, 1);
    }
  }
}

TEST_F(ObjectRobustnessTest, NaNIsRefusedWhereAWholeNumberIsWantedAsAnInfinityIs) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  for (const Build build : kBothBuilds) {
    SCOPED_TRACE(NameOf(build));
    OpenSheets(build);
    const Value sheet = grid.Call("Sheet", 0);
    const Value row = sheet.Call("Row", 2);
    const Value fontSize = sheet.Get("FontSize");
    const Value rowFontSize = row.Get("FontSize");
    const auto refusesAll = [&](const auto& value) {
      EXPECT_EQ(ErrorOf([&] { grid.Put("Rows", value); }), DISP_E_OVERFLOW);
      EXPECT_EQ(ErrorOf([&] { sheet.Put("FontSize", value); }), DISP_E_OVERFLOW);
      EXPECT_EQ(ErrorOf([&] { row.Put("FontSize", value); }), DISP_E_OVERFLOW);
      EXPECT_EQ(ErrorOf([&] { grid.Call("SetCurrentCell", value, 1, false); }), DISP_E_OVERFLOW);
    };
    for (const double value : {nan, -nan, infinity, -infinity}) refusesAll(value);
    refusesAll(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(grid.Get("Rows"), 6);
    EXPECT_EQ(sheet.Get("FontSize"), fontSize);
    EXPECT_EQ(row.Get("FontSize"), rowFontSize);
  }
}

TEST_F(ObjectRobustnessTest, ASortStartedFromTheCallBacksOfAnotherIsRefused) {
  const auto descending = [](const auto& on) {
    return on.Call("Sort", 1, false, -1, true, -1, true, -1, true, true);
  };
  const std::function<Value()> inner[] = {
      [&] { return descending(grid); },
      [&] { return descending(grid.Call("Sheet", 0)); },
      [&] {
        return grid.Call("Sheet", 0)
            .Call("Columns", 1, 1)
            .Call("Sort", true, true, true, true, false);
      },
  };
  for (const Build build : kBothBuilds) {
    for (std::size_t road = 0; road < std::size(inner); ++road) {
      SCOPED_TRACE(NameOf(build) + ", road " + std::to_string(road));
      OpenSheets(build);
      grid.Put("WantOnGetCellText", true);
      std::vector<Value> results;
      grid.On("OnGetCellText", [&](Event& /*event*/) {
        if (results.empty()) results.push_back(inner[road]());
      });
      EXPECT_EQ(descending(grid), true);
      grid.On("OnGetCellText", nullptr);
      ASSERT_EQ(results.size(), 1U);
      EXPECT_EQ(results.front(), false);
      grid.Put("WantOnGetCellText", false);
      EXPECT_EQ(Evaluate("", "S.Cell(1, 1).CellText, S.Cell(3, 1).CellText, S.Cell(5, 1).CellText"),
                "a5 a3 a1");
    }
  }
}

TEST_F(ObjectRobustnessTest, AHandlerMayDestroyTheControlInTheMiddleOfASpanWrite) {
  const Value rows = grid.Call("Sheet", 0).Call("Rows", 1, 5);
  grid.On("OnChangeRowHeight", [&](Event& /*event*/) { grid.Close(); });
  rows.Call("SetHeight", 30, 0);
  EXPECT_EQ(rows.Call("GetHeight", 0), 0.0);
}

}  // namespace
}  // namespace qv
