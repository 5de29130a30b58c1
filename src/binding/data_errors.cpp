/*
 * Passes a failure to the sheet's owner, with a flag that tells whether the caller shows it.
 * Without an owner the record is dropped, but a message still appears, with no parent window.
 */
#include "binding/data_errors.h"

#include <utility>

#include "framework/ui/message_box.h"
#include "model/sheet.h"

namespace qv {

void RecordError(const CSheet& sheet, CellPos cell, std::string text, int code) {
  if (sheet.Owner()) sheet.Owner()->SetLastDataError({cell, code, std::move(text), false});
}

void RecordReportedError(const CSheet& sheet, CellPos cell, std::string text, int code) {
  if (sheet.Owner()) sheet.Owner()->SetLastDataError({cell, code, std::move(text), true});
}

void ShowSheetMessage(const CSheet& sheet, const std::string& text) {
  ShowMessage(sheet.Owner() ? sheet.Owner()->GridWindow() : nullptr, text, MB_OK);
}

}  // namespace qv
