// Text on the Windows clipboard. Failures are reported to the user in message boxes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/platform.h"
#include "grid/text_block.h"

namespace qv {

// The formats in which a grid's block of text carries the marks of its fields, and in which a grid
// that takes a moved block answers which fields it kept (see FieldMarks).
CLIPFORMAT FieldMarksFormat();
CLIPFORMAT KeptFieldsFormat();

// An empty text only empties the clipboard. False when the text did not get there. Marks go with
// the text when there are any.
bool WriteClipboardText(HWND owner, std::string_view text, const FieldMarks& marks = {});
// Empty when the clipboard holds no text; nothing when it cannot be opened. `marks`, when given,
// gets those that came with the text, or none.
std::optional<std::string> ReadClipboardText(HWND owner, FieldMarks* marks = nullptr);

// Whether marks have exactly one mark for each field of the text.
bool MarksFit(std::string_view text, const FieldMarks& marks);

}  // namespace qv
