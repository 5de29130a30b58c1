// Makes the system header define its property sets and column identifiers here.
#define DBINITCONSTANTS
#include "binding/ole_db.h"

#include <algorithm>
#include <string>

#include "framework/com/bstr.h"
#include "framework/com/com_ptr.h"
#include "framework/ui/message_box.h"

namespace qv {

// GetErrorInfo takes the error object off the thread, so a second call finds nothing and this one
// must come before other COM calls. Without records its own result is returned (S_FALSE when there
// was no object), otherwise that of the last GetBasicErrorInfo.
HRESULT ShowOleDbErrors() {
  ComPtr<IErrorInfo> error;
  HRESULT result = GetErrorInfo(0, error.Put());
  const auto records = Query<IErrorRecords>(error.Get(), IID_IErrorRecords);
  ULONG count = 0;
  if (!records || FAILED(records->GetRecordCount(&count))) return result;

  for (ULONG index = 0; index < count; ++index) {
    ERRORINFO basics{};
    result = records->GetBasicErrorInfo(index, &basics);
    ComPtr<IErrorInfo> record;
    Bstr description;
    if (SUCCEEDED(records->GetErrorInfo(index, GetSystemDefaultLCID(), record.Put())) && record &&
        SUCCEEDED(record->GetDescription(description.Put()))) {
      ShowMessage(nullptr, FromBstr(description.Get()), MB_OK);
    }
  }
  return result;
}

DBBINDING InitBinding(DBORDINAL ordinal, DBTYPE type, DBLENGTH maxLength, BindingOffsets offsets,
                      BYTE precision, BYTE scale) {
  DBBINDING binding{};
  binding.iOrdinal = ordinal;
  binding.wType = type;
  binding.cbMaxLen = maxLength;
  binding.obValue = offsets.value;
  // The offset 0 for an absent part is harmless, because a provider reads or writes just the parts
  // named in dwPart.
  binding.obLength = offsets.length.value_or(0);
  binding.obStatus = offsets.status.value_or(0);
  binding.dwPart = DBPART_VALUE;
  if (offsets.length) binding.dwPart |= DBPART_LENGTH;
  if (offsets.status) binding.dwPart |= DBPART_STATUS;
  if (type == DBTYPE_NUMERIC || type == DBTYPE_DECIMAL) {
    binding.bPrecision = precision;
    binding.bScale = scale;
  }
  return binding;
}

bool IsWindows9x() {
  // The system is asked once, on the first call, and later calls return the stored answer.
  static const bool kIs9x = [] {
    OSVERSIONINFO version{};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionEx(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
  }();
  return kIs9x;
}

std::size_t WideLength(const wchar_t* text) {
  if (!text) return 0;
  return IsWindows9x() ? std::char_traits<wchar_t>::length(text) : lstrlenW(text);
}

wchar_t* CopyWide(wchar_t* target, const wchar_t* source) {
  if (!target || !source) return nullptr;
  // The added 1 copies the terminator: "abc" takes four characters. The target must have room for
  // them and must not overlap the source.
  std::copy_n(source, WideLength(source) + 1, target);
  return target;
}

}  // namespace qv
