// How the control's properties and its data model are saved and come back: in the container's
// storage, as the GridSettings value, in settings files, and from PropertyFile. Whatever is read
// becomes a new model first, so a failure leaves the old one as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/archive/archive.h"
#include "framework/global_memory.h"
#include "framework/ole/data_path.h"

namespace qv {

class CQVDataSource;
class CQVOleControl;
class PropertyExchange;

class GridPersistence {
 public:
  explicit GridPersistence(CQVOleControl& control) : control_(control) {}

  // The model in a stored set: null when it has none, or names a file in its place. Throws when it
  // is damaged, and so comes before any property is loaded.
  static std::unique_ptr<CQVDataSource> ReadStoredModel(PropertyExchange& exchange);
  // Everything after the stock properties. `stored` is what ReadStoredModel gave.
  void ExchangeGridProperties(PropertyExchange& exchange, std::unique_ptr<CQVDataSource> stored);
  // Forgets the blob, and a file that has not arrived yet.
  void Reset();

  // A VT_BLOB whose value field is the handle of a block (archive_block.h). The block stays the
  // control's, and is good until the next get or save.
  VARIANT GetGridSettings();
  // Ignores anything but such a block; throws when the archive in it is damaged.
  void SetGridSettings(const VARIANT& value);

  // These tell the user of a failure.
  void SaveGridSettings(const std::string& path);
  void LoadGridSettings(const std::string& path);

  // Starts loading the file that PropertyFile names, if any. After a load, the stored blob stands
  // in for a file that cannot be read; after a put, nothing does.
  void OpenPropertyFile();
  void DropStandIn() { blobStandsIn_ = false; }

  // Writes the model into the blob, with the control's settings for new sheets, so that what is
  // saved from here on holds those and not whatever the model was made with.
  void SaveSettingsBlob();

  // What the model would be saved as, taken when the control is clean, to tell later whether it
  // has changed. A change to the model, whatever member made it, changes those bytes.
  void NoteCleanModel();
  bool ModelChangedSinceClean();

 private:
  void ExchangeNamedProperties(PropertyExchange& exchange);
  void ExchangeSettingsBlob(PropertyExchange& exchange);
  void ExchangeScrollBars(PropertyExchange& exchange, bool modelFollows);
  // The model with the control's settings for new sheets, as it is saved.
  const CQVDataSource& PreparedModel();
  void Show(std::unique_ptr<CQVDataSource> model);
  void OnDataAvailable(ByteView contents);
  void ShowStandIn();

  CQVOleControl& control_;
  GlobalMemory blob_;
  std::optional<std::uint64_t> cleanModel_;
  // The blob was loaded in place of PropertyFile's model, and is still the one to fall back on.
  bool blobStandsIn_ = false;
  DataPathLoader propertyFile_;
};

}  // namespace qv
