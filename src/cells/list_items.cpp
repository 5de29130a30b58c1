#include "cells/list_items.h"

#include <utility>

#include "framework/text.h"

namespace qv {

int ListItems::AddString(std::string text) {
  InsertString(Count(), std::move(text));
  return Count() - 1;
}

void ListItems::InsertString(int index, std::string text) {
  if (index < 0 || index > Count()) return;
  items_.insert(items_.begin() + index, {std::move(text), {}});
  index_.reset();
}

void ListItems::DeleteString(int index) {
  if (!Has(index)) return;
  items_.erase(items_.begin() + index);
  index_.reset();
}

void ListItems::ResetContent() {
  items_.clear();
  index_.reset();
}

std::string_view ListItems::GetString(int index) const {
  return Has(index) ? items_[index].text : std::string_view();
}

std::string_view ListItems::GetItemData(int index) const {
  return Has(index) ? items_[index].value : std::string_view();
}

void ListItems::SetItemData(int index, std::string value) {
  if (!Has(index)) return;
  items_[index].value = std::move(value);
  index_.reset();
}

std::string_view ListItems::ShownText(int index) const {
  const std::string_view text = GetString(index);
  return kind_ == Kind::Table ? text.substr(0, text.find('\t')) : text;
}

std::optional<ListChoice> ListItems::ChoiceAt(int index) const {
  if (!Has(index) || index < HeaderCount()) return std::nullopt;
  return ListChoice{std::string(ShownText(index)), items_[index].value, index};
}

const ListItems::Index& ListItems::Lookup() const {
  if (index_) return *index_;
  Index index;
  for (int item = 0; kind_ == Kind::Table && item < Count(); ++item) {
    if (items_[item].text.starts_with(kHeaderMark)) index.headers = item + 1;
  }
  for (int item = index.headers; item < Count(); ++item) {
    if (!items_[item].value.empty()) index.byValue.try_emplace(items_[item].value, item);
  }
  return index_.emplace(std::move(index));
}

std::optional<int> ListItems::FindValue(const std::string& value) const {
  const auto& byValue = Lookup().byValue;
  const auto found = byValue.find(value);
  return found == byValue.end() ? std::nullopt : std::optional(found->second);
}

template <typename Predicate>
std::optional<int> ListItems::Find(Predicate fits) const {
  for (int item = HeaderCount(); item < Count(); ++item) {
    if (fits(ShownText(item))) return item;
  }
  return std::nullopt;
}

std::optional<int> ListItems::FindText(std::string_view text) const {
  return Find([&](std::string_view shown) { return shown == text; });
}

std::optional<int> ListItems::FindBeginning(std::string_view beginning) const {
  const std::string wanted = ToUpper(beginning);
  return Find(
      [&](std::string_view shown) { return ToUpper(shown.substr(0, wanted.size())) == wanted; });
}

std::optional<int> ListItems::FindClosest(std::string_view text) const {
  if (const auto exact = FindText(text); exact || text.empty()) return exact;
  const std::string wanted = ToUpper(text);
  const auto alike = Find([&](std::string_view shown) {
    return shown.size() == wanted.size() && ToUpper(shown) == wanted;
  });
  return alike ? alike : FindBeginning(text);
}

}  // namespace qv
