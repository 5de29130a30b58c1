#include "control/designer_page.h"

#include <array>

#include "control/archive_block.h"
#include "framework/archive/file.h"
#include "framework/com/com_error.h"
#include "framework/ui/resources.h"
#include "resources/resource.h"

namespace qv {
namespace {

constexpr const char* kModelProperty = "GridSettings";

bool IsAbsolute(const std::string& path) {
  return path.starts_with('\\') || (path.size() > 1 && path[1] == ':');
}

// Always a full path: the current folder, where anybody may have left a program, is not searched.
std::string DesignerPath() {
  std::array<char, 256> entry{};
  GetPrivateProfileString("General Info", "InstallDirectory", "", entry.data(), entry.size(),
                          "Quorvex3.ini");
  const std::string path = std::string(entry.data()) + "QVVARNEX.EXE";
  if (IsAbsolute(path)) return path;
  const std::string library = ModulePath(ThisModule());
  return library.substr(0, library.find_last_of('\\') + 1) + path;
}

// Returns when the designer has ended.
void RunDesigner(const std::string& file) {
  const std::string program = DesignerPath();
  std::string commandLine = '"' + program + "\" \"" + file + '"';
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMAXIMIZED;
  PROCESS_INFORMATION started{};
  if (!CreateProcess(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     nullptr, &startup, &started)) {
    const HRESULT error = HRESULT_FROM_WIN32(GetLastError());
    throw ComError(error, "Cannot start " + program + "\n" + SystemErrorText(error));
  }
  const KernelHandle process(started.hProcess);
  const KernelHandle thread(started.hThread);
  WaitForSingleObject(process.Get(), INFINITE);
}

}  // namespace

// A data model holds connect strings, so its file does not outlast the page.
class DesignerPage::TempFile : qv::Immovable {
 public:
  TempFile() {
    std::array<char, MAX_PATH + 1> folder{};
    std::array<char, MAX_PATH> name{};
    if (!GetTempPath(folder.size(), folder.data()) ||
        !GetTempFileName(folder.data(), "QV", 0, name.data())) {
      throw ComError(HRESULT_FROM_WIN32(GetLastError()));
    }
    path_ = name.data();
  }
  ~TempFile() { DeleteFile(path_.c_str()); }

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

DesignerPage::DesignerPage() : PropertyPage(IDD_PROPERTY_PAGE, IDS_PAGE_CAPTION) {}

DesignerPage::~DesignerPage() = default;

void DesignerPage::OnCommand(int id, int notification) {
  if (id == IDC_DESIGNER && notification == BN_CLICKED) OnDesigner();
}

void DesignerPage::OnObjectsChanged() { pending_.reset(); }

void DesignerPage::OnDesigner() {
  if (pending_) return RunDesigner(pending_->Path());

  const Bytes model = ReadModel();
  if (model.empty()) return;
  auto file = std::make_unique<TempFile>();
  WriteFileBytes(file->Path(), model);
  RunDesigner(file->Path());
  pending_ = std::move(file);
  SetModified(true);
}

std::vector<std::uint8_t> DesignerPage::ReadModel() const {
  for (auto object = Objects().rbegin(); object != Objects().rend(); ++object) {
    if (!object->Has(kModelProperty)) continue;
    const Variant value = object->Get(kModelProperty);
    if (value.vt != VT_BLOB) continue;
    if (std::optional<Bytes> model = ArchiveFromGlobal(value.byref)) return std::move(*model);
  }
  return {};
}

void DesignerPage::OnApply() {
  const std::unique_ptr<TempFile> file = std::move(pending_);
  if (!file) return;
  const GlobalMemory block = ArchiveToGlobal(ReadFileBytes(file->Path()));
  VARIANT value{};
  value.vt = VT_VARIANT;
  value.byref = block.Get();
  // A damaged model is refused by the first control, so that none of them changes. The list is
  // copied because a container may select other objects when it hears of a change.
  for (const DispatchClient& object : std::vector(Objects())) {
    if (object.Has(kModelProperty)) object.Put(kModelProperty, value);
  }
}

}  // namespace qv
