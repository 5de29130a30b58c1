// Matching a request's parameters with those of a stored query.
#pragma once

#include "binding/dao/dao_object.h"

namespace qv {

// Gives the request one typed parameter for each of the query's. When it has not supplied exactly
// those, the user is asked, and the host may run meanwhile. Throws DatabaseError.
void CompleteQueryParameters(const DaoObject& query, CQVDatabaseRequest& request, HWND owner);

// Hands the request's values to the query. A parameter without a value is NULL.
void SetQueryParameters(const DaoObject& query, const CQVDatabaseRequest& request);

}  // namespace qv
