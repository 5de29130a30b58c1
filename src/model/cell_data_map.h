// The data source that keeps everything in memory. It is the base of the database sources and the
// root of the archive.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "model/data_source.h"

namespace qv {

class CCellDataMap : public CQVDataSource {
 public:
  static const RuntimeClass kClass;

  // Starts with one empty sheet, "Sheet1".
  CCellDataMap();
  ~CCellDataMap() override;

  std::shared_ptr<CSheet> GetSheet(int sheet) const override;
  int GetSheetCount() const override { return static_cast<int>(sheets_.size()); }
  int IndexOf(const CSheet& sheet) const override;
  std::string GetSheetName(int sheet) const override;
  void SetSheetName(int sheet, const std::string& name) override;
  void InsertSheet(int index, const std::string& name) override;
  void RemoveSheet(int index) override;
  void MoveSheet(int index, int offset) override;
  void ResetSheets() override;
  void ClearAll() override;

  bool AddValidStrings(std::shared_ptr<CQVValidStrings> list) override;
  void AddListOfCells(std::shared_ptr<CQVValidStrings> list) override;
  std::shared_ptr<CQVValidStrings> LookupValidStrings(std::string_view name) const override;
  std::vector<std::shared_ptr<CQVValidStrings>> GetAllValidStrings() const override;
  void RemoveValidStrings(const CQVValidStrings& list) override;
  bool AddContextMenu(std::shared_ptr<CQVContextMenu> menu) override;
  std::shared_ptr<CQVContextMenu> LookupContextMenu(std::string_view name) const override;
  std::vector<std::shared_ptr<CQVContextMenu>> GetAllContextMenus() const override;
  void RemoveContextMenu(const CQVContextMenu& menu) override;

  void LoadGridSettings(const std::string& name) override;
  // Replaces everything that is archived by the other's, which is left empty.
  void TakeContentsOf(CCellDataMap& other);

  const RuntimeClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(ArchiveWriter& archive) const override;
  // Throws ArchiveException, also for a record of an unknown version, and has then changed nothing.
  void Deserialize(ArchiveReader& archive) override;

 private:
  template <typename T>
  using Registry = std::map<std::string, std::shared_ptr<T>, std::less<>>;

  struct ListedSheet {
    std::string name;  // The sheet's own name differs once another sheet was copied over it.
    std::shared_ptr<CSheet> sheet;
  };

  bool HasSheet(int sheet) const { return sheet >= 0 && sheet < GetSheetCount(); }
  void RemoveAllSheets();
  void RegisterList(std::string name, std::shared_ptr<CQVValidStrings> list);
  void Disown(CQVValidStrings& list) const;
  void ReadContents(ArchiveReader& archive, int version);
  // The lists that are archived: those that the host registered, and those that cells use.
  Registry<CQVValidStrings> KeptLists() const;

  std::vector<ListedSheet> sheets_;
  Registry<CQVValidStrings> lists_;
  std::set<const CQVValidStrings*> listsOfCells_;  // Those of lists_ that cells alone keep.
  Registry<CQVContextMenu> menus_;
};

// A whole archive: the source with its class. Reading creates the stored class, which must be
// CCellDataMap or a registered one derived from it, and throws ArchiveException.
std::vector<std::uint8_t> WriteDataModel(const CQVDataSource& source);
// The same bytes, handed to `sink` in pieces as they are written.
void WriteDataModel(const CQVDataSource& source,
                    const std::function<void(std::span<const std::uint8_t>)>& sink);
std::unique_ptr<CCellDataMap> ReadDataModel(std::span<const std::uint8_t> bytes);
// The same from a file, read in pieces as the model is built, so that the file is never held whole
// beside it. Throws FileException too.
std::unique_ptr<CCellDataMap> ReadDataModelFromFile(const std::string& path);

}  // namespace qv
