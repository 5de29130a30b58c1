#include "binding/dao/dao_param_info.h"
#include "dao/dao_fixture.h"
#include "framework/archive/archive.h"
#include "framework/com/com_error.h"
#include "resources/resource.h"

namespace qv {
namespace {

std::string Lines(HWND dialog) {
  std::string text;
  std::array<char, 100> line{};
  for (WPARAM index = 0; SendDlgItemMessage(dialog, IDC_PARAM_LIST, LB_GETTEXT, index,
                                            reinterpret_cast<LPARAM>(line.data())) != LB_ERR;
       ++index) {
    text += std::string(line.data()) + ";";
  }
  return text;
}

void Enter(HWND dialog, int line, const char* text) {
  SendDlgItemMessage(dialog, IDC_PARAM_LIST, LB_SETCURSEL, line, 0);
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_PARAM_LIST, LBN_SELCHANGE), 0);
  SetDlgItemText(dialog, IDC_PARAM_VALUE, text);
}

TEST(DaoParamTest, ATextIsConvertedByTypeAndSurvivesTheArchive) {
  const struct {
    std::int16_t type;
    const char *text, *shown;
    VARTYPE converted;
  } cases[] = {{1, "1", "-1", VT_BOOL},       {1, "0", "0", VT_BOOL},
               {2, "7", "7", VT_I2},          {3, "-7", "-7", VT_I2},
               {4, "42", "42", VT_I4},        {5, "1.25", "1.25", VT_CY},
               {6, "0.5", "0.5", VT_R4},      {7, "1e3", "1000", VT_R8},
               {10, " 07 ", " 07 ", VT_BSTR}, {8, "2/3/2001", "2/3/2001", VT_DATE},
               {12, "memo", "memo", VT_BSTR}};
  for (const auto& [type, text, shown, converted] : cases) {
    SCOPED_TRACE(type);
    CQVDAOParamInfo param("p", type);
    param.SetValueText(text);
    ArchiveWriter writer;
    param.Serialize(writer);
    ArchiveReader reader(writer.Data());
    CQVDAOParamInfo loaded;
    loaded.Deserialize(reader);
    EXPECT_EQ(loaded.Value().vt, converted);
    EXPECT_EQ(loaded.Name() + std::to_string(loaded.Type()), "p" + std::to_string(type));
    EXPECT_EQ(loaded.GetValueText(), shown);
  }
}

TEST(DaoParamTest, TheRecordHasItsExactBytesAndNeverLoadsAPointer) {
  ArchiveWriter writer;
  CQVDAOParamInfo("p", 10, "ab").Serialize(writer);
  EXPECT_EQ(writer.Data(), (Bytes{0, 0, 1, 'p', 10, 0, 0, 0, VT_BSTR, 0, 2, 0, 0, 0, 'a', 'b'}));

  const Bytes object{0, 0, 1, 'p', 4, 0, 0, 0, VT_DISPATCH, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  ArchiveReader reader(object);
  EXPECT_THROW(CQVDAOParamInfo().Deserialize(reader), ArchiveException);

  const Bytes later{1, 0, 1, 'p', 4, 0, 0, 0, VT_I4, 0, 42, 0, 0, 0};
  ArchiveReader laterReader(later);
  CQVDAOParamInfo unknown;
  unknown.Deserialize(laterReader);
  EXPECT_EQ(unknown.Name() + std::to_string(unknown.Type()) + unknown.GetValueText(), "10");
}

TEST_F(DaoTest, SuppliedParametersNeedNoDialogAndArePersisted) {
  db.Run(InsertNumbered("t", 4));
  Request().Call("SetParamValue", "except", "n3");
  Request().Call("SetParamValue", "low", "abc");
  Bind("some", RecordSourceType::QueryDef);
  EXPECT_THAT(OneMessage(), testing::HasSubstr("parameter low"));

  Request().Call("SetParamValue", "low", "2");
  Bind("some", RecordSourceType::QueryDef);
  EXPECT_EQ(ColumnText(1), "2 4");
  grid.Reload();
  EXPECT_EQ(ColumnText(1), "2 4");
}

TEST_F(DaoTest, AMissingParameterIsAskedForAndSuppliedOnesAreKept) {
  db.Run(InsertNumbered("t", 4));
  for (const int button : {IDCANCEL, IDOK}) {
    OpenControl(Build::kDao);
    Request().Call("SetParamValue", "except", "n3");
    const DialogDriver user([&](HWND dialog) {
      PressButton(dialog, IDC_PARAM_APPLY);
      EXPECT_EQ(Lines(dialog), "low = ;except = n3;");
      Enter(dialog, 0, "abc");
      PressButton(dialog, IDC_PARAM_APPLY);
      EXPECT_THAT(messages.Take(), testing::SizeIs(1));
      Enter(dialog, 0, "2");
      PressButton(dialog, IDC_PARAM_APPLY);
      EXPECT_EQ(Lines(dialog), "low = 2;except = n3;");
      Enter(dialog, 1, "never applied");

      PumpMessages();
      RECT area{};
      GetWindowRect(dialog, &area);
      Picture::OfScreen(area).Save("parameters_dialog");
      PressButton(dialog, button);
    });
    Bind("some", RecordSourceType::QueryDef);
    EXPECT_EQ(user.DialogsSeen(), 1);
    EXPECT_EQ(Request().Call("GetParamValue", "except"), "n3");
    EXPECT_EQ(ColumnText(1), button == IDOK ? "2 4" : "");
  }
}

}  // namespace
}  // namespace qv
