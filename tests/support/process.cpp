/*
 * Runs a program with its output and errors sent into one pipe, reads that until it closes, and
 * only then waits for the exit code. Waiting first could hang, as a program blocks once the pipe
 * is full.
 */
#include "support/process.h"

#include <array>

#include "framework/com/com_error.h"
#include "framework/handle.h"

namespace qv {

ProgramResult RunProgram(std::string commandLine) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  KernelHandle reader;
  KernelHandle writer;
  CreatePipe(reader.Put(), writer.Put(), &inherited, 0);

  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = writer.Get();
  PROCESS_INFORMATION started{};
  if (!CreateProcess(nullptr, commandLine.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                     nullptr, &startup, &started)) {
    throw ComError(HRESULT_FROM_WIN32(GetLastError()), "Cannot start " + commandLine);
  }
  const KernelHandle process(started.hProcess);
  const KernelHandle thread(started.hThread);
  // While this process held a writing end, the pipe would never close and the loop below would not
  // end.
  writer.Reset();

  ProgramResult result;
  std::array<char, 4096> buffer{};
  for (DWORD read = 0; ReadFile(reader.Get(), buffer.data(), buffer.size(), &read, nullptr);) {
    result.output.append(buffer.data(), read);
  }
  // A program can close its output before it exits, and its exit code is not final until then.
  WaitForSingleObject(process.Get(), INFINITE);
  GetExitCodeProcess(process.Get(), &result.exitCode);
  return result;
}

}  // namespace qv
