/*
 * Loads a module as a data file, so that none of its code runs, and copies resources out of it
 * until the destructor releases the handle.
 */
#include "ResourceModule.h"

ResourceModule::ResourceModule(const char* path)
    : module_(LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}

ResourceModule::~ResourceModule() {
  if (module_) FreeLibrary(module_);
}

std::vector<std::uint8_t> ResourceModule::Bytes(WORD type, WORD id) const {
  return Bytes(MAKEINTRESOURCEW(type), id);
}

// The bytes are copied, so the vector outlives the module. A resource that is not found gives an
// empty vector, as does a failed lock.
std::vector<std::uint8_t> ResourceModule::Bytes(const wchar_t* type, WORD id) const {
  HRSRC info = FindResourceExW(module_, type, MAKEINTRESOURCEW(id), kJapanese);
  if (!info) return {};
  HGLOBAL loaded = LoadResource(module_, info);
  const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
  if (!data) return {};
  return std::vector<std::uint8_t>(data, data + SizeofResource(module_, info));
}

const char* ModuleUnderTest() { return SPECTRAVELLE_MODULE_PATH; }

const char* OtherArchitectureModule() { return OTHER_ARCHITECTURE_MODULE_PATH; }

const char* X86Module() {
#if defined(X86_MODULE_PATH)
  return X86_MODULE_PATH;
#else
  return nullptr;
#endif
}
