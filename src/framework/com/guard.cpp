/*
 * Turns the exception being handled into an HRESULT, with its text if wanted, by throwing it again
 * and sorting it by type.
 */
#include "framework/com/guard.h"

#include <exception>
#include <new>

#include "framework/com/com_error.h"
#include "framework/memory_reserve.h"

namespace qv {
namespace {

HRESULT Classify(std::string* description) {
  try {
    // The handlers below go from special to general: std::bad_alloc is a std::exception too, and
    // would give E_FAIL if that handler came first.
    throw;
  } catch (const ComError& error) {
    if (description) *description = error.what();
    return error.Code();
  } catch (const OutOfMemoryError& error) {
    if (description) *description = error.what();
    return E_OUTOFMEMORY;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::exception& error) {
    if (description) *description = error.what();
    return E_FAIL;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace

HRESULT CurrentExceptionCode(std::string* description) noexcept {
  // This value stands when copying the description itself runs out of memory, whatever the first
  // exception was.
  HRESULT code = E_OUTOFMEMORY;
  try {
    code = Classify(description);
  } catch (const std::bad_alloc&) {
  }
  // Whatever ran out of memory has been given up by now.
  if (code == E_OUTOFMEMORY) RenewMemoryReserve();
  return code;
}

}  // namespace qv
