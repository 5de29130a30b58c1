/*
 * Runs VBScript against a grid with two prepared sheets and compares the result as text. Evaluate
 * puts the prelude before each script, so the names it declares are there for the setup as well as
 * for the cases.
 */
#include "support/sheet_script_test.h"

#include <exception>

namespace qv {
namespace {

// True is -1 and False is 0 in VBScript, so item + 2 picks "T" at 1 or "F" at 2. Array(1, True)
// gives "1 T".
constexpr char kPrelude[] = R"(
Dim S, Other, Result, a, b, c, d, e, f, g, h, o
Set S = Grid.Sheet(0)
Set Other = Grid.Sheet(1)
Function L(items)
  Dim item
  For Each item In items
    If VarType(item) = vbBoolean Then L = L & " " & Mid("TF", item + 2, 1) Else L = L & " " & item
  Next
  L = Mid(L, 2)
End Function
Function Block(text)
  Block = Replace(Replace(text, vbTab, ","), vbCrLf, "/")
End Function
)";

constexpr char kSheets[] = R"(
Grid.InsertNewSheet 1, "Other"
Grid.ActivateSheet 0
S.NumRows = 6: S.NumColumns = 4
Other.NumRows = 6: Other.NumColumns = 4
For a = 1 To 5
  For b = 1 To 3
    S.Cell(a, b).CellText = Chr(96 + b) & a
  Next
Next
)";

}  // namespace

void SheetScriptTest::SetUp() { OpenSheets(Build::kDao); }

void SheetScriptTest::OpenSheets(Build build) {
  grid.Open({.build = build});
  Evaluate(kSheets);
  // Drops the events that the setup raised, so a test sees only its own.
  grid.TakeEvents();
}

std::string SheetScriptTest::Evaluate(const std::string& statements,
                                      const std::string& expression) {
  return grid.RunScript(kPrelude + statements + "\nResult = L(Array(" + expression + "))\n").Text();
}

void SheetScriptTest::Expect(std::initializer_list<Case> cases) {
  for (const Build build : kBothBuilds) {
    for (const auto& [statements, expression, expected] : cases) {
      SCOPED_TRACE(NameOf(build) + ": " + statements + " => " + expression);
      OpenSheets(build);
      // A script error counts against its own case, and the remaining ones still run.
      try {
        EXPECT_EQ(Evaluate(statements, expression), expected);
      } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
      }
    }
  }
}

}  // namespace qv
