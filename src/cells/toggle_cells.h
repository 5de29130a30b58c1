// Check boxes and radio buttons, drawn in the cell. Without valid strings there is one box, stored
// as "1" or "0". With them each string has a line, and the captions that are on are stored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "grid/cell_object.h"

namespace qv {

class ToggleCell : public CQVGridCellObject {
 public:
  ToggleCell();

  void ApplySettings() override;
  void DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) override;
  void OnChar(UINT character, UINT repeat, UINT flags) override;
  void OnSetCursor(UINT flags, POINT point) override;
  // Sets the boxes from a stored text, which it returns as it is.
  std::string FormatValue(std::string text) override;
  std::string GetText() override;

  // Of the single box.
  bool GetCheck() const { return checked_; }
  void SetCheck(bool checked);

 protected:
  struct Item {
    std::string caption;
    bool checked = false;
  };

  virtual bool CanToggle() const { return true; }
  // What a click on an item's line does.
  virtual void Choose(std::vector<Item>& items, std::size_t index) const = 0;
  virtual std::string TextOf(const std::vector<Item>& items) const = 0;
  virtual void DrawBox(const Canvas& canvas, const RECT& box, bool checked) const = 0;

  // Toggles what lies under the point, if that is inside the cell.
  void ToggleAt(POINT point);

 private:
  // The single box when there is no item.
  void Toggle(std::optional<std::size_t> item);
  void StoreChange(const std::string& text);
  std::optional<std::size_t> ItemAt(POINT point) const;
  int LineHeight(HDC dc) const;
  void DrawItems(const Canvas& canvas, const RECT& frame, int lineHeight) const;

  std::vector<Item> items_;
  bool checked_ = false;
  // The text that the items were last set from, which spares a paint the search.
  std::optional<std::string> matchedText_;
};

class CQVCheckBoxCell : public ToggleCell {
 public:
  static constexpr std::string_view kClassName = "CQVCheckBoxCell";

  void OnLButtonUp(UINT flags, POINT point) override;

 private:
  bool CanToggle() const override { return look_.editEvent != EditEvent::Never; }
  void Choose(std::vector<Item>& items, std::size_t index) const override;
  std::string TextOf(const std::vector<Item>& items) const override;
  void DrawBox(const Canvas& canvas, const RECT& box, bool checked) const override;
};

class CQVRadioBtnCell : public ToggleCell {
 public:
  static constexpr std::string_view kClassName = "CQVRadioBtnCell";

  void OnLButtonUp(UINT flags, POINT point) override;

 private:
  void Choose(std::vector<Item>& items, std::size_t index) const override;
  std::string TextOf(const std::vector<Item>& items) const override;
  void DrawBox(const Canvas& canvas, const RECT& box, bool checked) const override;
};

}  // namespace qv
