/*
 * Decides from a plug-in file alone whether this host can use it, then answers questions from the
 * property list it found. ScanPlugin goes first: it copies the list's bytes out of the module, has
 * ReadPluginProperties parse them and fills the properties that CheckImageEnabled and
 * PrintPluginInfo later read. Its checks run from the file's existence to the entry point, and the
 * first that fails writes the one error message. Nothing is kept between calls.
 */
#include "PluginScan.h"

#include <windows.h>

#include <initializer_list>
#include <vector>

#include "PluginEnabling.h"
#include "WideNames.h"

namespace {

// The first "PIPL" resource of any id and language: one plug-in per file.
// A string name is valid only during the callback, so it reads there.
BOOL CALLBACK CopyFirstPropertyList(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR bytes) {
  HRSRC info = FindResourceA(module, name, type);
  const void* data = info ? LockResource(LoadResource(module, info)) : nullptr;
  if (data) {
    const auto* begin = static_cast<const std::uint8_t*>(data);
    // A copy, because the resource's memory belongs to the mapped module, which ScanPlugin frees
    // before it parses the bytes.
    reinterpret_cast<std::vector<std::uint8_t>*>(bytes)->assign(begin, begin + SizeofResource(module, info));
  }
  // FALSE ends the enumeration after the first resource, so a second list in the same file is
  // never looked at.
  return FALSE;
}

// The enumeration's own result says little, since the callback stops it early on purpose; whether
// bytes arrived is the test. A resource of no bytes thus counts as no list.
bool ReadPropertyBytes(HMODULE module, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  EnumResourceNamesA(module, "PIPL", CopyFirstPropertyList, reinterpret_cast<LONG_PTR>(&bytes));
  return !bytes.empty();
}

// Major and minor from the two halves: 0x00040002 gives "4.2".
std::string VersionText(std::uint32_t version) {
  return std::to_string(version >> 16) + "." + std::to_string(version & 0xFFFF);
}

// The file version from the version block, or "none".
std::string FileVersion(const std::string& path) {
  std::wstring name = Wide(path);
  DWORD size = GetFileVersionInfoSizeW(name.c_str(), nullptr);
  std::vector<char> block(size);
  // Will point into block, not to a copy, so block has to live until the numbers are read.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (size == 0 || !GetFileVersionInfoW(name.c_str(), 0, size, block.data()) ||
      !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed)
    return "none";
  return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
         "." + std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
}

std::string EntryPointName(Architecture architecture) {
  return std::string(ArchitectureName(architecture)) + " ('" + OsTypeText(EntryPointKey(architecture)) + "')";
}

// A host lists only plug-ins with an entry point for its own architecture; a
// plug-in built for another one is named as such.
bool CheckEntryPoint(const std::string& path, const PluginProperties& properties, std::string& error) {
  // Entry points not named in the list are empty strings, so emptiness is the whole test.
  if (!properties.EntryPoint(kOwnArchitecture).empty()) return true;
  error = path + " names no entry point for " + EntryPointName(kOwnArchitecture) + " in its property list";
  for (Architecture other : kArchitectures) {
    // The host's own entry is known to be empty here and is skipped like the rest; the message
    // names the first filled one in the order of kArchitectures.
    if (properties.EntryPoint(other).empty()) continue;
    error += ", only one for " + EntryPointName(other) + ": it is a plug-in for " + ArchitectureName(other) +
             ", which this " + ArchitectureName(kOwnArchitecture) + " host cannot load";
    break;
  }
  return false;
}

}  // namespace

bool ScanPlugin(const std::string& path, PluginProperties& properties, std::string& error) {
  // A missing file and a folder are told apart before the load, so that each gets a plainer
  // message than the system's error words.
  if (GetFileAttributesW(SystemPath(path).c_str()) == INVALID_FILE_ATTRIBUTES) {
    error = "cannot find the plug-in " + path;
    return false;
  }
  if (IsFolder(path)) {
    error = "the plug-in " + path + " is a folder, not a plug-in file";
    return false;
  }
  // Mapping as data also opens a module built for another processor, which lets CheckEntryPoint
  // say which one it is for.
  HMODULE module = LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    error = path + " is not a Windows module that can be read: " + ErrorWords(GetLastError());
    return false;
  }
  std::vector<std::uint8_t> bytes;
  bool found = ReadPropertyBytes(module, bytes);
  // Freed before any result is examined, so none of the returns below has to release the module.
  FreeLibrary(module);
  if (!found) {
    error = path + " is not a plug-in: it has no property list (PIPL resource)";
    return false;
  }
  std::string problem;
  if (ReadPluginProperties(bytes.data(), bytes.size(), properties, problem) != PropertyListStatus::Ok) {
    error = path + " has a broken property list: " + problem;
    return false;
  }
  // hasKind is tested as well because kind stays 0 when the list gives none, and the message then
  // says "nowhere" instead of showing a code.
  if (!properties.hasKind || properties.kind != FourCharCode("8BFM")) {
    error = path + " is not a filter plug-in: its property list gives the kind " +
            (properties.hasKind ? "'" + OsTypeText(properties.kind) + "'" : "nowhere") + ", not '8BFM'";
    return false;
  }
  return CheckEntryPoint(path, properties, error);
}

bool CheckImageEnabled(const PluginProperties& properties, const HostSettings& settings, const Image& image,
                       std::string& error) {
  // Both decisions are made up front; if both refuse, the reason given is the mode's.
  EnableDecision mode = DecideModeEnabled(properties, ImageModeOf(image));
  EnableDecision filterCase = DecideFilterCase(properties, FilterCaseOf(settings, image));
  if (mode.enabled && filterCase.enabled) return true;
  error = "refused: " + (mode.enabled ? filterCase.reason : mode.reason);
  return false;
}

void PrintPluginInfo(const std::string& path, const PluginProperties& p, std::FILE* out) {
  std::fprintf(out, "menu name: %s\n", p.name.c_str());
  std::fprintf(out, "category: %s\n", p.category.c_str());
  // Read from the file again through its path; the other lines come from p. This is the module's
  // own version, the next one the property list's.
  std::fprintf(out, "version: %s\n", FileVersion(path).c_str());
  std::fprintf(out, "interface version: %s\n", p.hasVersion ? VersionText(p.version).c_str() : "none");
  for (Architecture architecture : kArchitectures) {
    const std::string& entry = p.EntryPoint(architecture);
    std::fprintf(out, "entry point for %s: %s\n", EntryPointName(architecture).c_str(),
                 entry.empty() ? "none" : entry.c_str());
  }
  std::fprintf(out, "enabled modes: %s\n", EnabledModesText(p).c_str());
  if (p.hasTerminology)
    std::fprintf(out, "scripting key: '%s' (class '%s', terminology %u, scope \"%s\")\n",
                 OsTypeText(p.scriptingEvent).c_str(), OsTypeText(p.scriptingClass).c_str(),
                 unsigned(p.terminologyId), p.terminologyScope.c_str());
  else
    std::fprintf(out, "scripting key: none\n");
}
