// The object that the drag-and-drop events hand to the host: it takes the text of a manual drag
// and reads the data of a manual drop. The host may keep it for as long as it likes.
#pragma once

#include <functional>

#include "framework/com/dispatch_object.h"
#include "framework/ole/drag_data.h"

namespace qv {

class CQVDataObject final : public DispatchObject {
 public:
  using MissingFormatHandler = std::function<void(short format)>;

  // What the host has set; null when that is nothing.
  ComPtr<IDataObject> DragData() const;
  // Null once the drag has left or was dropped.
  void SetDroppedData(IDataObject* data) { dropped_ = data; }
  // Set while the object belongs to a drag from the control.
  void SetMissingFormatHandler(MissingFormatHandler handler) { onMissing_ = std::move(handler); }

  void Clear() { source_->SetText(std::nullopt); }
  Variant GetData(short format);
  bool GetFormat(short format) const;
  void SetData(const VARIANT& value, const VARIANT& format);

  BoundMembers Members() override;
  IID DispatchInterfaceId() const override;

 private:
  ComPtr<TextDataSource> source_ = MakeCom<TextDataSource>();
  ComPtr<IDataObject> dropped_;
  MissingFormatHandler onMissing_;
};

}  // namespace qv
