/*
 * Converts between UTF-8 and UTF-16 and turns paths, arguments and error codes into forms the rest
 * of the program can use. SystemPath does the most: it unifies separators, makes the path absolute
 * against the current folder or drive, resolves dot parts, swaps in short names where needed and
 * adds the prefix last. That order matters, because Windows does no such clean-up on a prefixed
 * path.
 */
#include "WideNames.h"

#include <shellapi.h>

// The first call measures, the second fills. The explicit length keeps a terminator out of the
// count, and empty input returns early because the API rejects a length of 0. With no flags set,
// malformed bytes become U+FFFD instead of failing.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), length, nullptr, nullptr);
  return utf8;
}

namespace {

std::wstring CurrentFolder() {
  DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(length, L'\0');
  // The measuring call counts the terminator and the filling call does not, so this trims it: for
  // "C:\a", 5 and then 4.
  folder.resize(GetCurrentDirectoryW(length, folder.data()));
  return folder;
}

// "C:\a\.\b\..\c" as "C:\a\c"; the root (drive or share) is never left.
std::wstring Resolved(const std::wstring& root, const std::wstring& rest) {
  std::vector<std::wstring> parts;
  for (size_t at = 0; at <= rest.size();) {
    size_t end = rest.find(L'\\', at);
    if (end == std::wstring::npos) end = rest.size();
    std::wstring part = rest.substr(at, end - at);
    if (part == L"..") {
      // At the root there is nothing to pop, so "C:\..\a" gives "C:\a".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != L".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::wstring path = root;
  for (const std::wstring& part : parts) path += L"\\" + part;
  // A bare root needs its backslash: with the prefix, "C:" would name the volume device and not
  // its top folder.
  return parts.empty() ? path + L"\\" : path;
}

bool RefusedInNames(wchar_t c) {
  return c == L'"' || c == L'<' || c == L'>' || c == L'|' || c == L'?' || c == L'*' || c == L':';
}

// Linux names may hold characters that Windows refuses in a name; Wine
// lists such a file under its own name and a short 8.3 name, and opens it
// by the short one only. Each such part of the path becomes its short
// name when the folder holds it (on Windows no name holds them, and the
// path stays as it was).
std::wstring WithShortNames(const std::wstring& path, size_t from) {
  std::wstring result = path.substr(0, from);
  for (size_t at = from; at < path.size();) {
    size_t end = path.find(L'\\', at + 1);
    if (end == std::wstring::npos) end = path.size();
    std::wstring part = path.substr(at + 1, end - at - 1);  // past its separator
    bool refused = false;
    for (wchar_t c : part) refused = refused || RefusedInNames(c);
    std::wstring name = part;
    WIN32_FIND_DATAW found;
    // Lists the whole folder, since a part holding * or ? would itself act as a pattern. The
    // standard info level is required, as the basic one leaves out short names.
    HANDLE search = refused ? FindFirstFileExW((result + L"\\*").c_str(), FindExInfoStandard, &found,
                                               FindExSearchNameMatch, nullptr, 0)
                            : INVALID_HANDLE_VALUE;
    if (search != INVALID_HANDLE_VALUE) {
      do {
        if (part == found.cFileName && found.cAlternateFileName[0] != L'\0') name = found.cAlternateFileName;
      } while (name == part && FindNextFileW(search, &found));
      FindClose(search);
    }
    result += L"\\" + name;
    at = end;
  }
  return result;
}

}  // namespace

std::wstring SystemPath(const std::string& utf8) {
  std::wstring path = Wide(utf8);
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  // A path that already has the prefix is taken literally, apart from its slashes.
  if (path.rfind(L"\\\\?\\", 0) == 0 || path.empty()) return path;
  if (path.rfind(L"\\\\", 0) == 0) {  // \\server\share\rest
    size_t share = path.find(L'\\', 2);
    size_t rest = share == std::wstring::npos ? std::wstring::npos : path.find(L'\\', share + 1);
    if (rest == std::wstring::npos) return path;
    // Server and share together form the root: "\\s\d\a\..\b" becomes "\\?\UNC\s\d\b". With
    // nothing after the share, the path was returned unchanged above.
    return L"\\\\?\\UNC\\" + Resolved(path.substr(2, rest - 2), path.substr(rest));
  }
  bool drive = path.size() >= 2 && path[1] == L':';
  if (drive && (path.size() == 2 || path[2] != L'\\')) {
    // "D:name" is relative to that drive's own current folder.
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
    path = full;
  } else if (!drive) {
    std::wstring folder = CurrentFolder();
    std::wstring driveRoot = folder.size() >= 2 && folder[1] == L':' ? folder.substr(0, 2) : L"";
    // With "C:\work" current, "\a.png" becomes "C:\a.png" and "a.png" becomes "C:\work\a.png". A
    // doubled separator, as when the folder is "C:\", disappears in Resolved.
    path = path[0] == L'\\' ? driveRoot + path : folder + L"\\" + path;
    if (folder.rfind(L"\\\\", 0) == 0) return path;  // a share as the current folder: as the system does
  }
  return L"\\\\?\\" + WithShortNames(Resolved(path.substr(0, 2), path.substr(2)), 2);
}

std::vector<std::string> CommandLineArguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> result;
  // The program's own name comes first, as in argv. If the split fails, the list stays empty.
  for (int i = 0; arguments != nullptr && i < count; ++i) result.push_back(Utf8(arguments[i]));
  LocalFree(arguments);
  return result;
}

std::string ErrorWords(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return "there is no such file";
    case ERROR_PATH_NOT_FOUND: return "a folder on its path does not exist";
    case ERROR_ACCESS_DENIED: return "access is denied (a folder, a read-only file, or no permission)";
    case ERROR_SHARING_VIOLATION: return "another program has the file open";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "the disk is full";
    case ERROR_INVALID_NAME: return "the name is not a valid file name";
    case ERROR_BAD_EXE_FORMAT: return "it is not a Windows module of this architecture";
    case ERROR_MOD_NOT_FOUND: return "it, or a DLL that it needs, cannot be found";
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return "a file of that name is in the way";
    default: break;
  }
  wchar_t* text = nullptr;
  // Inserts are ignored because some system messages hold placeholders such as %1, for which there
  // are no arguments here. The system allocates the buffer, hence LocalFree; text stays null on
  // failure.
  DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::string words = length > 0 ? Utf8(std::wstring(text, length)) : "";
  LocalFree(text);
  // System messages usually end in a full stop and a line break, which would break up the caller's
  // sentence.
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' || words.back() == '.'))
    words.pop_back();
  if (words.empty()) return "the system gives no reason (Windows error " + std::to_string(code) + ")";
  // The words follow a colon in messages such as WriteResult's, so the capital goes. Only ASCII
  // letters change, which leaves multi-byte UTF-8 characters whole.
  if (words[0] >= 'A' && words[0] <= 'Z') words[0] = char(words[0] - 'A' + 'a');
  return words;
}
