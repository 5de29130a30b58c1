// A grid in a report: one page of its printer grid on each page of the report.
#pragma once

#include <cstddef>
#include <memory>

#include "report/report_item.h"

namespace qv {

class CQVGridRpt;
struct CQVGridRptPage;

struct CGridExtraData : CExtraData {
  CGridExtraData(const RECT& place, const CQVGridRptPage* shown) : CExtraData(place), page(shown) {}

  const CQVGridRptPage* page;  // The printer grid's. Null when it has no more.
};

// It takes the rest of the band, whatever the height of its box.
class CQVQuorvexGridItem : public CQVReportItem {
 public:
  CQVQuorvexGridItem();
  ~CQVQuorvexGridItem() override;

  bool PrepareItem(HDC dc) override;
  RECT CalcRect(BandLayout& layout) override;
  std::unique_ptr<CExtraData> CreateExtraData(const RECT& rect) override;
  void Draw(HDC dc, const CExtraData& data, int pageNumber) override;

 protected:
  // An empty grid of two rows and two columns, unless a derived item has a better one.
  virtual std::unique_ptr<CQVGridRpt> CreateGridRpt(HDC dc);

 private:
  const CQVGridRptPage* NextPage() const;

  std::unique_ptr<CQVGridRpt> grid_;
  std::size_t pagesPlaced_ = 0;
};

}  // namespace qv
