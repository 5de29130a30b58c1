// What a bound sheet asks of the host's records, whether they lie behind a DataLink object, an ADO
// record set or an OLE DB rowset. A call that fails throws ComError.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/com/variant.h"

namespace qv {

// A record's bookmark or, when that is empty, its position counted from 0.
struct RecordAddress {
  Variant bookmark;
  int position = -1;
};

// Is given the bookmark of each record that is read; an empty one where there is none.
using RecordVisitor = std::function<void(Variant bookmark)>;

class RecordCursor;

class RecordSource {
 public:
  virtual ~RecordSource() = default;

  // Null for a source that hands its records out in blocks and has no current record to move.
  virtual RecordCursor* AsCursor() { return nullptr; }

  virtual int FieldCount() = 0;
  virtual std::string FieldName(int field) = 0;
  virtual std::int64_t FieldSize(int field) = 0;

  // Otherwise records are found by position.
  virtual bool UsesBookmarks() = 0;
  // These read up to `count` records, and return whether the end was met.
  virtual bool ReadFirst(int count, const RecordVisitor& visit) = 0;
  virtual bool ReadAfter(const RecordAddress& last, int count, const RecordVisitor& visit) = 0;

  // Chooses the record that the calls below work on. False when there is no such record.
  virtual bool GoTo(const RecordAddress& record) = 0;
  virtual std::string ReadField(int field) = 0;

  virtual void Edit() = 0;
  virtual void AddNew() = 0;
  virtual void WriteField(int position, int field, const std::string& text) = 0;
  virtual void WriteNewField(int position, int field, const std::string& text) = 0;
  virtual void Update() = 0;
  // After the Update of a new record. Nothing when the source does not show that record.
  virtual std::optional<Variant> BookmarkOfAdded() = 0;
  virtual void Delete() = 0;
  virtual void FinishDeleting() = 0;

  // After a failure. These do not throw.
  virtual void DropChanges() = 0;
  virtual void ShowErrors(HWND /*owner*/) {}
};

// A source with a current record that is moved about: a DataLink object or an ADO record set.
class RecordCursor : public RecordSource {
 public:
  RecordCursor* AsCursor() final { return this; }

  virtual bool IsEOF() = 0;
  virtual bool IsBOF() = 0;
  bool IsEmpty() { return IsEOF() && IsBOF(); }
  virtual void MoveFirst() = 0;
  virtual void MoveNext() = 0;
  virtual void Move(int offset) = 0;

  bool ReadFirst(int count, const RecordVisitor& visit) final;
  bool ReadAfter(const RecordAddress& last, int count, const RecordVisitor& visit) final;
  bool GoTo(const RecordAddress& record) final;
  std::optional<Variant> BookmarkOfAdded() final;
  void FinishDeleting() final;

 protected:
  virtual void MoveLast() = 0;
  virtual bool MoveTo(int position) = 0;
  virtual Variant GetBookmark() = 0;
  virtual void SetBookmark(const Variant& bookmark) = 0;

 private:
  bool IsOnRecord() { return !IsEOF() && !IsBOF(); }
};

}  // namespace qv
