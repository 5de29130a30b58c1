/*
 * Installs a PostScript printer that prints to a file, then turns that file into pages which tests
 * can inspect. TakePages moves the job into a temporary folder, where a shell script makes a PDF
 * of it and from that the text, the word boxes and the pixels. These three are read back
 * separately and joined by page order. The printer must exist before OpenDc is called, and a job
 * must be finished before its pages are taken.
 */
#include "support/printer.h"

#include <winspool.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "framework/text.h"
#include "framework/ui/resources.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

constexpr const char* kName = "Quorvex test printer";

// Sizes are in points, 72 to the inch: 612 x 792 is 2550 x 3300 dots at 300 dpi, and the margins
// of 18 points are 75 dots.
constexpr const char* kDescription = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*ModelName: "Quorvex test printer"
*NickName: "Quorvex test printer"
*LanguageLevel: "2"
*ColorDevice: True
*DefaultResolution: 300dpi
*TTRasterizer: Type42
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter/Letter: "18 18 594 774"
*DefaultPaperDimension: Letter
*PaperDimension Letter/Letter: "612 792"
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
*Font Helvetica: Standard "(001.006S)" Standard ROM
*Font Helvetica-Bold: Standard "(001.007S)" Standard ROM
)ppd";

// Runs outside Wine, which cannot wait for it: the last thing it does is to leave a file.
constexpr const char* kConversion = R"sh(cd "$(dirname "$0")"
ps2pdf job.ps job.pdf && pdftotext -layout -enc Latin1 job.pdf text &&
  pdftotext -bbox -enc Latin1 job.pdf boxes && pdftoppm -r 48 job.pdf >pixels
[ -z "$1" ] || pdftoppm -r 100 -png job.pdf "$1"
: >done
)sh";

// The message takes its number from GetLastError, so nothing that could change it may come between
// the failing call and this one.
void Require(bool succeeded, const char* what) {
  if (!succeeded) throw std::runtime_error(Printf("%s failed: %lu", what, GetLastError()));
}

bool Exists(const std::string& path) {
  return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteAll(const std::string& path, const char* text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string InTempFolder(const char* name) {
  std::array<char, MAX_PATH> folder{};
  GetTempPath(MAX_PATH, folder.data());
  return folder.data() + std::string(name);
}

// Only Wine's kernel32 exports this function, so elsewhere the lookup gives null and this throws.
// The converted name comes from the process heap and is freed once the returned string has been
// built from it.
std::string UnixPath(const std::string& path) {
  const auto convert = reinterpret_cast<char*(CDECL*)(const wchar_t*)>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandle("kernel32"), "wine_get_unix_file_name")));
  char* converted = convert ? convert(Widen(path).c_str()) : nullptr;
  Require(converted != nullptr, "Finding a file outside Wine");
  const ScopeExit release([=] { HeapFree(GetProcessHeap(), 0, converted); });
  return converted;
}

// The script adds the page number and the extension to this prefix.
std::string PicturePrefix(const std::string& name) {
  const std::string program = ModulePath(nullptr);
  const std::string folder = program.substr(0, program.rfind('\\')) + "\\pictures";
  CreateDirectory(folder.c_str(), nullptr);
  return UnixPath(folder) + '/' + name;
}

// Without a name the script gets no argument and skips the PNG pictures. Messages are pumped
// during the wait. The script leaves "done" even when a step before it fails, so its presence
// shows that the conversion has ended, not that it worked.
void Convert(const test::TempFolder& folder, const std::string& name) {
  WriteAll(folder.Path("convert"), kConversion);
  std::string command = R"(Z:\bin\sh ")" + UnixPath(folder.Path("convert")) + '"';
  if (!name.empty()) command += " \"" + PicturePrefix(name) + '"';
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  Require(CreateProcess(R"(Z:\bin\sh)", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started),
          "Starting the conversion");
  // The test's own time limit ends a conversion that never finishes.
  while (!PumpUntil([&] { return Exists(folder.Path("done")); })) continue;
}

// The separator is "|" before the first word of a line and a blank before the others, and blank
// lines add nothing: "  A   b", an empty line and "c d" give "A b|c d".
std::string Condensed(const std::string& text) {
  std::string result;
  for (const std::string_view line : Split(text, "\n")) {
    std::istringstream words{std::string(line)};
    const char* separator = "|";
    for (std::string word; words >> word; separator = " ") {
      result += (result.empty() ? "" : separator) + word;
    }
  }
  return result;
}

// The words of each page, from the boxes that pdftotext writes as XHTML: a <page> element holds
// <word xMin=".." yMin=".." xMax=".." yMax="..">text</word> elements.
std::vector<std::vector<PrintedWord>> ReadBoxes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string xml{std::istreambuf_iterator<char>(file), {}};
  std::vector<std::vector<PrintedWord>> pages;
  // Takes the first attribute of that name after the tag's start and skips the name, the equals
  // sign and the quote; a missing one counts as 0.
  const auto number = [&](std::size_t from, const char* name) {
    const std::size_t at = xml.find(std::string(name) + "=\"", from);
    return at == std::string::npos ? 0.0 : std::atof(xml.c_str() + at + std::strlen(name) + 2);
  };
  for (std::size_t at = 0; (at = xml.find('<', at)) != std::string::npos; ++at) {
    if (xml.compare(at, 6, "<page ") == 0) pages.emplace_back();
    // The blank after the tag name keeps longer names from matching. A word before the first page
    // has nowhere to go and is passed over.
    if (xml.compare(at, 6, "<word ") != 0 || pages.empty()) continue;
    const std::size_t textStart = xml.find('>', at) + 1;
    const std::size_t textEnd = xml.find("</word>", textStart);
    // When no ">" is found, npos + 1 wraps round to 0, so a start of 0 means a tag that was cut
    // off.
    if (textStart == 0 || textEnd == std::string::npos) break;
    pages.back().push_back({xml.substr(textStart, textEnd - textStart), number(at, "xMin"),
                            number(at, "yMin"), number(at, "xMax"), number(at, "yMax")});
  }
  return pages;
}

// The pixels and the width of the next page.
std::pair<std::string, int> NextPixmap(std::istream& pixmaps) {
  std::string magic;
  std::size_t width = 0;
  std::size_t height = 0;
  // A header such as "P6 408 528 255" is followed by exactly one white space character, which
  // ignore drops; the bytes after it are pixels. At the end of the stream the sizes stay 0 and the
  // page comes back empty.
  int white = 0;
  (pixmaps >> magic >> width >> height >> white).ignore();
  std::string pixels(3 * width * height, '\0');
  pixmaps.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  return {std::move(pixels), static_cast<int>(width)};
}

}  // namespace

// A "|" that was printed on the page separates words here too, just like the end of a line.
std::vector<std::string> PrintedPage::Words() const {
  std::istringstream words(ReplaceAll(text, "|", " "));
  return {std::istream_iterator<std::string>(words), {}};
}

int PrintedPage::Count(COLORREF color) const {
  int count = 0;
  for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
    if (RGB(pixels[i], pixels[i + 1], pixels[i + 2]) == color) ++count;
  }
  return count;
}

// The area is clipped to the page, and its right and bottom edges are exclusive. Points become
// pixels by 48 / 72, rounded towards zero: 72 gives 48 and 100 gives 66.
int PrintedPage::Count(const RECT& points, bool (*matches)(COLORREF)) const {
  constexpr int kDotsPerInch = 48;
  constexpr int kPointsPerInch = 72;
  const auto dots = [](LONG at) { return static_cast<int>(at) * kDotsPerInch / kPointsPerInch; };
  // The height is not stored but follows from three bytes a pixel: 646272 bytes at a width of 408
  // make 528 rows. A page without pixels has width 0, which must not be divided by.
  const int height = width > 0 ? static_cast<int>(pixels.size() / 3) / width : 0;
  int count = 0;
  for (int y = std::max(0, dots(points.top)); y < std::min(height, dots(points.bottom)); ++y) {
    for (int x = std::max(0, dots(points.left)); x < std::min(width, dots(points.right)); ++x) {
      const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
      if (matches(RGB(pixels[i], pixels[i + 1], pixels[i + 2]))) ++count;
    }
  }
  return count;
}

// Removing comes first, because a run that was cut short may have left its printer and output
// behind. The driver has to be there before the printer that names it. The strings are local
// copies since the structures take pointers to writable text.
TestPrinter::TestPrinter() {
  RemoveTestPrinter();
  std::string name = kName;
  std::string description = InTempFolder("quorvex.ppd");
  WriteAll(description, kDescription);
  std::string module = "wineps.drv";
  std::string dataType = "RAW";
  DRIVER_INFO_3 driver{};
  driver.cVersion = 3;
  driver.pName = name.data();
  driver.pDriverPath = driver.pConfigFile = module.data();
  driver.pDataFile = description.data();
  driver.pDefaultDataType = dataType.data();
  Require(AddPrinterDriverEx(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                             APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY),
          "Adding the driver");

  std::string port = OutputFile();
  std::string processor = "WinPrint";
  PRINTER_INFO_2 printer{};
  printer.pPrinterName = printer.pDriverName = name.data();
  // The port is the path of a file, which is where the printed job ends up.
  printer.pPortName = port.data();
  printer.pPrintProcessor = processor.data();
  printer.pDatatype = dataType.data();
  const HANDLE added = AddPrinter(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
  Require(added != nullptr, "Adding the printer");
  ClosePrinter(added);
  Require(SetDefaultPrinter(kName), "Choosing the printer");
}

TestPrinter::~TestPrinter() { RemoveTestPrinter(); }

// Does nothing to the printer when there is none, so it can run both before installing and after.
void RemoveTestPrinter() {
  std::string name = kName;
  if (HANDLE printer = nullptr; OpenPrinter(name.data(), &printer, nullptr)) {
    DeletePrinter(printer);
    ClosePrinter(printer);
  }
  DeleteFile(TestPrinter::OutputFile().c_str());
}

OwnedDc TestPrinter::OpenDc() { return OwnedDc(CreateDC(nullptr, kName, nullptr, nullptr)); }

std::string TestPrinter::OutputFile() { return InTempFolder("quorvex.ps"); }

bool TestPrinter::HasOutput() { return Exists(OutputFile()); }

std::vector<PrintedPage> TestPrinter::TakePages(const std::string& name) {
  const test::TempFolder folder;
  // The move both empties the tray and tells whether anything was printed; with no job there are
  // no pages.
  if (!MoveFile(OutputFile().c_str(), folder.Path("job.ps").c_str())) return {};
  Convert(folder, name);
  std::ifstream text(folder.Path("text"), std::ios::binary);
  std::ifstream pixmaps(folder.Path("pixels"), std::ios::binary);
  std::vector<PrintedPage> pages;
  // Each page of text ends with a form feed, so the last one does not start another page. One
  // pixmap is read for each page of text, which keeps the two streams in step.
  for (std::string page; std::getline(text, page, '\f');) {
    auto [pixels, width] = NextPixmap(pixmaps);
    pages.push_back({Condensed(page), std::move(pixels), {}, width});
  }
  std::vector<std::vector<PrintedWord>> boxes = ReadBoxes(folder.Path("boxes"));
  // Should the box file hold fewer pages, the remaining ones keep an empty list of words.
  for (std::size_t page = 0; page < pages.size() && page < boxes.size(); ++page) {
    pages[page].words = std::move(boxes[page]);
  }
  return pages;
}

}  // namespace qv
