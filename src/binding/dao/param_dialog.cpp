/*
 * Lists the parameters as "name = value" lines and lets the user change one at a time. Line n of
 * the list stands for params[n], so the list box must keep the order in which lines are added.
 */
#include "binding/dao/param_dialog.h"

#include "framework/com/com_error.h"
#include "framework/ui/message_box.h"
#include "resources/resource.h"

namespace qv {

CQVParamDlg::CQVParamDlg(const CQVDatabaseRequest& request) : Dialog(IDD_PARAMETERS) {
  request_.Copy(request);
}

void CQVParamDlg::OnCommand(int id, int notification) {
  if (id == IDC_PARAM_APPLY && notification == BN_CLICKED) OnApply();
  if (id == IDC_PARAM_LIST && notification == LBN_SELCHANGE) OnSelChangeParamList();
}

void CQVParamDlg::FillParamList() {
  SendMessage(Item(IDC_PARAM_LIST), LB_RESETCONTENT, 0, 0);
  for (const auto& param : request_.params) {
    const std::string line = param->Name() + " = " + param->GetValueText();
    SendMessage(Item(IDC_PARAM_LIST), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  // Emptying the list drops the selection without a LBN_SELCHANGE, so the two fields are brought
  // up to date here. After an Apply they are blank.
  OnSelChangeParamList();
}

CQVParamInfo* CQVParamDlg::SelectedParam() const {
  const LRESULT line = SendMessage(Item(IDC_PARAM_LIST), LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL answers -1 when nothing is selected.
  return line >= 0 && line < std::ssize(request_.params) ? request_.params[line].get() : nullptr;
}

void CQVParamDlg::OnSelChangeParamList() {
  const CQVParamInfo* param = SelectedParam();
  SetItemText(IDC_PARAM_NAME, param ? param->Name() : "");
  SetItemText(IDC_PARAM_VALUE, param ? param->GetValueText() : "");
}

void CQVParamDlg::OnApply() {
  CQVParamInfo* param = SelectedParam();
  if (!param) return;
  // SetValueText keeps a bad text even though it throws, so the old value is put back from this
  // clone.
  const std::unique_ptr<CQVParamInfo> before = param->Clone();
  try {
    param->SetValueText(ItemText(IDC_PARAM_VALUE));
    FillParamList();
  } catch (const ComError& error) {
    param->Assign(*before);
    ShowMessage(Hwnd(), error.what());
  }
}

}  // namespace qv
