#include "binding/ado.h"

#include <ado_interfaces.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/com/bstr.h"
#include "support/record_stand_ins.h"
#include "support/ui.h"

namespace qv {
namespace {

using testing::ElementsAre;

// Writes through the widest integer of the union, so a narrower type reads its low bytes: -1 under
// VT_UI4 reads as 4294967295.
VARIANT Bits(VARTYPE type, LONGLONG bits) {
  VARIANT value{};
  value.vt = type;
  value.llVal = bits;
  return value;
}

TEST(AdoTexts, EachTypeOfValueHasItsText) {
  // A plain VARIANT holds just a pointer to its string, so the owner must outlive the table of
  // cases.
  const Variant text("text");
  const struct {
    VARIANT value;
    const char* text;
  } cases[] = {{Bits(VT_NULL, 0), ""},
               {Bits(VT_I1, -3), "-3"},
               {Bits(VT_UI1, 10), "0x0A"},
               {Bits(VT_I2, -5), "-5"},
               {Bits(VT_UI2, 65535), "65535"},
               {Bits(VT_I4, -1), "-1"},
               {Bits(VT_UI4, -1), "4294967295"},
               {Bits(VT_INT, -7), "-7"},
               {Bits(VT_UINT, -1), "4294967295"},
               {Bits(VT_I8, -5000000000), "-5000000000"},
               {Bits(VT_UI8, -1), "18446744073709551615"},
               {Bits(VT_CY, 12345), "1.2345"},
               {*Variant("12.50").As(VT_DECIMAL), "12.5"},
               {Variant(1.5), "1.500000e+00"},
               {*Variant(36526.5).As(VT_DATE), "01 01 00"},
               {Variant(true), "TRUE"},
               {Variant(false), "FALSE"},
               {text, "text"},
               {Bits(VT_ERROR, 1), "VT_ERROR"},
               {Bits(VT_BLOB, 0), "VT_BLOB"},
               {Bits(VT_BYREF | VT_I4, 0), ""},
               {Bits(VT_ARRAY | VT_UI1, 0), ""}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(VariantToText(value), expected) << value.vt;
}

TEST(AdoTexts, EachErrorIsShownOnceInItsOwnBox) {
  MessageBoxLog boxes;
  const SharedTable table = RecordTable::Of(0);
  table->errors = {"first", "second"};
  // Without a connection no box may appear: the log below holds exactly the two errors of the
  // second call.
  ShowAdoErrors(nullptr);
  ShowAdoErrors(MakeAdoConnection(table).Get());
  EXPECT_THAT(boxes.Take(), ElementsAre("\tNumber 80004005\r\n"
                                        "\t\tDescription  first\r\n"
                                        "\t\tSource       Table\r\n"
                                        "\t\tHelpFile     \r\n"
                                        "\t\tHelpContext = 12\r\n"
                                        "\t\tNativeError = -7\r\n"
                                        "\t\tSQLState     23000\r\n",
                                        testing::HasSubstr("second")));
  EXPECT_TRUE(table->errors.empty());

  // When the error list itself can't be fetched, one general message takes its place, and the
  // references taken so far are still released.
  table->FailCall("get_Errors");
  ShowAdoErrors(MakeAdoConnection(table).Get());
  EXPECT_THAT(boxes.Take(), ElementsAre("Non-ADO Native error"));
  EXPECT_EQ(table->liveObjects, 0);
}

// The system's own record set, as far as it is implemented everywhere that the tests run.
TEST(AdoRecordset, ARealRecordSetIsFilledAndReadBack) {
  CLSID recordsetClass{};
  ComPtr<Recordset20> records;
  ASSERT_EQ(CLSIDFromProgID(L"ADODB.Recordset", &recordsetClass), S_OK);
  ASSERT_EQ(CoCreateInstance(recordsetClass, nullptr, CLSCTX_INPROC_SERVER, kAdoRecordsetId,
                             records.PutVoid()),
            S_OK);
  // A record set without a connection has no fields of its own, so they must be appended before
  // Open.
  ComPtr<::Fields> fields;
  ASSERT_EQ(records->get_Fields(fields.Put()), S_OK);
  ASSERT_EQ(
      fields->Append(ToBstr("City").Get(), adVarWChar, 20, adFldUnspecified, Variant::Missing()),
      S_OK);
  ASSERT_EQ(records->Open(Variant::Missing(), Variant::Missing(), adOpenStatic,
                          adLockBatchOptimistic, -1),
            S_OK);

  const auto cursor = OpenAdoRecordset(*AsAdoRecordset(records.Get()));
  EXPECT_TRUE(cursor->IsEmpty());
  EXPECT_EQ(cursor->FieldCount(), 1);
  EXPECT_EQ(cursor->FieldName(0), "City");
  EXPECT_EQ(cursor->FieldSize(0), 20);
  for (const char* city : {"Oslo", "Lima"}) {
    // Nothing calls Update here: the next AddNew, or a move away, stores the record that is
    // pending.
    cursor->AddNew();
    cursor->WriteNewField(0, 0, city);
  }
  RecordAddress lima;
  // Taken while Lima, the last record added, is still current. The cursor moves this same record
  // set, so the bookmark holds for GoTo below.
  ASSERT_EQ(records->get_Bookmark(lima.bookmark.Put()), S_OK);

  cursor->MoveFirst();
  EXPECT_EQ(cursor->ReadField(0), "Oslo");
  ASSERT_TRUE(cursor->GoTo(lima));
  EXPECT_EQ(cursor->ReadField(0), "Lima");
  cursor->MoveNext();
  EXPECT_TRUE(cursor->IsEOF());
}

}  // namespace
}  // namespace qv
