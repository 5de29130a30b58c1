/*
 * Builds the tables of automation members and searches them by id or by name. Add files each entry
 * either as a link to another table or as a member in two sorted vectors, one ordered by id and
 * one by name without regard to case, so that both lookups are binary searches. The name index
 * holds ids, not pointers, because inserting into the members moves them; a lookup by name
 * therefore ends with a search by id. Both lookups try the table's own members first, then the
 * included tables in the order listed.
 */
#include "framework/com/dispatch_table.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace qv {
namespace {

template <class Char>
int Folded(Char c) {
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// Member names are ASCII, so a caller's wide name is compared as it is.
template <class A, class B>
bool NameLess(std::basic_string_view<A> a, std::basic_string_view<B> b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](auto x, auto y) { return Folded(x) < Folded(y); });
}

template <class Names, class Char>
auto PlaceOfName(const Names& names, std::basic_string_view<Char> name) {
  return std::partition_point(names.begin(), names.end(),
                              [name](const auto& entry) { return NameLess(entry.first, name); });
}

auto PlaceOfId(const std::vector<DispatchMember>& members, DISPID id) {
  return std::partition_point(members.begin(), members.end(),
                              [id](const DispatchMember& member) { return member.id < id; });
}

}  // namespace

DispatchTableBase::DispatchTableBase() = default;

DispatchTableBase::~DispatchTableBase() = default;

void DispatchTableBase::Add(const detail::TableEntry& entry) {
  if (entry.included) {
    included_.push_back({entry.included, entry.toIncluded});
    return;
  }
  DispatchMember member = entry.member;
  if (member.id == DISPID_UNKNOWN) member.id = nextId_;
  // The count goes on from this member even when its id was given explicitly, so a low explicit id
  // can lead later members into a clash, which the check below reports.
  nextId_ = member.id + 1;
  const auto place = PlaceOfId(members_, member.id);
  if (place != members_.end() && place->id == member.id) {
    throw std::logic_error(std::string(member.name) + " has the dispatch id of " + place->name);
  }
  members_.insert(place, member);
  // The index views the characters that the entry points to and copies none, so names must outlive
  // the table, as string literals do.
  const std::string_view name = member.name;
  names_.emplace(PlaceOfName(names_, name), name, member.id);
}

DispatchTableBase::Match DispatchTableBase::Find(DISPID id, void* object) const {
  const auto place = PlaceOfId(members_, id);
  if (place != members_.end() && place->id == id) return {&*place, object};
  for (const auto& [table, convert] : included_) {
    // A base can lie at another address inside the object, so the pointer is converted at every
    // level on the way down.
    if (const Match match = table->Find(id, convert(object)); match.member) return match;
  }
  return {};
}

const DispatchMember* DispatchTableBase::Find(std::wstring_view name) const {
  const auto place = PlaceOfName(names_, name);
  // The place found is the first name not below the wanted one; if the wanted one is not below it
  // either, the two are equal.
  if (place != names_.end() && !NameLess(name, place->first)) {
    return &*PlaceOfId(members_, place->second);
  }
  for (const Included& included : included_) {
    if (const DispatchMember* member = included.table->Find(name)) return member;
  }
  return nullptr;
}

std::vector<const DispatchMember*> DispatchTableBase::AllMembers() const {
  std::vector<const DispatchMember*> all;
  all.reserve(members_.size());
  for (const DispatchMember& member : members_) all.push_back(&member);
  for (const Included& included : included_) {
    for (const DispatchMember* member : included.table->AllMembers()) {
      // Keeps a member only if a lookup by its id would reach it, which leaves out those hidden by
      // this table or by one included earlier. The null object is fine here, since converting a
      // null pointer to a base gives null.
      if (Find(member->id, nullptr).member == member) all.push_back(member);
    }
  }
  return all;
}

}  // namespace qv
