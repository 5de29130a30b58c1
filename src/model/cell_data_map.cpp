/*
 * Holds the sheets, value lists and context menus of a data source in memory, and reads and writes
 * them as one archive. Sheets stand in a vector by index; lists and menus stand in registries by
 * name. Sheets and lists are shared but point back to their owner, so whatever takes one in or
 * lets it go has to set or clear that pointer. Loading builds a separate map first and then moves
 * its contents over through TakeContentsOf. Serialize and ReadContents have to agree on the order
 * of the sections.
 */
#include "model/cell_data_map.h"

#include <algorithm>
#include <utility>

#include "framework/archive/archive.h"
#include "framework/archive/file.h"
#include "model/cell_settings.h"
#include "model/context_menu.h"
#include "model/sheet.h"
#include "model/valid_strings.h"

namespace qv {
namespace {

// Version 0 has neither grid settings nor menus, version 1 adds the settings and version 2 the
// menus. Serialize writes `kVersion`; ReadContents skips what an older archive lacks.
constexpr int kOldestVersion = 0;
constexpr int kVersionWithSettings = 1;
constexpr int kVersionWithMenus = 2;
constexpr int kVersion = 2;

constexpr const char* kFirstSheetName = "Sheet1";

template <typename Registry>
std::string UnusedName(const Registry& registry, const std::string& prefix) {
  // Counting starts at the size, which is free unless names were chosen by hand or entries
  // removed: beside "VSO0" and "VSO1" the next is "VSO2". If that is taken, the number goes up
  // until one is free.
  for (std::size_t number = registry.size();; ++number) {
    std::string name = prefix + std::to_string(number);
    // A list that another source shares may go by a name that is not its key here.
    const auto goesBy = [&](const auto& entry) { return entry.second->Name() == name; };
    if (!registry.contains(name) && std::ranges::none_of(registry, goesBy)) return name;
  }
}

template <typename Registry>
typename Registry::mapped_type Lookup(const Registry& registry, std::string_view name) {
  const auto entry = registry.find(name);
  return entry == registry.end() ? nullptr : entry->second;
}

template <typename Registry>
auto AllOf(const Registry& registry) {
  std::vector<typename Registry::mapped_type> all;
  all.reserve(registry.size());
  for (const auto& [name, object] : registry) all.push_back(object);
  return all;
}

template <typename Registry>
auto EntryOf(Registry& registry, const void* object) {
  // Compares addresses, since the name of an object may differ from the key that it is registered
  // under.
  return std::ranges::find_if(registry,
                              [&](const auto& entry) { return entry.second.get() == object; });
}

template <typename Registry>
void WriteRegistry(ArchiveWriter& archive, const Registry& registry) {
  archive.WriteCount32(registry.size());
  for (const auto& [name, object] : registry) {
    archive.WriteString(name);
    object->Serialize(archive);
  }
}

// The host program's resource, not this library's.
std::optional<ByteView> FindSettingsResource(const std::string& name) {
  HRSRC resource = FindResource(nullptr, name.c_str(), "QVS");
  HGLOBAL data = resource ? LoadResource(nullptr, resource) : nullptr;
  if (!data) return std::nullopt;
  return ByteView(static_cast<const std::uint8_t*>(LockResource(data)),
                  SizeofResource(nullptr, resource));
}

}  // namespace

constinit const RuntimeClass CCellDataMap::kClass =
    RuntimeClass::Of<CCellDataMap>("CCellDataMap", 1);

CCellDataMap::CCellDataMap() { CCellDataMap::InsertSheet(0, kFirstSheetName); }

// Shared pointers can keep sheets and lists alive after this map, so they have to lose their
// pointer to it here.
CCellDataMap::~CCellDataMap() { CCellDataMap::ClearAll(); }

std::shared_ptr<CSheet> CCellDataMap::GetSheet(int sheet) const {
  return HasSheet(sheet) ? sheets_[sheet].sheet : nullptr;
}

int CCellDataMap::IndexOf(const CSheet& sheet) const {
  const auto found = std::ranges::find_if(
      sheets_, [&](const ListedSheet& listed) { return listed.sheet.get() == &sheet; });
  return found == sheets_.end() ? kNoIndex : static_cast<int>(found - sheets_.begin());
}

std::string CCellDataMap::GetSheetName(int sheet) const {
  return HasSheet(sheet) ? sheets_[sheet].name : std::string();
}

// The name is kept in the list of sheets, from which GetSheetName answers, and in the sheet
// itself, so both change together.
void CCellDataMap::SetSheetName(int sheet, const std::string& name) {
  if (!HasSheet(sheet)) return;
  sheets_[sheet].name = name;
  sheets_[sheet].sheet->SetName(name);
}

void CCellDataMap::InsertSheet(int index, const std::string& name) {
  auto sheet = std::make_shared<CSheet>();
  sheet->SetName(name);
  sheet->SetOwner(this);
  // An index out of range is no error: with three sheets, 99 appends and -1 inserts at the front.
  const auto position = std::clamp<std::ptrdiff_t>(index, 0, std::ssize(sheets_));
  sheets_.insert(sheets_.begin() + position, {name, std::move(sheet)});
}

void CCellDataMap::RemoveSheet(int index) {
  if (!HasSheet(index)) return;
  // What the sheet releases as it goes must find the list in order.
  const std::shared_ptr<CSheet> removed = sheets_[index].sheet;
  sheets_.erase(sheets_.begin() + index);
  removed->SetOwner(nullptr);
}

// The sheet goes in front of the one that stood at index + offset. Of A B C D, moving B (index 1)
// by 2 gives A C B D, by 1 leaves it in place, and by -1 gives B A C D. The sum is taken in 64
// bits, so that a huge offset ends up at an end of the list and does not overflow.
void CCellDataMap::MoveSheet(int index, int offset) {
  if (!HasSheet(index)) return;
  ListedSheet moved = std::move(sheets_[index]);
  sheets_.erase(sheets_.begin() + index);
  // Taking the sheet out has brought those behind it one nearer.
  const int target = SaturateToInt(std::int64_t{index} + (offset > 0 ? offset - 1 : offset));
  sheets_.insert(sheets_.begin() + std::clamp(target, 0, GetSheetCount()), std::move(moved));
}

void CCellDataMap::RemoveAllSheets() {
  // The member is emptied before the first owner is cleared, so code that runs while sheets go
  // finds no sheets here. The exchanged vector lives until the loop ends.
  for (const ListedSheet& listed : std::exchange(sheets_, {})) listed.sheet->SetOwner(nullptr);
}

void CCellDataMap::ResetSheets() {
  RemoveAllSheets();
  AddSheet(kFirstSheetName);
}

void CCellDataMap::ClearAll() {
  RemoveAllSheets();
  for (const auto& [name, list] : std::exchange(lists_, {})) Disown(*list);
  listsOfCells_.clear();
  menus_.clear();
}

// A list may be registered with several sources, of which the last is its owner.
void CCellDataMap::Disown(CQVValidStrings& list) const {
  if (list.Owner() == this) list.SetOwner(nullptr);
}

void CCellDataMap::RegisterList(std::string name, std::shared_ptr<CQVValidStrings> list) {
  if (name.empty()) name = UnusedName(lists_, "VSO");
  // Cells archive their list by its own name.
  if (list->Name().empty()) list->SetName(name);
  std::shared_ptr<CQVValidStrings>& entry = lists_[name];
  if (entry) {
    // When the same list is registered again under its name, this clears its owner too, so
    // SetOwner has to come after it.
    Disown(*entry);
    listsOfCells_.erase(entry.get());
  }
  list->SetOwner(this);
  entry = std::move(list);
}

// A list added this way counts as the host's own and is archived whether or not a cell uses it,
// even if AddListOfCells had brought it in before.
bool CCellDataMap::AddValidStrings(std::shared_ptr<CQVValidStrings> list) {
  if (!list) return false;
  listsOfCells_.erase(list.get());
  std::string name = list->Name();
  RegisterList(std::move(name), std::move(list));
  return true;
}

void CCellDataMap::AddListOfCells(std::shared_ptr<CQVValidStrings> list) {
  const CQVValidStrings* added = list.get();
  // Inserted after the call, which takes the list out of this set. The set holds bare addresses,
  // so an entry has to leave it before its list can be freed; otherwise a new list at the same
  // address would pass for it.
  if (AddValidStrings(std::move(list))) listsOfCells_.insert(added);
}

// The lists worth archiving: those that were added for cells are left out once no cell, row or
// column setting refers to them. Of three lists, two of them added for cells and one of these
// still in use, two are written.
CCellDataMap::Registry<CQVValidStrings> CCellDataMap::KeptLists() const {
  if (listsOfCells_.empty()) return lists_;
  std::set<const CQVValidStrings*> used;
  const auto note = [&](const CQVCellSettings& settings) {
    if (settings.Has(kValidStringObject)) used.insert(settings.Get(kValidStringObject).get());
  };
  for (const ListedSheet& listed : sheets_) {
    listed.sheet->ForEachCellSettings(kEveryCell,
                                      [&](CellPos, CQVCellSettings& settings) { note(settings); });
    for (const Axis axis : kAxes) {
      listed.sheet->ForEachLineSettings(axis, kEveryCell.first[axis], kEveryCell.last[axis],
                                        [&](int, CQVCellSettings& settings) { note(settings); });
    }
  }
  Registry<CQVValidStrings> kept;
  for (const auto& [name, list] : lists_) {
    if (!listsOfCells_.contains(list.get()) || used.contains(list.get())) kept.emplace(name, list);
  }
  return kept;
}

std::shared_ptr<CQVValidStrings> CCellDataMap::LookupValidStrings(std::string_view name) const {
  // The key goes first: a list under "A" that now calls itself "B" is found by both names, unless
  // another list is registered under "B".
  if (auto list = Lookup(lists_, name)) return list;
  // Cells know a list by its own name, which another source that shares it may have changed.
  const auto renamed =
      std::ranges::find_if(lists_, [&](const auto& entry) { return entry.second->Name() == name; });
  return renamed == lists_.end() ? nullptr : renamed->second;
}

std::vector<std::shared_ptr<CQVValidStrings>> CCellDataMap::GetAllValidStrings() const {
  return AllOf(lists_);
}

void CCellDataMap::RemoveValidStrings(const CQVValidStrings& list) {
  const auto entry = EntryOf(lists_, &list);
  if (entry == lists_.end()) return;
  Disown(*entry->second);
  // Both steps need the list alive. Erasing the entry may free it, and `list` with it, so neither
  // is used afterwards.
  listsOfCells_.erase(entry->second.get());
  lists_.erase(entry);
}

bool CCellDataMap::AddContextMenu(std::shared_ptr<CQVContextMenu> menu) {
  if (!menu) return false;
  // Copied before `menu` is moved from. A menu of the same name is replaced; menus have no owner
  // to clear.
  std::string name = menu->Name();
  menus_.insert_or_assign(std::move(name), std::move(menu));
  return true;
}

std::shared_ptr<CQVContextMenu> CCellDataMap::LookupContextMenu(std::string_view name) const {
  return Lookup(menus_, name);
}

std::vector<std::shared_ptr<CQVContextMenu>> CCellDataMap::GetAllContextMenus() const {
  return AllOf(menus_);
}

void CCellDataMap::RemoveContextMenu(const CQVContextMenu& menu) {
  if (const auto entry = EntryOf(menus_, &menu); entry != menus_.end()) menus_.erase(entry);
}

// A resource of that name goes before a file. Reading is complete before anything here is
// replaced, so a read that throws leaves the present contents.
void CCellDataMap::LoadGridSettings(const std::string& name) {
  const std::optional<ByteView> resource = FindSettingsResource(name);
  TakeContentsOf(*(resource ? ReadDataModel(*resource) : ReadDataModelFromFile(name)));
}

void CCellDataMap::TakeContentsOf(CCellDataMap& other) {
  // Clearing first would otherwise destroy the very contents that are to be taken.
  if (&other == this) return;
  ClearAll();
  // The other map is left empty, so its destructor finds no sheets or lists whose owner it would
  // clear. The owners are set again below, since they still point to that map.
  sheets_ = std::exchange(other.sheets_, {});
  lists_ = std::exchange(other.lists_, {});
  listsOfCells_ = std::exchange(other.listsOfCells_, {});
  menus_ = std::exchange(other.menus_, {});
  for (const ListedSheet& listed : sheets_) listed.sheet->SetOwner(this);
  for (const auto& [name, list] : lists_) list->SetOwner(this);
  SetShowTabs(other.ShowTabs());
  GridSettings() = other.GridSettings();
  MarkLoaded();
}

void CCellDataMap::Serialize(ArchiveWriter& archive) const {
  archive.WriteWord(kVersion);
  archive.WriteByte(ShowTabs() ? 1 : 0);
  WriteRegistry(archive, KeptLists());
  WriteRegistry(archive, menus_);
  archive.WriteCount(sheets_.size());
  for (const ListedSheet& listed : sheets_) archive.WriteOwned(*listed.sheet);
  // The count is written again before the names, and ReadContents checks it against the sheets
  // that it has read.
  archive.WriteCount(sheets_.size());
  for (const ListedSheet& listed : sheets_) archive.WriteString(listed.name);
  GridSettings().Serialize(archive);
}

// Everything is read into a map of its own, so an exception leaves this one as it was. ClearAll
// drops the sheet that the constructor adds. The present grid settings are copied in beforehand,
// so an archive of version 0, which has none, keeps them.
void CCellDataMap::Deserialize(ArchiveReader& archive) {
  CCellDataMap loaded;
  loaded.ClearAll();
  loaded.GridSettings() = GridSettings();
  if (const std::optional<int> version = archive.ReadVersion(kOldestVersion, kVersion)) {
    const ArchiveReader::ContextScope context(archive, &loaded);
    loaded.ReadContents(archive, *version);
  }
  archive.RequireKnownVersions();
  TakeContentsOf(loaded);
}

void CCellDataMap::ReadContents(ArchiveReader& archive, int version) {
  SetShowTabs(archive.ReadByte() != 0);
  // Lists are registered before any sheet is read, so that a name which a cell refers to can
  // already be looked up.
  for (std::size_t left = archive.ReadCount32(); left > 0; --left) {
    std::string name = archive.ReadString();
    auto list = std::make_shared<CQVValidStrings>();
    list->Deserialize(archive);
    RegisterList(std::move(name), std::move(list));
  }
  for (std::size_t left = version >= kVersionWithMenus ? archive.ReadCount32() : 0; left > 0;
       --left) {
    const std::string name = archive.ReadString();
    auto menu = std::make_shared<CQVContextMenu>(name);
    menu->Deserialize(archive);
    menus_.insert_or_assign(name.empty() ? UnusedName(menus_, "CM") : name, std::move(menu));
  }

  // Sheets come in without a listed name; the names follow as a block of their own, in the same
  // order.
  for (std::size_t left = archive.ReadCount(); left > 0; --left) {
    sheets_.push_back({{}, archive.ReadOwned<CSheet>()});
  }
  if (archive.ReadCount() != sheets_.size()) {
    throw ArchiveException("The numbers of sheets and of sheet names differ.");
  }
  for (ListedSheet& listed : sheets_) listed.name = archive.ReadString();
  if (version >= kVersionWithSettings) GridSettings().Deserialize(archive);
}

Bytes WriteDataModel(const CQVDataSource& source) {
  ArchiveWriter archive;
  archive.WriteOwned(source);
  return std::move(archive).TakeData();
}

void WriteDataModel(const CQVDataSource& source, const std::function<void(ByteView)>& sink) {
  ArchiveWriter archive(sink);
  archive.WriteOwned(source);
  archive.Flush();
}

std::unique_ptr<CCellDataMap> ReadDataModel(ByteView bytes) {
  ArchiveReader archive(bytes);
  return archive.ReadOwned<CCellDataMap>();
}

std::unique_ptr<CCellDataMap> ReadDataModelFromFile(const std::string& path) {
  FileReader file(path);
  // The archive fetches its bytes through `file`, which therefore has to be declared first and
  // outlive it.
  ArchiveReader archive(file.Size(), [&file](std::span<std::uint8_t> piece) { file.Read(piece); });
  return archive.ReadOwned<CCellDataMap>();
}

}  // namespace qv
