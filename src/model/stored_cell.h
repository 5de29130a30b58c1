// What a sheet stores for a cell that has anything: a plain text cell, and three kinds that keep a
// typed value beside the text.
#pragma once

#include <memory>
#include <string>

#include "framework/archive/runtime_class.h"
#include "model/date_time.h"
#include "model/indexes.h"

namespace qv {

class CQVCellSettings;
class Variant;

class CCellDataObject : public ArchiveObject {
 public:
  static const RuntimeClass kClass;

  CCellDataObject();
  ~CCellDataObject() override;
  CCellDataObject(const CCellDataObject&) = delete;
  CCellDataObject& operator=(const CCellDataObject&) = delete;

  virtual const std::string& GetText() const { return text_; }
  virtual void SetText(const std::string& text) { text_ = text; }

  std::shared_ptr<ArchiveObject> GetAttachedObject() const;
  void SetAttachedObject(std::shared_ptr<ArchiveObject> object);
  // The variant value, which is not archived. Both throw when it cannot be copied.
  Variant GetValue() const;
  void SetValue(const Variant& value);
  std::string GetDataString() const;
  void SetDataString(const std::string& text);
  CQVCellSettings* GetSettings() const;
  void SetSettings(std::unique_ptr<CQVCellSettings> settings);

  bool HoldsOnlyText() const;
  // Takes the other's text and, when it has any, a copy of its settings. Detaches the object.
  void CopyFrom(const CCellDataObject& other);
  // Takes over everything but the text and the typed value.
  void TakeExtrasFrom(CCellDataObject& other);

  const RuntimeClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(ArchiveWriter& archive) const override { SerializeAt(archive, RecordedAt()); }
  void Deserialize(ArchiveReader& archive) override;
  // The record names a position, which a cell does not know: only its sheet does.
  void SerializeAt(ArchiveWriter& archive, CellPos position) const;
  // The position in the record that was read. Kept only for a cell with settings, whose merged
  // group is relative to it.
  CellPos RecordedAt() const;

 protected:
  virtual void SerializeValue(ArchiveWriter& /*archive*/) const {}
  virtual void DeserializeValue(ArchiveReader& /*archive*/) {}

  // A typed cell keeps here what it last formatted.
  mutable std::string text_;

 private:
  // What few cells have is kept out of line.
  struct Extras;
  Extras& EnsureExtras();

  std::unique_ptr<Extras> extras_;
};

class CCellInt : public CCellDataObject {
 public:
  static const RuntimeClass kClass;

  explicit CCellInt(int value = 0) : value_(value) {}
  int Number() const { return value_; }

  const std::string& GetText() const override;
  void SetText(const std::string& text) override;
  const RuntimeClass& GetRuntimeClass() const override { return kClass; }

 private:
  void SerializeValue(ArchiveWriter& archive) const override;
  void DeserializeValue(ArchiveReader& archive) override;

  int value_;
};

class CCellFloat : public CCellDataObject {
 public:
  static const RuntimeClass kClass;

  explicit CCellFloat(double value = 0) : value_(value) {}
  double Number() const { return value_; }

  const std::string& GetText() const override;
  void SetText(const std::string& text) override;
  const RuntimeClass& GetRuntimeClass() const override { return kClass; }

 private:
  void SerializeValue(ArchiveWriter& archive) const override;
  void DeserializeValue(ArchiveReader& archive) override;

  double value_;
};

class CCellTime : public CCellDataObject {
 public:
  static const RuntimeClass kClass;

  const CQVDateTime& DateTime() const { return value_; }

  const std::string& GetText() const override;
  void SetText(const std::string& text) override;
  const RuntimeClass& GetRuntimeClass() const override { return kClass; }

 private:
  void SerializeValue(ArchiveWriter& archive) const override;
  void DeserializeValue(ArchiveReader& archive) override;

  CQVDateTime value_;
};

// Lets archives create the typed cells.
void RegisterStoredCellClasses();

// The number with which a cell's text begins; 0 when there is none.
int LeadingInt(const std::string& text);
double LeadingDouble(const std::string& text);

}  // namespace qv
