/*
 * Splits delimited text into lines and fields, joins cell texts into such text, and turns field
 * marks into bytes and back. The reader cuts lines off `rest_` and fields off `line_`, so NextLine
 * has to come before NextField. In both, no value means that nothing is left, while an empty view
 * still yields one empty piece.
 */
#include "grid/text_block.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::string_view kFieldBreak = "\t";
constexpr std::string_view kLineBreak = "\r\n";

TextDelimiters WithDefaults(TextDelimiters delimiters) {
  if (delimiters.field.empty()) delimiters.field = kFieldBreak;
  if (delimiters.line.empty()) delimiters.line = kLineBreak;
  return delimiters;
}

// Takes what precedes the delimiter off `text`, which is left without a value when there is none.
std::string_view TakeUpTo(std::optional<std::string_view>& text, std::string_view delimiter) {
  const std::string_view whole = *text;
  const std::size_t end = whole.find(delimiter);
  if (end == std::string_view::npos) {
    text.reset();
  } else {
    text = whole.substr(end + delimiter.size());
  }
  // Without a delimiter `end` is npos, and the whole text is the piece.
  return whole.substr(0, end);
}

}  // namespace

TextBlockReader::TextBlockReader(std::string_view text, const TextDelimiters& delimiters)
    : delimiters_(WithDefaults(delimiters)) {
  if (!text.empty()) rest_ = text;
}

bool TextBlockReader::NextLine() {
  line_.reset();
  if (!rest_) return false;
  // "a" and a line break leave an empty rest after the first line, so the second call returns an
  // empty line with this flag set.
  afterFinalBreak_ = rest_->empty();
  if (delimiters_.line == kLineBreak) {
    // A CR ends the line with or without its LF.
    line_ = TakeUpTo(rest_, "\r");
    if (rest_ && rest_->starts_with('\n')) rest_->remove_prefix(1);
  } else {
    line_ = TakeUpTo(rest_, delimiters_.line);
  }
  return true;
}

std::optional<std::string_view> TextBlockReader::NextField() {
  if (!line_) return std::nullopt;
  return TakeUpTo(line_, delimiters_.field);
}

TextBlockWriter::TextBlockWriter(const TextDelimiters& delimiters)
    : delimiters_(WithDefaults(delimiters)) {}

void TextBlockWriter::Add(int row, std::string_view text) {
  // Nothing precedes the first text. A change of row adds one break however far it jumps: rows 1
  // and 4 become neighbouring lines.
  if (row_) text_ += *row_ == row ? delimiters_.field : delimiters_.line;
  row_ = row;
  text_ += text;
}

PerAxis<int> MeasureTextBlock(std::string_view text) {
  PerAxis<int> size{0, 1};
  TextBlockReader reader(text);
  while (reader.NextLine()) {
    ++size.rows;
    int fields = 0;
    while (reader.NextField()) ++fields;
    size.columns = std::max(size.columns, fields);
  }
  // A final LF counts as the start of another row even when no CR precedes it.
  if (text.ends_with('\n') && !text.ends_with(kLineBreak)) ++size.rows;
  return size;
}

std::string JoinFieldMarks(const FieldMarks& marks) {
  std::string bytes;
  for (const std::string& line : marks) {
    if (&line != &marks.front()) bytes += '\n';
    bytes += line;
  }
  return bytes;
}

FieldMarks SplitFieldMarks(std::string_view bytes) {
  FieldMarks marks;
  // No bytes mean no lines, so marks of a single empty line come back as none.
  if (bytes.empty()) return marks;
  for (std::size_t start = 0;;) {
    const std::size_t end = bytes.find('\n', start);
    // At the last line `end` is npos, and substr cuts the oversized length to what remains.
    marks.emplace_back(bytes.substr(start, end - start));
    if (end == std::string_view::npos) return marks;
    start = end + 1;
  }
}

char FieldMark(const FieldMarks& marks, std::size_t line, std::size_t field, char absent) {
  return line < marks.size() && field < marks[line].size() ? marks[line][field] : absent;
}

}  // namespace qv
