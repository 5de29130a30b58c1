#include "model/list_registration.h"

#include <string>

#include "model/data_source.h"
#include "model/valid_strings.h"

namespace qv {
namespace {

// The cells of `other`, where the list comes from, will archive the new name too.
std::string FreeName(const CQVDataSource& source, const CQVDataSource* other) {
  for (int number = 0;; ++number) {
    std::string name = "VSO" + std::to_string(number);
    if (!source.LookupValidStrings(name) && !(other && other->LookupValidStrings(name)))
      return name;
  }
}

}  // namespace

void RegisterListOfCells(CQVDataSource* source, const std::shared_ptr<CQVValidStrings>& list) {
  if (!source || !list) return;
  const std::shared_ptr<CQVValidStrings> namesake = source->LookupValidStrings(list->Name());
  if (namesake == list) return;
  if (namesake) list->SetName(FreeName(*source, list->Owner()));
  source->AddListOfCells(list);
}

}  // namespace qv
