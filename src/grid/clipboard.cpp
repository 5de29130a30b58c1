/*
 * Moves text to and from the clipboard, with the marks of its fields in a second format beside it.
 * Both directions run inside WithClipboard, which opens and closes the clipboard around a
 * callback. Marks that come back are checked against the text before the caller sees them.
 */
#include "grid/clipboard.h"

#include "framework/global_memory.h"
#include "framework/ui/message_box.h"
#include "framework/ui/resources.h"
#include "resources/resource.h"

namespace qv {
namespace {

// Runs `use` on the open clipboard. False when it cannot be opened.
template <typename Use>
bool WithClipboard(HWND owner, Use use) {
  if (!OpenClipboard(owner)) {
    ShowMessage(owner, LoadText(IDS_CANNOT_OPEN_CLIPBOARD));
    return false;
  }
  // Covers a `use` that throws. The normal path dismisses it and closes the clipboard itself, to
  // report a failure; the result is true even then.
  ScopeExit closeOnFailure([] { CloseClipboard(); });
  use();
  closeOnFailure.Dismiss();
  if (!CloseClipboard()) ShowMessage(owner, LoadText(IDS_CANNOT_CLOSE_CLIPBOARD));
  return true;
}

}  // namespace

CLIPFORMAT FieldMarksFormat() {
  static const auto format =
      static_cast<CLIPFORMAT>(RegisterClipboardFormat("Quorvex Field Marks"));
  return format;
}

CLIPFORMAT KeptFieldsFormat() {
  static const auto format =
      static_cast<CLIPFORMAT>(RegisterClipboardFormat("Quorvex Kept Fields"));
  return format;
}

bool WriteClipboardText(HWND owner, std::string_view text, const FieldMarks& marks) {
  // Both blocks are built before the clipboard is opened, which keeps the time it is held short.
  GlobalMemory memory = TextToGlobal(text);
  GlobalMemory marked = marks.empty() ? GlobalMemory() : TextToGlobal(JoinFieldMarks(marks));
  bool emptied = false;
  bool written = false;
  const bool opened = WithClipboard(owner, [&] {
    emptied = EmptyClipboard();
    if (text.empty()) {
      written = emptied;
    } else if (SetClipboardData(CF_TEXT, memory.Get())) {
      // The system owns the block once SetClipboardData succeeds, so it must not be freed here.
      // After a failure it is still ours.
      memory.Detach();
      written = true;
      // Without them a paste takes every field, as another program's text.
      if (marked && SetClipboardData(FieldMarksFormat(), marked.Get())) marked.Detach();
    }
  });
  // Only now: nobody else could use the clipboard while the message waited.
  if (opened && !emptied) ShowMessage(owner, LoadText(IDS_CANNOT_CLEAR_CLIPBOARD));
  return emptied && written;
}

std::optional<std::string> ReadClipboardText(HWND owner, FieldMarks* marks) {
  std::optional<std::string> text;
  // Done first, so that a clipboard that can't be opened leaves no old marks behind.
  if (marks) marks->clear();
  WithClipboard(owner, [&] {
    text = TextFromGlobal(GetClipboardData(CF_TEXT));
    if (marks && IsClipboardFormatAvailable(FieldMarksFormat())) {
      *marks = SplitFieldMarks(TextFromGlobal(GetClipboardData(FieldMarksFormat())));
    }
  });
  if (marks && text && !MarksFit(*text, *marks)) marks->clear();
  return text;
}

bool MarksFit(std::string_view text, const FieldMarks& marks) {
  TextBlockReader reader(text);
  std::size_t line = 0;
  // A final line break opens one more, empty line. It is passed over when the marks are used up:
  // one marked line plus a break still fits.
  for (; reader.NextLine() && !(reader.IsAfterFinalBreak() && line == marks.size()); ++line) {
    std::size_t fields = 0;
    while (reader.NextField()) ++fields;
    if (line >= marks.size() || marks[line].size() != fields) return false;
  }
  return line == marks.size();
}

}  // namespace qv
