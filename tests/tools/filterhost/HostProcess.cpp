/*
 * Runs a program as a child process, returns its exit code with everything it printed, and finds
 * or prepares the folders that tests use. StartProcess sends both output streams to a temporary
 * file and hands its path and the process handle on in RunningProcess. FinishProcess waits, reads
 * and deletes that file and closes the handle, so it must follow every start, even a failed one.
 * ProcessEnded can be asked in between.
 */
#include "HostProcess.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "AddressSpace.h"

RunningProcess StartProcess(const std::string& program, const std::string& args) {
  RunningProcess running;
  char tempFolder[MAX_PATH];
  GetTempPathA(MAX_PATH, tempFolder);
  char outputPath[MAX_PATH];
  // The 0 makes Windows pick a unique name and create the file, so runs side by side do not share
  // one.
  GetTempFileNameA(tempFolder, "fho", 0, outputPath);
  running.outputPath = outputPath;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileA(outputPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = output;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  std::string commandLine = "\"" + program + "\" " + args;
  PROCESS_INFORMATION process = {};
  if (StartProcessAboveFourGigabytes(commandLine, startup, process)) {
    CloseHandle(process.hThread);
    running.process = process.hProcess;
    running.id = process.dwProcessId;
  } else {
    running.startError = "cannot start " + program + "\n";
  }
  // The child has its own inherited handle, so ours can go at once.
  CloseHandle(output);
  return running;
}

bool ProcessEnded(const RunningProcess& running) {
  // A timeout of 0 asks without waiting. A process that never started counts as ended.
  return running.process == nullptr || WaitForSingleObject(running.process, 0) == WAIT_OBJECT_0;
}

ProcessOutcome FinishProcess(RunningProcess& running, unsigned timeoutMs) {
  ProcessOutcome outcome;
  outcome.output = running.startError;
  if (running.process != nullptr) {
    if (WaitForSingleObject(running.process, timeoutMs) != WAIT_OBJECT_0) {
      TerminateProcess(running.process, 0xFFFFFFFF);
      // TerminateProcess returns before the process is gone; the second wait makes the exit code
      // and the output final.
      WaitForSingleObject(running.process, INFINITE);
      outcome.output += "(ended after " + std::to_string(timeoutMs) + " ms)\n";
    }
    DWORD code = 0;
    GetExitCodeProcess(running.process, &code);
    outcome.exitCode = code;
    CloseHandle(running.process);
    // Keeps a later call from using the closed handle.
    running.process = nullptr;
  }
  std::ifstream file(running.outputPath, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  // Windows would refuse to delete the file while this stream holds it open.
  file.close();
  outcome.output += text.str();
  DeleteFileA(running.outputPath.c_str());
  return outcome;
}

// A program that crashes under Wine waits in Wine's debugger for ever: the
// limit turns that into a failed test instead of a stopped test run.
ProcessOutcome RunProcess(const std::string& program, const std::string& args) {
  RunningProcess running = StartProcess(program, args);
  return FinishProcess(running, 180000);
}

std::string TestProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH - 1);
  std::string folder = path;
  // Keeps the closing backslash, so a file name can be added directly.
  return folder.erase(folder.find_last_of('\\') + 1);
}

std::string FreshFolder(const std::string& name) {
  char tempFolder[MAX_PATH];
  GetTempPathA(MAX_PATH, tempFolder);
  std::string folder = std::string(tempFolder) + "filterhost-tests\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  folder += name + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      // Only files are removed; a subfolder and its contents stay.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  return folder;
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
