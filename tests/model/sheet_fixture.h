// An in-memory source whose first sheet has ten rows, six columns and one header line each way.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/text.h"
#include "model/cell_data_map.h"
#include "model/sheet.h"

namespace qv::test {

// Keeps a source for each test and gives short access to its first sheet. Sheet() and Record()
// look the objects up on each call, so they stay usable after Reset() has put new ones in place.
class SheetFixture : public testing::Test {
 protected:
  SheetFixture() { Reset(); }

  void Reset() {
    source_.ResetSheets();
    GiveRecord(0);
  }
  void GiveRecord(int sheet) {
    auto record = std::make_unique<CQVGridSettings>();
    record->count = {10, 6};
    record->fixed = record->firstScrollable = record->scrollPos = {1, 1};
    source_.SetSheetSettings(std::move(record), sheet);
  }
  CSheet& Sheet() { return *source_.GetSheet(0); }
  CQVGridSettings& Record() { return *source_.GetSheetSettings(0); }

  // Texts are written and read as words from line 1 on, with "_" for a blank.
  void Fill(Axis along, std::string_view words, int across = 1) {
    int line = 1;
    for (const std::string_view word : Split(words, " ")) {
      const CellPos cell = CellPos::On(along, line++, across);
      Sheet().SetCellText(cell.row, cell.column, word == "_" ? "" : std::string(word));
    }
  }
  std::string Read(Axis along, int across = 1) {
    std::string words;
    for (int line = 1; line <= 20; ++line) {
      const CellPos cell = CellPos::On(along, line, across);
      const std::string text = Sheet().GetStoredText(cell.row, cell.column);
      words += (text.empty() ? "_" : text) + " ";
    }
    // Trailing blanks are dropped, so "_ _ c _" becomes "_ _ c". If nothing but blanks was read,
    // the search returns npos, npos + 1 is 0 and the result is empty.
    return words.substr(0, words.find_last_not_of("_ ") + 1);
  }
  void FillColumn(std::string_view words, int column = 1) { Fill(Axis::Row, words, column); }
  std::string ColumnText(int column = 1) { return Read(Axis::Row, column); }

  void SortBy(int column, bool ascending = true) {
    Sheet().Sort({.keys = {{{column, ascending}}}}, nullptr);
  }

  // Puts new settings in place of those the cell had and returns the ones the sheet now holds.
  CQVCellSettings& Format(int row, int column) {
    Sheet().SetCellSettings(row, column, std::make_unique<CQVCellSettings>());
    return *Sheet().GetCellSettings(row, column);
  }
  // Every cell of the block, last row and column included, records the whole block as its group
  // and loses its earlier settings.
  void Group(const CellRange& block) {
    for (int row = block.first.row; row <= block.last.row; ++row) {
      for (int column = block.first.column; column <= block.last.column; ++column) {
        Format(row, column).SetGroup(block);
      }
    }
  }
  CellRange GroupAt(int row, int column) {
    const CQVCellSettings* settings = Sheet().GetCellSettings(row, column);
    return settings ? settings->Group() : kNoGroup;
  }

  CCellDataMap source_;
};

// A window that takes a data source's messages.
class MessageSink {
 public:
  using Handler = std::function<LRESULT(UINT, WPARAM, LPARAM)>;

  explicit MessageSink(Handler handler) : handler_(std::move(handler)) {
    // The user data must be set before the procedure, which reads the sink from it. The window
    // already exists here, because members are initialised before the constructor body runs.
    SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtr(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  }
  ~MessageSink() { DestroyWindow(window_); }
  // The window holds this object's address, which a copy would not update.
  MessageSink(const MessageSink&) = delete;
  MessageSink& operator=(const MessageSink&) = delete;

  HWND Hwnd() const { return window_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Registered messages are numbered from MAXINTATOM, 0xC000, upwards. Lower ones, such as those
    // that DestroyWindow sends, get the default handling and never reach the handler.
    if (message < MAXINTATOM) return DefWindowProc(window, message, wParam, lParam);
    auto* self = reinterpret_cast<MessageSink*>(GetWindowLongPtr(window, GWLP_USERDATA));
    return self->handler_(message, wParam, lParam);
  }

  Handler handler_;
  HWND window_ = CreateWindow("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
};

}  // namespace qv::test
