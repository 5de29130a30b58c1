// The plain text in which blocks of cells travel: fields separated by TAB, lines by CR LF, nothing
// quoted. These classes know no grid.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/indexes.h"

namespace qv {

// An empty delimiter means the default. One of several characters is matched whole.
struct TextDelimiters {
  std::string field;
  std::string line;
};

// Takes a text apart, line by line and field by field. The text must outlive the reader.
class TextBlockReader {
 public:
  explicit TextBlockReader(std::string_view text, const TextDelimiters& delimiters = {});

  // Moves to the next line. An empty text has none; a final line break is followed by an empty one.
  bool NextLine();
  // The next field of the line, untrimmed. Every line has at least one.
  std::optional<std::string_view> NextField();
  // Whether this line is the empty one after a final line break.
  bool IsAfterFinalBreak() const { return afterFinalBreak_; }

 private:
  TextDelimiters delimiters_;
  std::optional<std::string_view> rest_;
  std::optional<std::string_view> line_;
  bool afterFinalBreak_ = false;
};

// Joins cell texts that arrive row by row.
class TextBlockWriter {
 public:
  explicit TextBlockWriter(const TextDelimiters& delimiters = {});

  void Add(int row, std::string_view text);
  std::string Take() { return std::move(text_); }

 private:
  TextDelimiters delimiters_;
  std::string text_;
  std::optional<int> row_;
};

// One character for each field of a block, line by line. A block that the grid writes says with
// them what a grid that takes it is to do with each field, and a grid that takes a moved block
// answers with them which fields its cells kept.
using FieldMarks = std::vector<std::string>;
inline constexpr char kFieldTaken = '.';
// The cell gives up nothing: a password, or a protected cell that is cut.
inline constexpr char kFieldPassedOver = 'x';
// A protected cell: a copy takes its text, and a move leaves it where it is.
inline constexpr char kFieldStays = 'p';
// The answer.
inline constexpr char kFieldKept = '1';
inline constexpr char kFieldRefused = '0';

// As bytes, which travel beside the text.
std::string JoinFieldMarks(const FieldMarks& marks);
FieldMarks SplitFieldMarks(std::string_view bytes);
// The mark of a field, or `absent` when the marks do not reach it.
char FieldMark(const FieldMarks& marks, std::size_t line, std::size_t field, char absent);

// The number of lines and the largest number of fields. An empty text has 0 rows and 1 column.
PerAxis<int> MeasureTextBlock(std::string_view text);

}  // namespace qv
