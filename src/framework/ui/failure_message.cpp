/*
 * Turns the exception being handled into text for a user and a code for a host, by rethrowing it
 * and catching it by type. Each function therefore needs an active exception; without one, the
 * bare throw ends the program.
 */
#include "framework/ui/failure_message.h"

#include <exception>
#include <new>

#include "framework/archive/archive_error.h"
#include "framework/com/com_error.h"
#include "framework/ui/message_box.h"

namespace qv {

std::string CurrentFailureReason() {
  try {
    throw;
  } catch (const FileException& error) {
    const std::string why = SystemErrorText(HRESULT_FROM_WIN32(error.SystemError()));
    // A path with a NUL in it would end the text there.
    const std::string what = error.what();
    // The text has the form "what: why"; without a NUL, find gives npos and substr keeps
    // everything.
    return what.substr(0, what.find('\0')) + ": " + why;
  } catch (const std::bad_alloc&) {
    // This has to precede std::exception, its base, which would otherwise catch it and give the
    // library's own wording.
    return SystemErrorText(E_OUTOFMEMORY);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return SystemErrorText(E_UNEXPECTED);
  }
}

HRESULT CurrentFailureCode() {
  try {
    throw;
  } catch (const FileException& error) {
    return HRESULT_FROM_WIN32(error.SystemError());
  } catch (const ArchiveException&) {
    return STG_E_DOCFILECORRUPT;
  } catch (const ComError& error) {
    return error.Code();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

void TellFailure(HWND owner, const std::string& message) {
  ShowMessage(owner, message + "\n\n" + CurrentFailureReason(), MB_OK);
}

void TellAndRaiseFailure(HWND owner, const std::string& message) {
  const std::string reason = CurrentFailureReason();
  // Reason and code are both taken from the original exception before the ComError replaces it.
  const HRESULT code = CurrentFailureCode();
  ShowMessage(owner, message + "\n\n" + reason, MB_OK);
  throw ComError(code, reason);
}

}  // namespace qv
