// What a grid without a host does with its cells' reports and questions.
#include "grid/grid.h"

namespace qv {

void CQVGrid::OnCellCreateHwnd(int, int, CQVGridCellObject*, HWND, IDispatch*) {}
void CQVGrid::OnCellActivate(int, int, CQVGridCellObject*, HWND, IDispatch*) {}
void CQVGrid::OnCellDeactivate(int, int, CQVGridCellObject*, HWND, IDispatch*) {}
void CQVGrid::OnCellDestroyHwnd(int, int, CQVGridCellObject*, HWND, IDispatch*) {}
// The three numbers come by reference and are left alone, so the caller goes on with the values it
// passed.
void CQVGrid::OnCellChar(int, int, CQVGridCellObject*, UINT&, UINT&, UINT&) {}
void CQVGrid::OnCellKeyDown(int, int, CQVGridCellObject*, UINT&, UINT&, UINT&) {}
void CQVGrid::OnCellKeyUp(int, int, CQVGridCellObject*, UINT&, UINT&, UINT&) {}
void CQVGrid::OnCellNotify(int, int, CQVGridCellObject*, int) {}
void CQVGrid::OnCellError(int, int, CQVGridCellObject*) {}

// Accepting every text means that ValidateText clears the cell's invalid mark instead of setting
// it.
bool CQVGrid::ValidateCell(int, int, const std::string&) { return true; }

// Null is the whole answer here; the bool and the int keep what the caller put in them.
std::shared_ptr<const CellPicture> CQVGrid::GetCellBitmap(int, int, bool&, int&) { return nullptr; }

std::string CQVGrid::GetCellTipText(int, int) { return {}; }

}  // namespace qv
