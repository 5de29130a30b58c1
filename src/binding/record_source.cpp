/*
 * Reads and finds records for sources with a current record, using the moves that subclasses
 * supply. Both reads shift that record and give the visitor a bookmark, or an empty variant where
 * there are none. ReadFirst tests for the end before the count, so two records with a count of 2
 * give true; ReadAfter gives false when two remain, and the call after that meets the end.
 */
#include "binding/record_source.h"

#include <utility>

namespace qv {

bool RecordCursor::ReadFirst(int count, const RecordVisitor& visit) {
  if (IsEmpty()) return true;
  MoveFirst();
  const bool withBookmarks = UsesBookmarks();
  for (int read = 0; !IsEOF(); ++read) {
    if (read >= count) return false;
    visit(withBookmarks ? GetBookmark() : Variant());
    MoveNext();
  }
  return true;
}

bool RecordCursor::ReadAfter(const RecordAddress& last, int count, const RecordVisitor& visit) {
  if (!GoTo(last)) return IsEOF();
  const bool withBookmarks = UsesBookmarks();
  for (int read = 0; read < count; ++read) {
    MoveNext();
    if (IsEOF()) return true;
    visit(withBookmarks ? GetBookmark() : Variant());
  }
  return false;
}

bool RecordCursor::GoTo(const RecordAddress& record) {
  // A position counts just when the bookmark is empty, and its default of -1 finds nothing.
  if (!record.bookmark.IsEmpty()) {
    SetBookmark(record.bookmark);
  } else if (record.position < 0 || !MoveTo(record.position)) {
    return false;
  }
  return IsOnRecord();
}

std::optional<Variant> RecordCursor::BookmarkOfAdded() {
  MoveLast();
  return UsesBookmarks() ? GetBookmark() : Variant();
}

// Whoever shares the source must not find it on a deleted record.
void RecordCursor::FinishDeleting() {
  if (IsOnRecord()) MoveFirst();
}

}  // namespace qv
