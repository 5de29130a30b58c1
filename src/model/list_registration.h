// An archive finds a cell's list of valid strings again by its name, so every list that cells use
// has to be registered, under a name that means no other list.
#pragma once

#include <memory>

namespace qv {

class CQVDataSource;
class CQVValidStrings;

// Registers the list unless it is already. One whose name is taken gets a free "VSO%d".
void RegisterListOfCells(CQVDataSource* source, const std::shared_ptr<CQVValidStrings>& list);

}  // namespace qv
