// A stand-in for the designer program. It edits the file that is its only argument: the first
// occurrence of the variable DESIGNER_FIND becomes DESIGNER_REPLACE.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  const char* find = std::getenv("DESIGNER_FIND");
  const char* replace = std::getenv("DESIGNER_REPLACE");
  if (argc != 2 || !find || !replace) return 1;

  std::ifstream input(argv[1], std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(input), {});
  input.close();
  const std::size_t at = bytes.find(find);
  if (at == std::string::npos) return 1;
  std::ofstream(argv[1], std::ios::binary) << bytes.replace(at, std::string(find).size(), replace);
  return 0;
}
