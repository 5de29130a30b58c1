// The records of a table or query that a data source has opened itself, whatever engine is behind
// them. Records and fields are counted from 0, and every failure is thrown as DatabaseError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/record_binding.h"

namespace qv {

struct CQVDatabaseRequest;

class DatabaseError : public std::runtime_error {
 public:
  static constexpr int kGeneralCode = -1;

  explicit DatabaseError(const std::string& text, int code = kGeneralCode)
      : std::runtime_error(text), code_(code) {}

  int Code() const { return code_; }

 private:
  int code_;
};

// A text that is no value of its field's type. It has not been offered to the database.
class ConversionError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

struct FieldInfo {
  std::string name;
  std::int64_t size = 0;
};

class DatabaseRecordset : public SheetRecordset {
 public:
  // Stays closed when it fails. Opening again starts afresh.
  virtual void Open(const CQVDatabaseRequest& request) = 0;
  virtual bool IsOpen() const = 0;
  virtual bool CanUpdate() const = 0;
  // Brings the positions up to date once records have been added or deleted.
  virtual void Requery() = 0;

  const std::vector<FieldInfo>& Fields() const { return fields_; }
  bool HasField(int field) const { return field >= 0 && field < std::ssize(fields_); }

  // False when there is no such record. The cost follows the distance moved.
  virtual bool PositionRecordset(int record) = 0;
  // These work on the current record. A null field is an empty text.
  virtual std::string FieldToText(int field) = 0;
  virtual void UpdateField(int field, const std::string& text) = 0;
  // Deletes the current record and the next ones. `deleted` counts them, also when one fails.
  virtual void Delete(int count, int& deleted) = 0;

  virtual void AddNew() = 0;
  virtual void SetNewField(int field, const std::string& text) = 0;
  virtual void StoreNew() = 0;
  virtual void CancelNew() noexcept = 0;

  // Painting reads cell after cell, so only the first failure after an open is shown.
  bool readFailureShown = false;

 protected:
  std::vector<FieldInfo> fields_;
};

}  // namespace qv
