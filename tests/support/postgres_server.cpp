/*
 * Controls the server through files in a temporary folder. The constructor creates the lease, runs
 * the script there and waits for a port; Stop gives up the lease and waits for word that the
 * server has stopped.
 */
#include "support/postgres_server.h"

#include <stdexcept>

#include "framework/archive/file.h"
#include "framework/text.h"
#include "support/container.h"

namespace qv {
namespace {

// A missing file and a blank one both give an empty string, which AwaitFile takes as not ready
// yet.
std::string Contents(const std::string& path) {
  if (GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  const auto bytes = ReadFileBytes(path);
  return std::string(Trim(std::string(bytes.begin(), bytes.end())));
}

}  // namespace

// The system closes the handle, and so deletes the lease, even when the test program crashes. It
// needs folder_, which is declared first.
PostgresServer::PostgresServer()
    : lease_(AdoptFileHandle(CreateFile(folder_.Path("lease").c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr))) {
  // Wine starts a Unix program, but gives no handle to wait for: files have to tell.
  std::string command = '"' + BuiltFile("postgres-server.sh") + '"';
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                     folder_.Path().c_str(), &startup, &started)) {
    throw std::runtime_error("Cannot run " + command);
  }
  port_ = AwaitFile("port");
  // Empty means that the wait ran out. Throwing skips the destructor, but lease_ is still
  // destroyed, which deletes the file.
  if (port_.empty() || port_ == "failed") {
    throw std::runtime_error("PostgreSQL has not started:\n" + Contents(folder_.Path("log")));
  }
}

PostgresServer& PostgresServer::Shared() {
  static PostgresServer server;
  return server;
}

std::string PostgresServer::Attributes(const std::string& password) const {
  return "Servername=127.0.0.1;Port=" + port_ + ";Database=postgres;UID=quorvex;PWD=" + password +
         ";UpdatableCursors=1;BoolsAsChar=0;ByteaAsLongVarBinary=1;CommLog=0";
}

// The empty lease marks a stopped server, so the destructor does not wait again after an explicit
// call.
void PostgresServer::Stop() {
  if (!lease_) return;
  lease_.Reset();
  AwaitFile("stopped");
}

std::string PostgresServer::AwaitFile(const std::string& name) const {
  constexpr DWORD kPatienceMs = 40'000;
  constexpr DWORD kPollMs = 20;
  for (DWORD waited = 0; waited < kPatienceMs; waited += kPollMs) {
    if (std::string text = Contents(folder_.Path(name)); !text.empty()) return text;
    Sleep(kPollMs);
  }
  return {};
}

}  // namespace qv
