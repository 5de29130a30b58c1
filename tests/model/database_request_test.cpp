/*
 * Checks that a database request keeps its contents when it is loaded, copied, saved and reset,
 * and that a file identifier resolves to a path that exists. Record() builds the stored bytes by
 * hand, so a change in the layout shows up here. The other tests use parameters built in memory
 * and files in temporary folders.
 */
#include "model/database_request.h"

#include <gtest/gtest.h>

#include "framework/archive/file.h"
#include "support/archive_bytes.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using test::HandBytes;
using test::Loaded;
using test::Saved;

std::unique_ptr<CQVParamInfo> Param(std::string name, const std::string& value) {
  auto param = std::make_unique<CQVParamInfo>(std::move(name));
  param->SetValueText(value);
  return param;
}

Bytes Record() {
  HandBytes b;
  b.U16({0}).Str({"DSN=x"}).U16({0}).Str({"f", "a", "r", "u", "5"}).I32({2});
  b.Str({"Orders"}).I32({3}).U8({1, 0}).I32({2}).Str({"select"});
  b.U16({0, 1}).Str({"kept"}).U16({0, 0, 0});
  // Two parameters end the record. NewClass introduces their class, and 0x8001 is the class bit
  // 0x8000 plus index 1, which refers back to it. No name or value follows either tag.
  return b.I32({2}).NewClass("CQVParamInfo", 1).U16({0x8001});
}

TEST(DatabaseRequestTest, TheRecordSurvivesLoadingCopyingAndSaving) {
  const auto loaded = Loaded<CQVDatabaseRequest>(Record());
  EXPECT_TRUE(loaded.modified);
  EXPECT_EQ(loaded.databaseConnect + loaded.recordSource + loaded.sql, "DSN=xOrdersselect");
  EXPECT_EQ(loaded.databaseFile,
            (CQVFileIdentifier{"f", "a", "r", "u", "5", CQVFileIdentifier::PathForm::Url}));
  EXPECT_EQ(loaded.recordsetType, RecordsetType::Snapshot);
  EXPECT_EQ(loaded.recordSourceType, RecordSourceType::QueryDef);
  EXPECT_TRUE(loaded.readOnly && !loaded.appendable);

  CQVDatabaseRequest copy;
  EXPECT_EQ(copy.Copy(loaded), 2);
  EXPECT_TRUE(copy.modified);
  // Copying a request onto itself must keep both parameters; clearing the target first would lose
  // them.
  EXPECT_EQ(copy.Copy(copy), 2);
  EXPECT_EQ(Saved(copy), Record());

  copy.Reset();
  EXPECT_EQ(Saved(copy), Saved(CQVDatabaseRequest{}));
  EXPECT_FALSE(Loaded<CQVDatabaseRequest>({1, 0}).modified);
}

TEST(DatabaseRequestTest, ParametersKeepTheirValuesAndAreFoundByExactName) {
  CQVDatabaseRequest request;
  request.SetParam("p", Param("p", "4"));
  request.SetParam("p", Param("p", "5"));
  request.SetParamAt(7, *Param("q", "6"));
  // By now the value 5 has replaced 4, and q was appended because index 7 lay past the end. Index
  // 1 overwrites q, which leaves p=5 and p=7, and FindParam() returns the first.
  request.SetParamAt(1, *Param("p", "7"));
  EXPECT_TRUE(request.modified);
  EXPECT_EQ(request.FindParam("P"), nullptr);

  CQVDatabaseRequest copy;
  EXPECT_EQ(copy.Copy(request), 2);
  request.ClearParams();
  EXPECT_EQ(copy.FindParam("p")->GetValueText(), "5");
  CQVParamInfo second;
  EXPECT_TRUE(copy.GetParamAt(1, second));
  EXPECT_EQ(second.Name() + second.GetValueText(), "p7");
  EXPECT_FALSE(copy.GetParamAt(2, second) || copy.GetParamAt(-1, second));
}

TEST(DatabaseRequestTest, TheFileIsSoughtFromItsPrimaryPathOnwards) {
  using enum CQVFileIdentifier::PathForm;
  const test::TempFolder absolute;
  const test::TempFolder relative;
  const test::TempFolder url;
  WriteFileBytes(absolute.Path("two"), {});
  WriteFileBytes(url.Path("two"), {});
  WriteFileBytes(relative.Path("one"), {});
  // Starting at Relative, "two" is found in the url folder although the absolute one has it too,
  // so the search goes on from the primary form instead of restarting. Starting at Url, "one" is
  // still found in the relative folder.
  const struct {
    const char* name;
    CQVFileIdentifier::PathForm primary;
    std::string expected;
  } cases[] = {{"two", Absolute, absolute.Path("two")},
               {"two", Relative, url.Path("two")},
               {"one", Url, relative.Path("one")},
               {"none", Absolute, ""},
               {"", Absolute, ""}};
  for (const auto& [name, primary, expected] : cases) {
    const CQVFileIdentifier file{name, absolute.Path(), relative.Path(), url.Path(), "", primary};
    EXPECT_EQ(file.ResolvePath(), expected);
  }
}

}  // namespace
}  // namespace qv
