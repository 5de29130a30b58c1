// How far a grid has come with appending a record through its add row. The grid drives the state;
// a bound data source follows it to create, fill and store the record.
#pragma once

namespace qv {

// The last three steps reach the data source as a store into kCommitColumn.
enum class AddRowPhase { Start, Pending, CreateRecord, FillRecord, StoreRecord };

inline constexpr int kCommitColumn = -1;

struct AddRowState {
  bool active = false;
  AddRowPhase phase = AddRowPhase::Start;
  int row = 0;  // The displayed row of the new record.
  int sheet = 0;

  // The user is filling in a record that the data source has not stored yet.
  bool IsPending() const { return active && phase == AddRowPhase::Pending; }
};

}  // namespace qv
