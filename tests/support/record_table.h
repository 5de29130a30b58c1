// The in-memory table behind the stand-ins for a host's record sources (record_stand_ins.h). It
// also decides which of their calls fails, and counts the objects that are still alive.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/com/variant.h"

namespace qv {

struct RecordTable {
  // A record with this text in any field is refused when it is stored.
  static constexpr const char* kRefused = "refused";

  struct Field {
    std::string name;
    int size = 0;
    bool isLong = false;
    bool isReadOnly = false;
  };
  struct Record {
    int id = 0;  // Its bookmark; 0 while it is new.
    std::vector<std::string> values;
  };

  // Record n, counted from 1, holds n, "name<n>" and "note<n>" in Id, Name and Note.
  static std::shared_ptr<RecordTable> Of(int count, bool bookmarks = true);

  int Count() const { return static_cast<int>(records.size()); }
  bool HasField(long long field) const { return field >= 0 && field < std::ssize(fields); }
  // -1 when there is no such record.
  int PositionOf(int id) const;
  Record NewRecord() const { return {0, std::vector<std::string>(fields.size())}; }
  int Append(std::vector<std::string> values);
  // Replaces the record of that id, or appends. Returns its id, or 0 when it is refused.
  int Store(const Record& record);
  void Erase(int id);
  // The values of one field joined by blanks, and of all joined by commas first.
  std::string Column(int field) const;
  std::string Dump() const;
  Variant ValueOf(const std::string& text) const;

  // Makes one call fail: the one that follows `skipped` calls of that name, or of any if empty.
  void FailCall(std::string name, int skipped = 0) { fault_ = Fault{std::move(name), skipped}; }
  // Returns whether the failure was still to come.
  bool Disarm() { return std::exchange(fault_, std::nullopt).has_value(); }
  // Every call of a stand-in starts with this.
  bool Fails(std::string_view call);

  std::vector<Field> fields;
  std::vector<Record> records;
  bool bookmarks = true;
  std::map<std::string, Variant> typedValues;  // Delivered in place of these texts.

  std::string errorText;                  // What a failure adds to `errors`, unless it is empty.
  std::string ownErrorText;               // What a failure sets as the thread's error object.
  std::optional<int> shownFieldCount;     // What a record set says in place of the true count.
  std::vector<std::string> errors;        // The provider's error list.
  std::string lastFailure;                // The name of the call.
  std::function<void()> onCall;           // The host's own code, which a source may run.
  std::function<void()> onRecordCreated;  // During AddNew.
  int liveObjects = 0;

 private:
  struct Fault {
    std::string name;
    int skipped;
  };

  std::optional<Fault> fault_;
  int lastId_ = 100;
};

using SharedTable = std::shared_ptr<RecordTable>;

}  // namespace qv
