#include "control/automation/report_object.h"

#include "control/module.h"
#include "grid/grid.h"

namespace qv {
namespace {

template <std::string ReportTexts::*text>
auto TextProperty(MemberName name) {
  return Property(
      name, [](COcxReport& report) { return report.Texts().*text; },
      [](COcxReport& report, const std::string& value) { report.Texts().*text = value; });
}

const DispatchTable<COcxReport> kReportMembers{
    TextProperty<&ReportTexts::heading1>("Heading1"),
    TextProperty<&ReportTexts::heading2>("Heading2"),
    TextProperty<&ReportTexts::heading3>("Heading3"),
    TextProperty<&ReportTexts::gridCaptionTop>("GridCaptionTop"),
    TextProperty<&ReportTexts::gridCaptionBottom>("GridCaptionBottom"),
    TextProperty<&ReportTexts::footer>("Footer"),
    TextProperty<&ReportTexts::pageNoText>("PageNoText"),
    Method("PrintReport", &COcxReport::PrintReport),
};

}  // namespace

void COcxReport::PrintReport() {
  const std::shared_ptr<CQVGrid> grid = sheet_->Grid();
  report_.PrintSheet(*grid, sheet_->SheetIndex());
}

BoundMembers COcxReport::Members() { return kReportMembers.For(*this); }

IID COcxReport::DispatchInterfaceId() const { return GuidOf(TypeId::kReportInterface); }

}  // namespace qv
