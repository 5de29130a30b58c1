// A merged group is a rectangle of displayed cells, held in the settings of each member.
#include <climits>
#include <map>
#include <set>
#include <utility>

#include "model/sheet.h"

namespace qv {
namespace {

using GroupKey = std::pair<CellPos, CellPos>;

GroupKey KeyOf(const CellRange& group) { return {group.first, group.last}; }

// Points into the sheet's own settings, so it must not outlive a replacement of them.
struct Member {
  CellPos cell;
  CQVCellSettings* settings = nullptr;
};

// The grouped cells, by the group that they claim.
std::map<GroupKey, std::vector<Member>> CollectGroups(const CSheet& sheet) {
  // Keyed by the rectangle that a cell claims, even when the cell itself lies outside it.
  std::map<GroupKey, std::vector<Member>> groups;
  sheet.ForEachCellSettings(kEveryCell, [&](CellPos cell, CQVCellSettings& settings) {
    if (settings.IsGrouped()) groups[KeyOf(settings.Group())].push_back({cell, &settings});
  });
  return groups;
}

// From the first to the last member inside the group, in reading order.
CellRange Remainder(const CellRange& group, const std::vector<Member>& members) {
  // Starts inverted, so the first member sets both corners, and with no member inside the result
  // contains no cell.
  CellRange remainder{{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
  for (const Member& member : members) {
    if (!group.Contains(member.cell)) continue;
    remainder = {std::min(remainder.first, member.cell), std::max(remainder.last, member.cell)};
  }
  return remainder;
}

}  // namespace

// Shifts the whole rectangle and leaves its size alone: for a group in rows 4 to 6, a cell going
// from 5 to 8 gives rows 7 to 9. Each member holds its own copy, so callers do this for every one.
// A cell outside its group changes nothing.
void FollowCell(CQVCellSettings& settings, Axis axis, int from, int to) {
  CellRange group = settings.Group();
  if (from == to || !settings.IsGrouped() || !group.Contains(axis, from)) return;
  const std::int64_t delta = std::int64_t{to} - from;
  group.first[axis] = SaturateToInt(group.first[axis] + delta);
  group.last[axis] = SaturateToInt(group.last[axis] + delta);
  settings.SetGroup(group);
}

std::vector<CellRange> CSheet::GetGroups(const CellRange& range) const {
  std::set<GroupKey> seen;
  std::vector<CellRange> groups;
  ForEachCellSettings(range, [&](CellPos, const CQVCellSettings& settings) {
    // Members repeat the same rectangle, so it is reported once, and in full even when the range
    // covers only part of it.
    if (settings.IsGrouped() && seen.insert(KeyOf(settings.Group())).second) {
      groups.push_back(settings.Group());
    }
  });
  return groups;
}

void CSheet::FixCellGroups() {
  for (const auto& [key, members] : CollectGroups(*this)) {
    const CellRange remainder = Remainder({key.first, key.second}, members);
    for (const Member& member : members) {
      // A group in rows 2 to 4 that has lost row 4 shrinks to rows 2 to 3 in each remaining
      // member. Members outside the remainder leave the group.
      member.settings->SetGroup(remainder.Contains(member.cell) ? remainder : kNoGroup);
    }
  }
}

void CSheet::MoveGroups(Axis axis, const LineMap& displayed) {
  ForEachCellSettings(kEveryCell, [&](CellPos cell, CQVCellSettings& settings) {
    if (!settings.IsGrouped()) return;
    // Positions are read as the lines before the move, so the cells must still stand there. A line
    // that the map does not hold counts as unmoved.
    FollowCell(settings, axis, cell[axis], displayed.Map(cell[axis]).value_or(cell[axis]));
  });
}

// A group that the other order tears apart is left alone, and is whole again when its rows return.
CSheet::GroupMoves CSheet::GroupsMovingWhole(const RowOrder& other) const {
  GroupMoves moves;
  for (const auto& [key, members] : CollectGroups(*this)) {
    const CellRange group{key.first, key.second};
    const auto rowIn = [&](const Member& m) { return other.Displayed(order_.Stored(m.cell.row)); };
    // The first member sets the distance that all must share. Rows 4 and 5 going to 7 and 8 both
    // move by 3 and count as whole; going to 7 and 9 they move by 3 and 4, and the group is left
    // out.
    const int delta = rowIn(members.front()) - members.front().cell.row;
    const bool whole = std::all_of(members.begin(), members.end(), [&](const Member& member) {
      return group.Contains(member.cell) && rowIn(member) - member.cell.row == delta;
    });
    if (!whole || delta == 0) continue;
    for (const Member& member : members) {
      moves[member.settings] = {member.cell.row, member.cell.row + delta};
    }
  }
  return moves;
}

void CSheet::ChangeOrder(RowOrder order) {
  // Has to run before the order is replaced, since the moves are worked out from the old order to
  // the new one.
  for (const auto& [settings, move] : GroupsMovingWhole(order)) {
    FollowCell(*settings, Axis::Row, move.from, move.to);
  }
  order_ = std::move(order);
}

}  // namespace qv
