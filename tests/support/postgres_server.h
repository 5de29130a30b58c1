// A PostgreSQL server in a temporary folder, on a free loopback port. It ends with this object, or
// with the test program however that ends.
#pragma once

#include <string>

#include "framework/handle.h"
#include "support/temp_folder.h"

namespace qv {

class PostgresServer {
 public:
  static constexpr const char* kPassword = "correct-horse";

  // Throws when the server cannot be started.
  PostgresServer();
  ~PostgresServer() { Stop(); }

  // Started when a test first asks for it.
  static PostgresServer& Shared();

  // For ODBC, without the driver or data source.
  std::string Attributes(const std::string& password = kPassword) const;
  // Without saying goodbye to its clients.
  void Stop();

 private:
  std::string AwaitFile(const std::string& name) const;

  test::TempFolder folder_;
  KernelHandle lease_;
  std::string port_;
};

}  // namespace qv
