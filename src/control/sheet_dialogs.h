// The dialogs that ask for a sheet's name and for the order of the sheets. They change no sheet.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/dialog.h"

namespace qv {

class CQVRenameTabDlg : public Dialog {
 public:
  explicit CQVRenameTabDlg(std::string name);

  const std::string& Name() const { return name_; }

 private:
  void OnInitDialog() override;
  bool OnOk() override;

  std::string name_;
};

// The same dialog, caption included, with no name to begin with.
class CQVInsertTabDlg final : public CQVRenameTabDlg {
 public:
  CQVInsertTabDlg() : CQVRenameTabDlg({}) {}
};

class CQVArrangeTabsDlg final : public Dialog {
 public:
  CQVArrangeTabsDlg(std::vector<std::string> names, int selected);

  // Indexes into the names as they were given, since names need not differ.
  const std::vector<int>& Order() const { return order_; }
  // A place in the new order.
  int SelectedIndex() const { return selected_; }

 private:
  void OnInitDialog() override;
  void OnCommand(int id, int notification) override;
  bool CanMoveBy(int step) const;
  void MoveBy(int step);
  void InsertItem(int place);
  void ShowSelection();

  std::vector<std::string> names_;
  std::vector<int> order_;
  int selected_;
};

}  // namespace qv
