// What a host finds in the shipped plug-in's export directory: the module's
// name and the two entry points, and nothing a test build adds.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ResourceModule.h"

namespace {

// Names are kept in the order of the export directory's name table.
struct Exports {
  std::string module;
  std::vector<std::string> names;
};

// The file offset of a relative virtual address, through the section table.
size_t FileOffset(const std::vector<char>& file, const IMAGE_NT_HEADERS* headers, DWORD rva) {
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
  for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section) {
    // Only bytes present in the file count, hence SizeOfRawData. With a section at address 0x1000
    // and file offset 0x400, address 0x1010 gives 0x410.
    if (rva >= section->VirtualAddress && rva < section->VirtualAddress + section->SizeOfRawData)
      return rva - section->VirtualAddress + section->PointerToRawData;
  }
  // The offset returned after this is the file's size, which StringAt turns into an empty string.
  ADD_FAILURE() << "no section holds " << rva;
  return file.size();
}

std::string StringAt(const std::vector<char>& file, size_t at) {
  if (at >= file.size()) return "";
  // The search for the closing zero stops at the end of the file.
  return std::string(&file[at], strnlen(&file[at], file.size() - at));
}

// Reads the file from disk without loading it, so every address in it must pass through
// FileOffset. IMAGE_NT_HEADERS has the layout of this build's architecture, and the module must be
// of the same one.
Exports ExportsOf(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Exports exports;
  // A missing or very short file gives an empty result, which the test reports as a wrong module
  // name.
  if (file.size() < sizeof(IMAGE_DOS_HEADER)) return exports;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(file.data());
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(file.data() + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  const auto* table = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(
      file.data() + FileOffset(file, headers, directory.VirtualAddress));
  exports.module = StringAt(file, FileOffset(file, headers, table->Name));
  const auto* names = reinterpret_cast<const DWORD*>(
      file.data() + FileOffset(file, headers, table->AddressOfNames));
  // The table holds addresses of names, not the names, so each entry is translated once more.
  for (DWORD i = 0; i < table->NumberOfNames; ++i)
    exports.names.push_back(StringAt(file, FileOffset(file, headers, names[i])));
  return exports;
}

TEST(Exports, TheShippedPluginExportsItsEntryPointsOnly) {
  const Exports exports = ExportsOf(ModuleUnderTest());
  EXPECT_EQ(exports.module, "Spectravelle.8bf");
  // Compares the whole list, so an additional name fails as surely as a missing one.
  EXPECT_EQ(exports.names, (std::vector<std::string>{"DLLMain", "PluginMain"}));
}

}  // namespace
