#include "support/record_table.h"

#include <algorithm>
#include <utility>

#include "framework/com/com_ptr.h"
#include "framework/text.h"

namespace qv {

SharedTable RecordTable::Of(int count, bool bookmarks) {
  auto table = std::make_shared<RecordTable>();
  table->bookmarks = bookmarks;
  table->fields = {{"Id", 3}, {"Name", 12}, {"Note", 200}};
  for (int number = 1; number <= count; ++number) {
    const std::string id = std::to_string(number);
    table->Append({id, "name" + id, "note" + id});
  }
  return table;
}

int RecordTable::PositionOf(int id) const {
  const auto found = std::ranges::find(records, id, &Record::id);
  return found == records.end() ? -1 : static_cast<int>(found - records.begin());
}

int RecordTable::Append(std::vector<std::string> values) {
  records.push_back({++lastId_, std::move(values)});
  return lastId_;
}

int RecordTable::Store(const Record& record) {
  if (std::ranges::count(record.values, kRefused) > 0) {
    if (!errorText.empty()) errors.push_back(errorText);
    return 0;
  }
  if (record.id == 0) return Append(record.values);
  // For an id that was erased PositionOf gives -1, which at() sees as a huge index and answers
  // with an exception.
  records.at(PositionOf(record.id)) = record;
  return record.id;
}

void RecordTable::Erase(int id) {
  std::erase_if(records, [&](const Record& record) { return record.id == id; });
}

std::string RecordTable::Column(int field) const {
  std::string text;
  for (const Record& record : records) text += (text.empty() ? "" : " ") + record.values[field];
  return text;
}

std::string RecordTable::Dump() const {
  std::string text;
  for (const Record& record : records) {
    for (const std::string& value : record.values) text += value + ',';
    // The comma after the last value becomes the blank between records: "1,a," and "2,b," end up
    // as "1,a 2,b".
    text.back() = ' ';
  }
  if (!text.empty()) text.pop_back();
  return text;
}

Variant RecordTable::ValueOf(const std::string& text) const {
  const auto typed = typedValues.find(text);
  return typed == typedValues.end() ? Variant(text) : typed->second;
}

// The callback is cleared before it runs, so a call it makes does not start it again, and a fault
// it arms can hit this very call. After FailCall("SetData", 1) the first SetData passes and takes
// `skipped` from 1 to 0, the second fails, and the third passes because the fault is used up.
bool RecordTable::Fails(std::string_view call) {
  if (const auto action = std::exchange(onCall, nullptr)) action();
  if (!fault_ || (!fault_->name.empty() && fault_->name != call)) return false;
  if (fault_->skipped-- > 0) return false;
  fault_.reset();
  lastFailure = call;
  if (!errorText.empty()) errors.push_back(errorText);
  if (!ownErrorText.empty()) {
    ComPtr<ICreateErrorInfo> created;
    if (SUCCEEDED(CreateErrorInfo(created.Put()))) {
      created->SetDescription(Widen(ownErrorText).data());
      SetErrorInfo(0, Query<IErrorInfo>(created.Get()).Get());
    }
  }
  return true;
}

}  // namespace qv
