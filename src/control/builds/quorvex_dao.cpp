// What is particular to QuorvexDao.ocx.
#include "binding/dao/dao_data_source.h"
#include "binding/dao/dao_param_info.h"
#include "control/designer_page.h"
#include "control/module.h"
#include "control/ole_control.h"
#include "framework/com/com_server.h"

namespace qv {
namespace {

class CQuorvexDaoCtrl final : public CQVOleControl {
 public:
  CQuorvexDaoCtrl() : CQVOleControl(ThisControlClass()) {
    RegisterRuntimeClass(CQVDAODataSource::kClass);
    RegisterRuntimeClass(CQVDAOParamInfo::kClass);
    InitNewControl();
  }

  std::unique_ptr<CQVDataSource> CreateDataSource() override {
    return std::make_unique<CQVDAODataSource>();
  }
};

class CQuorvexDaoPropPage final : public DesignerPage {};

}  // namespace

const BuildIdentity& ThisBuild() {
  static constexpr BuildIdentity kIdentity{
      .name = "QuorvexDao",
      .progIdPrefix = "QUORVEXDAO",
      .family = {0, 0x1D84, 0x4C7A, {0xB6, 0xF3, 0x82, 0xD9, 0x0A, 0x5E, 0x47, 0xC1}},
      .createControl = CreateObject<CQuorvexDaoCtrl>,
      .createPropertyPage = CreateObject<CQuorvexDaoPropPage>,
      .dataLinkModifiesRequest = true};
  return kIdentity;
}

}  // namespace qv
