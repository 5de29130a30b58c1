/*
 * Keeps a list's entries as pairs of text and value and moves them to and from an archive. One
 * range check guards access by index, so an index outside the list yields nothing or is ignored.
 * Reading back rebuilds the entries through the same append that callers use.
 */
#include "model/valid_strings.h"

#include "framework/archive/archive.h"

namespace qv {
namespace {

constexpr int kVersion = 0;

}  // namespace

std::optional<std::string> CQVValidStrings::GetValidString(int index) const {
  if (!HasEntry(index)) return std::nullopt;
  return entries_[index].text;
}

std::optional<std::string> CQVValidStrings::GetItemDataString(int index) const {
  if (!HasEntry(index)) return std::nullopt;
  return entries_[index].value;
}

const std::string* CQVValidStrings::GetItemDataPtr(int index) const {
  return HasEntry(index) ? &entries_[index].value : nullptr;
}

int CQVValidStrings::AddValidString(std::string text, std::string value) {
  entries_.push_back({std::move(text), std::move(value)});
  return Count() - 1;
}

void CQVValidStrings::SetItemDataString(std::string value, int index) {
  if (HasEntry(index)) entries_[index].value = std::move(value);
}

void CQVValidStrings::Serialize(ArchiveWriter& archive) const {
  archive.WriteWord(kVersion);
  archive.WriteString(name_);
  // The flag is stored inverted, 0 for a bound list and 1 for an unbound one, and Deserialize
  // undoes this by comparing with 0.
  archive.WriteByte(bound_ ? 0 : 1);
  request_.Serialize(archive);
  // Two counted lists are written, first the texts and then the values: entries A=1 and B=2 become
  // 2, A, B, 2, 1, 2.
  for (const auto field : {&Entry::text, &Entry::value}) {
    archive.WriteCount(entries_.size());
    for (const Entry& entry : entries_) archive.WriteString(entry.*field);
  }
}

void CQVValidStrings::Deserialize(ArchiveReader& archive) {
  if (!archive.ReadVersion(kVersion, kVersion)) return;

  name_ = archive.ReadString();
  bound_ = archive.ReadByte() == 0;
  request_.Deserialize(archive);
  std::vector<std::string> texts = archive.ReadStringList();
  std::vector<std::string> values = archive.ReadStringList();
  // Missing values become empty and surplus ones are dropped, so the loop below can index both
  // lists alike.
  values.resize(texts.size());
  entries_.clear();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    AddValidString(std::move(texts[i]), std::move(values[i]));
  }
}

}  // namespace qv
