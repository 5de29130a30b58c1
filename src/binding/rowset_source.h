// An OLE DB rowset as the source of a sheet's records. It finds rows by bookmark only: the rows of
// a rowset without bookmarks are counted, but can be neither read nor changed.
#pragma once

#include <memory>

#include "binding/record_source.h"

namespace qv {

class CQVRowset;

std::unique_ptr<RecordSource> OpenRowset(std::shared_ptr<CQVRowset> rowset);

}  // namespace qv
