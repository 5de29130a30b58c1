// Values kept under row or column numbers, in order. They lie in short sorted chunks, which take
// little memory, are quick to fill in any order, and are renumbered without touching their entries.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "model/line_map.h"

namespace qv {

// Any change may move the values: do not keep pointers to them, or make one during ForEach.
template <typename T>
class SparseLine {
 public:
  bool IsEmpty() const { return chunks_.empty(); }
  std::size_t Size() const {
    std::size_t size = 0;
    for (const Chunk& chunk : chunks_) size += chunk.entries.size();
    return size;
  }
  void Clear() { chunks_.clear(); }

  const T* Find(int line) const {
    const auto chunk = ChunkFrom(chunks_, line);
    if (chunk == chunks_.end()) return nullptr;
    const auto entry = EntryFrom(*chunk, line);
    return chunk->LineOf(*entry) == line ? &entry->value : nullptr;
  }
  T* Find(int line) { return const_cast<T*>(std::as_const(*this).Find(line)); }

  // Adds a default value when the line has none. A line that falls between two chunks goes at the
  // end of the first or into a chunk of its own, so that a run of new lines among old ones is
  // filled in as cheaply as at the end.
  T& operator[](int line) {
    auto chunk = ChunkFrom(chunks_, line);
    if (chunk == chunks_.end() || line < chunk->First()) {
      if (chunk != chunks_.begin() && !std::prev(chunk)->IsFull()) {
        Chunk& before = *std::prev(chunk);
        before.last = line;
        return before.entries.emplace_back(Entry{line - before.shift, T{}}).value;
      }
      if (chunk == chunks_.end() || chunk->IsFull()) {
        chunk = chunks_.insert(chunk, Chunk{});
        chunk->last = line;
        return chunk->entries.emplace_back(Entry{line, T{}}).value;
      }
    }
    const auto entry = EntryFrom(*chunk, line);
    if (chunk->LineOf(*entry) == line) return entry->value;
    if (chunk->IsFull()) {
      Split(chunk);
      return (*this)[line];
    }
    return chunk->entries.insert(entry, Entry{line - chunk->shift, T{}})->value;
  }

  void Erase(int line) {
    const auto chunk = ChunkFrom(chunks_, line);
    if (chunk == chunks_.end()) return;
    const auto entry = EntryFrom(*chunk, line);
    if (chunk->LineOf(*entry) != line) return;
    chunk->entries.erase(entry);
    if (chunk->entries.empty()) {
      chunks_.erase(chunk);
    } else {
      chunk->last = chunk->LineOf(chunk->entries.back());
    }
  }

  // The nearest line that has a value: `line` itself or a higher one, or a lower one.
  std::optional<int> AtOrAfter(int line) const {
    const auto chunk = ChunkFrom(chunks_, line);
    if (chunk == chunks_.end()) return std::nullopt;
    return chunk->LineOf(*EntryFrom(*chunk, line));
  }
  std::optional<int> AtOrBefore(int line) const {
    const auto chunk = ChunkFrom(chunks_, line);
    if (chunk != chunks_.end() && chunk->First() <= line) {
      const auto entry = EntryFrom(*chunk, line);
      return chunk->LineOf(*entry) == line ? line : chunk->LineOf(*std::prev(entry));
    }
    if (chunk == chunks_.begin()) return std::nullopt;
    return std::prev(chunk)->last;
  }

  // Calls visit(line, value) in rising order.
  template <typename Visit>
  void ForEach(int first, int last, Visit&& visit) const {
    Walk(chunks_, first, last, visit);
  }
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    Walk(chunks_, INT_MIN, INT_MAX, visit);
  }
  template <typename Visit>
  void ForEach(Visit&& visit) {
    Walk(chunks_, INT_MIN, INT_MAX, visit);
  }

  // Moves every value to its line's new number, and destroys those whose lines are dropped.
  void Renumber(const LineMap& map) {
    std::vector<Chunk> moved;
    moved.reserve(chunks_.size() + 1);
    for (Chunk& chunk : chunks_) MoveChunk(chunk, map, moved);
    const auto byLine = [](const Chunk& a, const Chunk& b) { return a.last < b.last; };
    if (!std::is_sorted(moved.begin(), moved.end(), byLine)) {
      std::sort(moved.begin(), moved.end(), byLine);
    }
    chunks_.clear();
    for (Chunk& chunk : moved) Append(std::move(chunk));
  }

 private:
  static constexpr std::size_t kChunkSize = 256;

  struct Entry {
    std::int64_t key;
    T value;
  };
  // Never empty. An entry's line is its key plus the chunk's shift.
  struct Chunk {
    std::vector<Entry> entries;
    std::int64_t shift = 0;
    int last = 0;

    int LineOf(const Entry& entry) const { return static_cast<int>(entry.key + shift); }
    int First() const { return LineOf(entries.front()); }
    bool IsFull() const { return entries.size() >= kChunkSize; }
  };

  template <typename Chunks>
  static auto ChunkFrom(Chunks& chunks, int line) {
    return std::partition_point(chunks.begin(), chunks.end(),
                                [line](const Chunk& chunk) { return chunk.last < line; });
  }
  template <typename SomeChunk>
  static auto EntryFrom(SomeChunk& chunk, std::int64_t line) {
    const std::int64_t key = line - chunk.shift;
    return std::partition_point(chunk.entries.begin(), chunk.entries.end(),
                                [key](const Entry& entry) { return entry.key < key; });
  }

  template <typename Chunks, typename Visit>
  static void Walk(Chunks& chunks, int first, int last, Visit& visit) {
    for (auto chunk = ChunkFrom(chunks, first); chunk != chunks.end(); ++chunk) {
      for (auto entry = EntryFrom(*chunk, first); entry != chunk->entries.end(); ++entry) {
        const int line = chunk->LineOf(*entry);
        if (line > last) return;
        visit(line, entry->value);
      }
    }
  }

  template <typename Iterator>
  static Chunk MakeChunk(Iterator begin, Iterator end, std::int64_t shift) {
    Chunk chunk{{std::make_move_iterator(begin), std::make_move_iterator(end)}, shift};
    chunk.last = chunk.LineOf(chunk.entries.back());
    return chunk;
  }

  void Split(typename std::vector<Chunk>::iterator chunk) {
    const auto middle = chunk->entries.begin() + kChunkSize / 2;
    Chunk upper = MakeChunk(middle, chunk->entries.end(), chunk->shift);
    *chunk = MakeChunk(chunk->entries.begin(), middle, chunk->shift);
    chunks_.insert(std::next(chunk), std::move(upper));
  }

  static void MoveChunk(Chunk& chunk, const LineMap& map, std::vector<Chunk>& moved) {
    const int first = chunk.First();
    for (const LineMap::Run& run : map.RunsIn(first, chunk.last)) {
      const std::int64_t shift = chunk.shift + run.Delta();
      if (run.first <= first && chunk.last <= run.last) {
        moved.push_back({std::move(chunk.entries), shift, run.Map(chunk.last)});
        return;
      }
      const auto begin = EntryFrom(chunk, run.first);
      const auto end = EntryFrom(chunk, std::int64_t{run.last} + 1);
      if (begin != end) moved.push_back(MakeChunk(begin, end, shift));
    }
  }

  // Joins small neighbours, so that repeated renumbering does not grind the chunks down.
  void Append(Chunk chunk) {
    if (chunks_.empty() || chunks_.back().entries.size() + chunk.entries.size() > kChunkSize) {
      chunks_.push_back(std::move(chunk));
      return;
    }
    Chunk& back = chunks_.back();
    for (Entry& entry : chunk.entries) {
      back.entries.push_back({chunk.LineOf(entry) - back.shift, std::move(entry.value)});
    }
    back.last = chunk.last;
  }

  std::vector<Chunk> chunks_;
};

}  // namespace qv
