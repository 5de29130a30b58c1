// The entries of a list cell: copies of its valid strings, each with the value that it stands for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "grid/edit_state.h"

namespace qv {

// An index outside the list changes nothing and reads as empty. An empty value is no value.
class ListItems {
 public:
  enum class Kind {
    Lines,
    // Tabs divide an item into columns, of which the cell shows the first. An item that begins with
    // kHeaderMark makes itself and those before it headers, which are never found or chosen.
    Table,
  };
  static constexpr char kHeaderMark = '&';

  explicit ListItems(Kind kind = Kind::Lines) : kind_(kind) {}

  Kind ItemKind() const { return kind_; }
  int Count() const { return static_cast<int>(items_.size()); }
  int HeaderCount() const { return Lookup().headers; }

  int AddString(std::string text);
  void InsertString(int index, std::string text);
  void DeleteString(int index);
  void ResetContent();
  std::string_view GetString(int index) const;
  std::string_view GetItemData(int index) const;
  void SetItemData(int index, std::string value);

  // What the cell shows for the item.
  std::string_view ShownText(int index) const;
  // Nothing for a header.
  std::optional<ListChoice> ChoiceAt(int index) const;

  // Each gives the first item that fits. Only FindText minds the case, and only FindValue is fast
  // enough for painting.
  std::optional<int> FindValue(const std::string& value) const;
  std::optional<int> FindText(std::string_view text) const;
  std::optional<int> FindBeginning(std::string_view beginning) const;
  // The item with this text, or else one that begins with it.
  std::optional<int> FindClosest(std::string_view text) const;

 private:
  struct Item {
    std::string text;
    std::string value;
  };
  struct Index {
    int headers = 0;
    std::unordered_map<std::string, int> byValue;
  };

  bool Has(int index) const { return index >= 0 && index < Count(); }
  const Index& Lookup() const;
  template <typename Predicate>
  std::optional<int> Find(Predicate fits) const;

  Kind kind_;
  std::vector<Item> items_;
  mutable std::optional<Index> index_;  // Built when first needed after a change.
};

}  // namespace qv
