#include "framework/ole/data_path.h"

#include <servprov.h>
#include <urlmon.h>

#include <array>
#include <utility>
#include <vector>

#include "framework/com/com_error.h"
#include "framework/com/com_object.h"
#include "framework/com/guard.h"
#include "framework/text.h"

namespace qv {
namespace {

ComPtr<IBindHost> BindHostOf(IUnknown* site) {
  ComPtr<IBindHost> host;
  if (const auto services = Query<IServiceProvider>(site)) {
    if (FAILED(services->QueryService(IID_IBindHost, IID_IBindHost, host.PutVoid()))) return {};
  }
  return host;
}

// A URL moniker takes a file's path too, but not a relative one.
std::wstring UrlOrFullPath(const std::wstring& path) {
  const std::size_t colon = path.find(L':');
  if (colon != std::wstring::npos && colon > 1) return path;
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(
      GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  return full;
}

}  // namespace

// An object of its own, since the system holds on to it for as long as it likes.
class DataPathLoader::Transfer final : public ComObject<IBindStatusCallback> {
 public:
  Transfer(OnLoaded onLoaded, OnFailed onFailed)
      : onLoaded_(std::move(onLoaded)), onFailed_(std::move(onFailed)) {}

  void Start(IUnknown* site, std::wstring path) {
    ComPtr<IBindCtx> context;
    ComPtr<IMoniker> moniker;
    ComPtr<IStream> stream;
    if (const ComPtr<IBindHost> host = BindHostOf(site)) {
      ThrowIfFailed(CreateBindCtx(0, context.Put()));
      ThrowIfFailed(host->CreateMoniker(path.data(), context.Get(), moniker.Put(), 0));
      ThrowIfFailed(host->MonikerBindToStorage(moniker.Get(), context.Get(), this, IID_IStream,
                                               stream.PutVoid()));
    } else {
      ThrowIfFailed(CreateAsyncBindCtx(0, this, nullptr, context.Put()));
      ThrowIfFailed(
          CreateURLMonikerEx(nullptr, UrlOrFullPath(path).c_str(), moniker.Put(), URL_MK_UNIFORM));
      ThrowIfFailed(moniker->BindToStorage(context.Get(), nullptr, IID_IStream, stream.PutVoid()));
    }
    // A moniker that is not asynchronous tells the callback nothing.
    if (stream && !binding_ && onLoaded_) {
      ReadAvailable(*stream);
      Finish();
    }
  }

  // Tells of the failure once, unless the transfer is over.
  void Fail(HRESULT why) {
    if (!std::exchange(onLoaded_, nullptr)) return;
    if (const OnFailed onFailed = std::exchange(onFailed_, nullptr)) onFailed(why);
  }

  void Cancel() {
    onLoaded_ = nullptr;
    onFailed_ = nullptr;
    if (const ComPtr<IBinding> binding = std::exchange(binding_, nullptr)) binding->Abort();
  }

  HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, BINDINFO* /*info*/) override {
    if (!flags) return E_POINTER;
    *flags = BINDF_ASYNCHRONOUS | BINDF_ASYNCSTORAGE;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD /*reserved*/, IBinding* binding) override {
    binding_ = binding;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD /*flags*/, DWORD /*size*/, FORMATETC* /*format*/,
                                            STGMEDIUM* medium) override {
    if (!onLoaded_ || !medium || medium->tymed != TYMED_ISTREAM) return S_OK;
    const HRESULT result = GuardCom([&] { ReadAvailable(*medium->pstm); });
    if (FAILED(result)) Fail(result);
    return result;
  }

  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR /*error*/) override {
    const ComPtr<Transfer> alive(this);
    binding_.Reset();
    if (FAILED(result)) Fail(result);
    return GuardCom([&] { Finish(); });
  }

  HRESULT STDMETHODCALLTYPE GetPriority(LONG* /*priority*/) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnLowResource(DWORD /*reserved*/) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnProgress(ULONG /*done*/, ULONG /*total*/, ULONG /*status*/,
                                       LPCWSTR /*text*/) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID /*iid*/, IUnknown* /*object*/) override {
    return S_OK;
  }

 private:
  void ReadAvailable(IStream& stream) {
    std::array<std::uint8_t, 16384> buffer{};
    for (;;) {
      ULONG read = 0;
      const HRESULT result = stream.Read(buffer.data(), buffer.size(), &read);
      if (result != E_PENDING) ThrowIfFailed(result);
      contents_.insert(contents_.end(), buffer.begin(), buffer.begin() + read);
      if (result != S_OK || read == 0) return;
    }
  }

  void Finish() {
    const std::vector<std::uint8_t> contents = std::exchange(contents_, {});
    onFailed_ = nullptr;
    if (const OnLoaded onLoaded = std::exchange(onLoaded_, nullptr)) onLoaded(contents);
  }

  OnLoaded onLoaded_;  // Empty once the transfer is over.
  OnFailed onFailed_;
  ComPtr<IBinding> binding_;
  std::vector<std::uint8_t> contents_;
};

DataPathLoader::DataPathLoader() = default;

DataPathLoader::~DataPathLoader() { Cancel(); }

void DataPathLoader::Open(IUnknown* site, const std::string& path, OnLoaded onLoaded,
                          OnFailed onFailed) {
  Cancel();
  const ComPtr<Transfer> transfer = transfer_ =
      MakeCom<Transfer>(std::move(onLoaded), std::move(onFailed));
  if (const HRESULT result = GuardCom([&] { transfer->Start(site, Widen(path)); });
      FAILED(result)) {
    transfer->Fail(result);
  }
}

void DataPathLoader::Cancel() {
  if (const ComPtr<Transfer> transfer = std::exchange(transfer_, nullptr)) transfer->Cancel();
}

}  // namespace qv
