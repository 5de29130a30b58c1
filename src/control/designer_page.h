// The control's property page. Its one button hands the data model to the designer program in a
// temporary file; applying the page gives every selected control what the designer left there.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/ole/property_page.h"

namespace qv {

class DesignerPage : public PropertyPage {
 public:
  DesignerPage();
  ~DesignerPage() override;

 private:
  class TempFile;

  void OnCommand(int id, int notification) override;
  void OnObjectsChanged() override;
  void OnApply() override;
  void OnDesigner();
  // The data model of the last object that has one.
  std::vector<std::uint8_t> ReadModel() const;

  // Edited and not yet applied.
  std::unique_ptr<TempFile> pending_;
};

}  // namespace qv
