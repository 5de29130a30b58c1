// What is particular to QuorvexOdbc.ocx.
#include "control/designer_page.h"
#include "control/module.h"
#include "control/ole_control.h"
#include "framework/com/com_server.h"
#include "odbc/odbc_data_source.h"

namespace qv {
namespace {

class CQuorvexOdbcCtrl final : public CQVOleControl {
 public:
  CQuorvexOdbcCtrl() : CQVOleControl(ThisControlClass()) {
    RegisterRuntimeClass(CQVODBCDataSource::kClass);
    InitNewControl();
  }

  std::unique_ptr<CQVDataSource> CreateDataSource() override {
    return std::make_unique<CQVODBCDataSource>();
  }
};

class CQuorvexOdbcPropPage final : public DesignerPage {};

}  // namespace

const BuildIdentity& ThisBuild() {
  static constexpr BuildIdentity kIdentity{
      .name = "QuorvexOdbc",
      .progIdPrefix = "QUORVEXODBC",
      .family = {0, 0x4E62, 0x4B19, {0x9D, 0x07, 0x3F, 0x58, 0xC1, 0xE6, 0xA2, 0xB4}},
      .createControl = CreateObject<CQuorvexOdbcCtrl>,
      .createPropertyPage = CreateObject<CQuorvexOdbcPropPage>,
      .dataLinkModifiesRequest = false};
  return kIdentity;
}

}  // namespace qv
