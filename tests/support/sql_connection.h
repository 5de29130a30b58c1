// A connection of the test's own, to set a database up and to see what has really been stored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/scope.h"

namespace qv {

// The ODBC attributes for a SQLite file, which is created when it is first opened.
std::string SqliteAttributes(const std::string& windowsPath);

// Failures are thrown as std::runtime_error.
class SqlConnection : Immovable {
 public:
  using Row = std::vector<std::optional<std::string>>;
  struct Result {
    std::vector<std::string> names;
    std::vector<Row> rows;
  };

  explicit SqlConnection(const std::string& attributes);
  ~SqlConnection();

  Result Run(const std::string& sql, const Row& parameters = {});
  // The rows, joined by blanks, each with its values joined by commas: "1,a 2,NULL".
  std::string Show(const std::string& sql);

 private:
  void Close();

  void* environment_ = nullptr;
  void* connection_ = nullptr;
};

}  // namespace qv
