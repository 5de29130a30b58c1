// What the benchmark measures: the shipped control through IDispatch, and the system's list view.
#pragma once

#include <string>
#include <vector>

#include "framework/com/bstr.h"
#include "framework/com/dispatch_client.h"
#include "framework/ole/site.h"
#include "framework/scope.h"
#include "support/ui.h"

namespace qv::bench {

inline constexpr int kColumns = 10;
inline constexpr SIZE kWindowSize{1000, 700};

// The same random eight-letter texts on every run, row by row, in the form that each subject takes.
struct Texts {
  explicit Texts(int rowCount);

  const std::string& At(int row, int column) const { return narrow[row * kColumns + column]; }

  int rows;
  std::vector<std::string> narrow;
  std::vector<Bstr> wide;
};

// The control in a window of its own, with one header row and column and nobody listening to it.
class Grid : public DispatchClient, Immovable {
 public:
  explicit Grid(int dataRows);
  ~Grid();

  void Fill(const Texts& texts) const;
  // Returns the number of characters read.
  std::size_t Read(int rows, int columns = kColumns) const;
  void ShowRow(int row) const;
  void Repaint() const;
  DispatchClient Sheet() const;
  HWND Window() const { return site_->ControlWindow(); }

 private:
  TestFrame frame_{kWindowSize};
  ComPtr<ControlSite> site_;
};

// A report-style list view.
class ListView {
 public:
  ListView();

  void Fill(const Texts& texts) const;
  std::size_t Read(int rows) const;

 private:
  TestFrame frame_{kWindowSize};
  HWND list_;  // Not subclassed, which would slow it down.
};

}  // namespace qv::bench
