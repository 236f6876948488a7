/*
 * Runs a program with its output sent to a temporary file, then returns the exit code and the
 * text, and gives tests their folders. RunProcess waits for the child before it reads the file,
 * and deletes the file at the end. The folder helpers return paths with a trailing backslash, so a
 * file name can be appended directly.
 */
#include "HostProcess.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "AddressSpace.h"

ProcessOutcome RunProcess(const std::string& program, const std::string& args) {
  ProcessOutcome outcome;
  char tempFolder[MAX_PATH];
  GetTempPathA(MAX_PATH, tempFolder);
  char outputPath[MAX_PATH];
  // With 0 as the number, Windows picks an unused name and creates the file, which CREATE_ALWAYS
  // below then reopens.
  GetTempFileNameA(tempFolder, "fho", 0, outputPath);
  // TRUE makes the handle inheritable; without it the child could not write to it.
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
    // A file never fills up as a pipe does, so waiting before reading cannot block the child.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    outcome.exitCode = code;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    outcome.output = "cannot start " + program + "\n";
  }
  // The file cannot be deleted below while this handle, opened without delete sharing, is still
  // open.
  CloseHandle(output);
  std::ifstream file(outputPath, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  outcome.output += text.str();
  DeleteFileA(outputPath);
  return outcome;
}

std::string TestProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH - 1);
  std::string folder = path;
  return folder.erase(folder.find_last_of('\\') + 1);
}

std::string FreshFolder(const std::string& name) {
  char tempFolder[MAX_PATH];
  GetTempPathA(MAX_PATH, tempFolder);
  std::string folder = std::string(tempFolder) + "filterhost-tests\\";
  // CreateDirectoryA makes one level at a time, so the parent comes first; a folder that already
  // exists is no obstacle.
  CreateDirectoryA(folder.c_str(), nullptr);
  folder += name + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  return folder;
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
