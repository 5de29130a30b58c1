#include "subjects.h"

#include <commctrl.h>

#include <array>
#include <random>

#include "framework/com/com_error.h"
#include "support/container.h"

namespace qv::bench {
namespace {

constexpr int kTextLength = 8;

// The arguments of GetCellText and SetCellText, laid out once as a compiled host would.
class CellCall {
 public:
  CellCall(IDispatch& grid, const char* name) : grid_(grid), id_(MemberKey(name).IdIn(grid)) {
    arguments_[kText].vt = VT_BSTR;
    arguments_[kSheet].vt = VT_I2;
    arguments_[kColumn].vt = VT_I4;
    arguments_[kRow].vt = VT_I4;
  }

  void Invoke(int row, int column, BSTR text, VARIANT* result) {
    arguments_[kText].bstrVal = text;
    arguments_[kColumn].lVal = column;
    arguments_[kRow].lVal = row;
    const UINT first = text ? kText : kSheet;
    DISPPARAMS params{&arguments_[first], nullptr, kCount - first, 0};
    ThrowIfFailed(
        grid_.Invoke(id_, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, nullptr));
  }

 private:
  enum : UINT { kText, kSheet, kColumn, kRow, kCount };  // Automation counts from the last.

  IDispatch& grid_;
  DISPID id_;
  std::array<VARIANT, kCount> arguments_{};
};

}  // namespace

Texts::Texts(int rowCount) : rows(rowCount) {
  std::mt19937 random(1);
  for (int i = 0; i < rows * kColumns; ++i) {
    std::string& text = narrow.emplace_back(kTextLength, ' ');
    for (char& letter : text) letter = static_cast<char>('a' + random() % 26);
    wide.push_back(ToBstr(text));
  }
}

Grid::Grid(int dataRows) : site_(MakeCom<ControlSite>(frame_.Hwnd(), RectAt({}, kWindowSize))) {
  site_->Create(ControlClassId(Build::kOdbc));
  site_->InitNew();
  site_->Activate();
  DispatchClient::operator=(DispatchClient(site_->Control()));
  Put("Columns", kColumns + 1);
  Put("Rows", dataRows + 1);
  PumpMessages();
}

Grid::~Grid() { site_->Close(); }

void Grid::Fill(const Texts& texts) const {
  CellCall setText(*Object(), "SetCellText");
  auto text = texts.wide.begin();
  for (int row = 1; row <= texts.rows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      setText.Invoke(row, column, (text++)->Get(), nullptr);
    }
  }
}

std::size_t Grid::Read(int rows, int columns) const {
  CellCall getText(*Object(), "GetCellText");
  std::size_t characters = 0;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      Variant text;
      getText.Invoke(row, column, nullptr, &text);
      characters += SysStringLen(text.bstrVal);
    }
  }
  return characters;
}

void Grid::ShowRow(int row) const {
  Put("VScrollPos", row);
  UpdateWindow(Window());
}

void Grid::Repaint() const {
  InvalidateRect(Window(), nullptr, FALSE);
  UpdateWindow(Window());
}

DispatchClient Grid::Sheet() const { return DispatchClient(Call("Sheet", 0).pdispVal); }

ListView::ListView() {
  InitCommonControls();
  list_ = CreateWindow(WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, kWindowSize.cx,
                       kWindowSize.cy, frame_.Hwnd(), nullptr, nullptr, nullptr);
  LVCOLUMN format{};
  format.mask = LVCF_WIDTH;
  format.cx = kWindowSize.cx / (kColumns + 1);
  for (int column = 0; column < kColumns; ++column) {
    ListView_InsertColumn(list_, column, &format);
  }
  PumpMessages();
}

void ListView::Fill(const Texts& texts) const {
  SendMessage(list_, WM_SETREDRAW, FALSE, 0);
  ListView_SetItemCount(list_, texts.rows);
  LVITEM item{};
  item.mask = LVIF_TEXT;
  for (item.iItem = 0; item.iItem < texts.rows; ++item.iItem) {
    for (item.iSubItem = 0; item.iSubItem < kColumns; ++item.iSubItem) {
      item.pszText = const_cast<char*>(texts.At(item.iItem, item.iSubItem).c_str());
      SendMessage(list_, item.iSubItem == 0 ? LVM_INSERTITEM : LVM_SETITEM, 0,
                  reinterpret_cast<LPARAM>(&item));
    }
  }
  SendMessage(list_, WM_SETREDRAW, TRUE, 0);
}

std::size_t ListView::Read(int rows) const {
  std::array<char, 2 * kTextLength> buffer{};
  LVITEM item{};
  std::size_t characters = 0;
  for (int row = 0; row < rows; ++row) {
    for (item.iSubItem = 0; item.iSubItem < kColumns; ++item.iSubItem) {
      item.pszText = buffer.data();
      item.cchTextMax = buffer.size();
      characters += SendMessage(list_, LVM_GETITEMTEXT, row, reinterpret_cast<LPARAM>(&item));
    }
  }
  return characters;
}

}  // namespace qv::bench
