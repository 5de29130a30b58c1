// The automation reference against the type library, and the sample scripts in the sample host.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "framework/archive/archive.h"
#include "framework/archive/file.h"
#include "framework/com/type_library.h"
#include "host/script_runner.h"
#include "support/container.h"
#include "support/process.h"
#include "support/sql_connection.h"
#include "support/type_info.h"
#include "support/ui.h"

namespace qv {
namespace {

// Wine shows the root of the Unix file system as drive Z.
std::string SourceFile(const std::string& name) { return "Z:" QUORVEX_SOURCE_DIR "/" + name; }

std::string ReadText(const std::string& path) {
  const auto bytes = ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// As Basic names it. Behind a pointer that is no object, a type is passed by reference.
std::string TypeName(ITypeInfo& owner, const TYPEDESC& type, bool* byReference = nullptr) {
  if (type.vt == VT_USERDEFINED) {
    ComPtr<ITypeInfo> named;
    ThrowIfFailed(owner.GetRefTypeInfo(type.hreftype, named.Put()));
    return MemberNameOf(*named, MEMBERID_NIL);
  }
  if (type.vt == VT_PTR) {
    const std::string target = TypeName(owner, *type.lptdesc);
    // A pointer to a user-defined type is an object unless its name marks it as one of the
    // library's own or standard OLE value types. So a pointer to VT_I4 reads as ByRef Long, while
    // a pointer to an interface is simply that object.
    const bool isObject = type.lptdesc->vt == VT_USERDEFINED && !target.starts_with("qv") &&
                          !target.starts_with("OLE_");
    if (byReference) *byReference = !isObject;
    return target;
  }
  static const std::map<VARTYPE, std::string> kNames{
      {VT_I2, "Integer"},     {VT_I4, "Long"},         {VT_UI4, "Long"},
      {VT_INT, "Long"},       {VT_R4, "Single"},       {VT_R8, "Double"},
      {VT_BSTR, "String"},    {VT_BOOL, "Boolean"},    {VT_DISPATCH, "Object"},
      {VT_UNKNOWN, "Object"}, {VT_VARIANT, "Variant"}, {VT_VOID, ""},
      {VT_HRESULT, ""}};
  // A type that is not in the table throws, so it cannot reach the reference without a name.
  return kNames.at(type.vt);
}

std::string Declaration(ITypeInfo& type, const FUNCDESC& function) {
  // The first place is for the member, the rest for its parameters. GetNames fills them as one
  // plain array, so a Bstr must hold nothing besides its pointer.
  std::vector<Bstr> names(function.cParams + 1);
  UINT count = 0;
  ThrowIfFailed(type.GetNames(function.memid, names.front().Put(), names.size(), &count));
  std::string parameters;
  for (int i = 0; i < function.cParams; ++i) {
    bool byReference = false;
    const std::string name = TypeName(type, function.lprgelemdescParam[i].tdesc, &byReference);
    parameters += Printf("%s%s%s As %s", i == 0 ? "" : ", ", byReference ? "ByRef " : "",
                         FromBstr(names[i + 1].Get()).c_str(), name.c_str());
  }
  const std::string result = TypeName(type, function.elemdescFunc.tdesc);
  // Only methods get parentheses; a property is written without parameters. A result that maps to
  // an empty name, such as VT_VOID, drops the As part.
  return FromBstr(names.front().Get()) +
         (function.invkind == INVOKE_FUNC ? "(" + parameters + ")" : "") +
         (result.empty() ? "" : " As " + result);
}

std::string MemberTable(ITypeInfo& type) {
  std::set<MEMBERID> writable;
  const auto isPut = [](const FUNCDESC& function) {
    return (function.invkind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) != 0;
  };
  // A property's get and put functions share one id. The puts are gathered first, because a get
  // can be marked read-only only when it is known that no put follows it.
  ForEachFunction(type, [&](const FUNCDESC& function) {
    if (isPut(function)) writable.insert(function.memid);
  });
  std::string rows;
  ForEachFunction(type, [&](const FUNCDESC& function) {
    if (isPut(function) || (function.wFuncFlags & FUNCFLAG_FRESTRICTED) != 0) return;
    const bool readOnly = function.invkind != INVOKE_FUNC && !writable.contains(function.memid);
    rows += Printf("| %ld | `%s` | %s%s |\n", function.memid, Declaration(type, function).c_str(),
                   HelpOf(type, function.memid).c_str(), readOnly ? " (read-only)" : "");
  });
  return rows.empty() ? "It has no members.\n" : "| id | member | |\n|--:|---|---|\n" + rows;
}

std::string ConstantTable(ITypeInfo& type) {
  std::string table = "| constant | value |\n|---|--:|\n";
  for (UINT index = 0; index < AttributesOf(type).cVars; ++index) {
    VARDESC* constant = nullptr;
    ThrowIfFailed(type.GetVarDesc(index, &constant));
    table += Printf("| `%s` | %ld |\n", MemberNameOf(type, constant->memid).c_str(),
                    constant->lpvarValue->lVal);
    // The description belongs to the type library and goes back to it only after the name and
    // value have been read.
    type.ReleaseVarDesc(constant);
  }
  return table;
}

std::string Reference() {
  std::string interfaces = "## Objects, members and events\n";
  std::string constants = "\n## Constants\n";
  // One pass fills both sections, so the interfaces stay together and the enumerations come after
  // them, whatever their order in the library. Other kinds of type are left out.
  for (const ComPtr<ITypeInfo>& type : TypesIn(LibraryPath(Build::kOdbc))) {
    const std::string heading = "\n### " + MemberNameOf(*type, MEMBERID_NIL) + "\n\n" +
                                HelpOf(*type, MEMBERID_NIL) + ".\n\n";
    const TYPEKIND kind = AttributesOf(*type).typekind;
    if (kind == TKIND_DISPATCH) interfaces += heading + MemberTable(*type);
    if (kind == TKIND_ENUM) constants += heading + ConstantTable(*type);
  }
  return interfaces + constants;
}

TEST(DocumentationTest, TheAutomationReferenceIsThatOfTheTypeLibrary) {
  const std::string written = ReadText(SourceFile("docs/automation.md"));
  const std::string reference = Reference();
  // The text written by hand ends where the first generated heading begins; it is kept and the
  // rest is made anew. If the heading is not in the file, find returns npos, so the whole file is
  // kept and the reference is added after it.
  const std::string wanted =
      written.substr(0, written.find(reference.substr(0, reference.find('\n')))) + reference;
  if (written == wanted) return;
  WriteFileBytes(BuiltFile("automation.md"), Bytes(wanted.begin(), wanted.end()));
  FAIL() << "docs/automation.md is out of date. Copy " << BuiltFile("automation.md") << " over it.";
}

// Where the samples look for it, when they are run in the folder of the test program.
void MakeSampleDatabase() {
  CreateDirectory(BuiltFile("build").c_str(), nullptr);
  const std::string path = BuiltFile("build\\demo.db");
  // Starts from nothing on each run, so the script's statements do not meet the tables of an
  // earlier one.
  DeleteFile(path.c_str());
  SqlConnection database(SqliteAttributes(path));
  const std::string script = ReadText(SourceFile("samples/orders.sql"));
  // A statement ends at a semicolon that closes its line; one in the middle of a line does not
  // split it. The blank piece after the last statement is skipped below.
  for (const std::string_view statement : Split(script, ";\n")) {
    if (!Trim(statement).empty()) database.Run(std::string(statement));
  }
}

std::vector<std::string> SampleNames() {
  std::vector<std::string> names;
  WIN32_FIND_DATA found;
  HANDLE search = FindFirstFile(SourceFile("samples/*.vbs").c_str(), &found);
  // No match gives an empty list, which both tests treat as a failure, so they cannot pass without
  // running a sample.
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.emplace_back(found.cFileName);
  while (FindNextFile(search, &found));
  FindClose(search);
  return names;
}

std::string UnixPath(std::string path) {
  // For example, Z:\a\b becomes /a/b.
  if (path.starts_with("Z:")) path.erase(0, 2);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The connection text inside a script decides which build of the control it is run with.
bool NeedsOdbc(const std::string& script) { return script.find("ODBC;") != std::string::npos; }

// As on a form whose code runs once the control is on screen: it has painted, and the sheet that
// fills on demand has asked for rows that nobody was there to give.
TEST(DocumentationTest, EverySampleRunsInTheTestContainerAfterTheControlIsShown) {
  MakeSampleDatabase();
  // The scripts use relative paths, which are resolved from here.
  SetCurrentDirectory(BuiltFile("").c_str());
  const std::vector<std::string> names = SampleNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string script = ReadText(SourceFile("samples/" + name));
    // The database driver runs outside Wine, which keeps the current folder to itself.
    for (std::size_t at; (at = script.find("Database=build/")) != std::string::npos;) {
      // 15 is the length of the text searched for. The replacement must not contain that text
      // again, or the loop would not end.
      script.replace(at, 15, "Database=" + UnixPath(BuiltFile("build")) + "/");
    }
    TestFrame window;
    HostedControl grid(window, {.build = NeedsOdbc(script) ? Build::kOdbc : Build::kDao,
                                .bounds = {0, 0, 700, 500}});
    grid.Call("ActiveSheet").Put("RowCacheIncrement", 60);
    PumpMessages();
    // The answer is ignored: the call makes the sheet ask for rows before the script has attached
    // anything that could supply them.
    grid.Call("GetCellText", 5, 1, 0);

    std::string errors;
    ScriptRunner runner(*grid.Query<IDispatch>(),
                        [&](const std::string& message) { errors += message + "\n"; });
    runner.Run(script);
    grid.Call("Refresh");
    PumpMessages();
    EXPECT_EQ(errors, "");
    if (name == "fill_on_demand.vbs") {
      // These rows were wanted before the script ran, so the right values show that the early
      // request did not leave them empty for good.
      EXPECT_EQ(grid.Call("GetCellText", 1, 1, 0).Text(), "2");
      EXPECT_EQ(grid.Call("GetCellText", 10, 1, 0).Text(), "29");
    }
  }
}

TEST(DocumentationTest, EverySampleRunsWithoutAnError) {
  for (const Build build : kBothBuilds) ControlClassId(build);
  MakeSampleDatabase();
  SetCurrentDirectory(BuiltFile("").c_str());
  // The host saves its screenshots here, so the folder has to exist before the first run.
  CreateDirectory("pictures", nullptr);

  const std::vector<std::string> names = SampleNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    const std::string script = SourceFile("samples/" + name);
    // Each sample gets a host process of its own and its script unchanged, without the rewritten
    // database path of the test above. The quotes keep paths with spaces in one piece.
    const ProgramResult result = RunProgram(
        Printf(R"(quorvex_host.exe %s --quit --screenshot "pictures\%s.bmp" "%s")",
               NeedsOdbc(ReadText(script)) ? "--odbc" : "", name.c_str(), script.c_str()));
    EXPECT_EQ(result.exitCode, 0U) << script << ": " << result.output;
  }
}

}  // namespace
}  // namespace qv
