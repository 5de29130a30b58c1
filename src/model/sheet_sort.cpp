#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <utility>

#include "model/sheet.h"
#include "model/text_folding.h"

namespace qv {
namespace {

// The texts of one key, read once for all the rows being sorted.
class KeyTexts {
 public:
  KeyTexts(const SortKey& key, bool emptyLast, std::vector<std::string> texts)
      : key_(key), emptyLast_(emptyLast), texts_(std::move(texts)) {
    if (!IsNumeric()) {
      for (std::string& text : texts_) FoldForComparing(text);
    }
    const std::size_t skipped = IsNumeric() ? 0 : CommonPrefixLength();
    ranks_.reserve(texts_.size());
    for (const std::string& text : texts_) {
      const std::uint64_t rank = IsNumeric() ? RankOfNumber(text) : RankOfText(text, skipped);
      ranks_.push_back(emptyLast_ && text.empty() ? UINT64_MAX : key_.ascending ? rank : ~rank);
    }
  }

  // A lower rank comes first. It settles most comparisons without a look at the texts.
  std::uint64_t Rank(std::size_t item) const { return ranks_[item]; }

  // Negative when `a` comes first, 0 when the key cannot tell.
  int Compare(std::size_t a, std::size_t b) const {
    if (ranks_[a] != ranks_[b]) return ranks_[a] < ranks_[b] ? -1 : 1;
    return CompareEqualRanks(a, b);
  }

  int CompareEqualRanks(std::size_t a, std::size_t b) const {
    if (emptyLast_ && texts_[a].empty() != texts_[b].empty()) return texts_[a].empty() ? 1 : -1;
    if (IsNumeric()) return 0;
    return key_.ascending ? texts_[a].compare(texts_[b]) : texts_[b].compare(texts_[a]);
  }

 private:
  bool IsNumeric() const { return key_.type != CompareType::Text; }

  std::size_t CommonPrefixLength() const {
    std::optional<std::string_view> common;
    for (const std::string& text : texts_) {
      if (text.empty()) continue;
      if (!common) common = text;
      common = {common->begin(), std::ranges::mismatch(*common, text).in1};
    }
    return common ? common->size() : 0;
  }

  // The first eight bytes in which texts can differ.
  static std::uint64_t RankOfText(const std::string& text, std::size_t skipped) {
    std::uint64_t rank = 0;
    for (std::size_t i = skipped; i < skipped + sizeof rank; ++i) {
      rank = rank << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0U);
    }
    return rank;
  }

  // The bits of a double, rearranged so that they order as the number does.
  static std::uint64_t RankOfNumber(const std::string& text) {
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    const double number = LeadingDouble(text);
    const auto bits = std::bit_cast<std::uint64_t>(number);
    return number < 0 ? ~bits : bits | kSign;
  }

  SortKey key_;
  bool emptyLast_;
  std::vector<std::string> texts_;
  std::vector<std::uint64_t> ranks_;
};

std::vector<SortKey> KeysInUse(const SortOptions& options) {
  std::vector<SortKey> keys{options.keys.front()};
  std::copy_if(options.keys.begin() + 1, options.keys.end(), std::back_inserter(keys),
               [](const SortKey& key) { return key.column > 0; });
  return keys;
}

// What is sorted are items: single rows, and runs of rows that have no cell in any key column and
// therefore stay together. The result holds the first row of each.
std::vector<int> SparseItems(const CellStore& cells, const std::vector<SortKey>& keys, int first,
                             int last) {
  std::vector<int> starts{first};
  for (const SortKey& key : keys) {
    const CellStore::Column* column = cells.Columns().Find(key.column);
    if (!column) continue;
    const auto known = std::ssize(starts);
    column->cells.ForEach(first, last, [&](int row, const auto&) {
      if (std::ssize(starts) == known || starts.back() != row) starts.push_back(row);
      if (row < last) starts.push_back(row + 1);
    });
    std::inplace_merge(starts.begin(), starts.begin() + known, starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  }
  return starts;
}

std::vector<int> EveryRow(int first, int last) {
  std::vector<int> rows;
  for (int row = first; row <= last; ++row) rows.push_back(row);
  return rows;
}

struct RankedItem {
  std::uint64_t rank;
  std::size_t item;
};

std::vector<RankedItem> SortItems(const std::vector<KeyTexts>& keys, std::size_t count) {
  std::vector<RankedItem> items(count);
  for (std::size_t item = 0; item < count; ++item) items[item] = {keys.front().Rank(item), item};
  std::stable_sort(items.begin(), items.end(), [&](const RankedItem& a, const RankedItem& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    int order = keys.front().CompareEqualRanks(a.item, b.item);
    for (std::size_t key = 1; order == 0 && key < keys.size(); ++key) {
      order = keys[key].Compare(a.item, b.item);
    }
    return order < 0;
  });
  return items;
}

// `starts` holds the first stored row of each item, and `end` lies after the last one.
RowOrder MakeOrder(const std::vector<RankedItem>& sorted, const std::vector<int>& starts, int end) {
  std::vector<LineMap::Run> runs;
  runs.reserve(sorted.size() + 3);
  int row = starts.front();
  runs.push_back({0, row - 1, 0});
  for (const auto& [rank, item] : sorted) {
    const int length = (item + 1 < starts.size() ? starts[item + 1] : end) - starts[item];
    runs.push_back({row, row + length - 1, starts[item]});
    row += length;
  }
  return {std::move(runs), end};
}

}  // namespace

int CSheet::GetPhysicalRow(int row) const {
  return 0 <= row && row < order_.Size() ? order_.Stored(row) : kNoIndex;
}

void CSheet::Sort(const SortOptions& options, SheetView* view) {
  ChangeOrder({});
  if (options.keys.front().column < 0) return;

  const int first = std::max(0, FixedCount(Axis::Row));
  // Records that are found by position leave nothing in the sheet.
  int last = std::max(LastUsed(Axis::Row), Binding() ? LoadedRowsEnd() - 1 : kNoIndex);
  if (settings_) {
    last = std::min(last, std::max(settings_->count.rows, 0) - (settings_->showAddRow ? 2 : 1));
  }
  if (last < first) return;
  while (!Binding() && FillOnDemand(last)) {
  }

  const bool callBack = options.callBack && view;
  const bool fromStore = !callBack && !Binding();
  const std::vector<SortKey> keys = KeysInUse(options);
  const std::vector<int> starts =
      fromStore ? SparseItems(cells_, keys, first, last) : EveryRow(first, last);

  // Row by row, which is the order in which a host or a record source expects to be asked.
  std::vector<std::vector<std::string>> texts(keys.size());
  for (std::vector<std::string>& column : texts) column.reserve(starts.size());
  for (const int row : starts) {
    for (std::size_t key = 0; key < keys.size(); ++key) {
      const int column = keys[key].column;
      texts[key].push_back(fromStore  ? GetStoredText(row, column)
                           : callBack ? view->FetchText({row, column})
                                      : GetCellText(row, column));
    }
  }
  std::vector<KeyTexts> keyTexts;
  for (std::size_t key = 0; key < keys.size(); ++key) {
    keyTexts.emplace_back(keys[key], !options.compareEmptyText, std::move(texts[key]));
  }
  ChangeOrder(MakeOrder(SortItems(keyTexts, starts.size()), starts, last + 1));
}

}  // namespace qv
