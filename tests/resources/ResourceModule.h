// Opens a built module as data, the way a host scans its plug-in folder, and
// hands out its resources in the plug-in's language.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);

class ResourceModule {
 public:
  explicit ResourceModule(const char* path);
  ~ResourceModule();
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;

  HMODULE Handle() const { return module_; }
  // The resource's bytes in language 0x0411; empty when there is none.
  // Types by number (RT_...) or by name ("PIPL").
  std::vector<std::uint8_t> Bytes(WORD type, WORD id) const;
  std::vector<std::uint8_t> Bytes(const wchar_t* type, WORD id) const;

 private:
  HMODULE module_ = nullptr;
};

// The built plug-in, Spectravelle.8bf.
const char* ModuleUnderTest();
// The plug-in of the other Windows build: the 64-bit one for the 32-bit
// build's tests, the 32-bit one for the 64-bit build's, the x64 one for the
// ARM64 build's.
const char* OtherArchitectureModule();
// The x86 builds' 32-bit plug-in, which the ARM64 build compares with as well
// (its other architecture is the x64 one); null in the x86 builds.
const char* X86Module();
