// The plug-in property list ("PIPL") as a host reads it: what kind of
// plug-in a module is, where it goes in the menu, what to call, and for
// which images and filter cases it is enabled. Portable: the caller hands in
// the resource's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "api/PluginApi.h"

// The four characters of a code, '?' for any that is not printable.
std::string OsTypeText(std::uint32_t code);

// The architectures a property list names entry points for; a host calls
// only the one of its own.
enum class Architecture { X86, X64, Arm64 };
#if defined(__aarch64__)
constexpr Architecture kOwnArchitecture = Architecture::Arm64;
#else
constexpr Architecture kOwnArchitecture = sizeof(void*) == 8 ? Architecture::X64 : Architecture::X86;
#endif
constexpr int kArchitectureCount = 3;
constexpr Architecture kArchitectures[kArchitectureCount] = {Architecture::X86, Architecture::X64,
                                                             Architecture::Arm64};

// "32-bit Windows", "64-bit Windows" or "ARM64 Windows".
const char* ArchitectureName(Architecture architecture);
// The property key of the architecture's entry point: 'wx86', '8664' or 'wa64'.
std::uint32_t EntryPointKey(Architecture architecture);

constexpr int kFilterCaseCount = 7;

// One 'fici' entry: how the host presents the image in that filter case.
struct FilterCaseInfo {
  std::uint8_t inputHandling = 0;   // 0 cannot filter, 1 straight data, others mattes
  std::uint8_t outputHandling = 0;
  std::uint8_t flags = 0;           // bit 0: the host does not copy source to destination
};

struct PluginProperties {
  bool hasKind = false;
  std::uint32_t kind = 0;                // 'kind'
  std::string name;                      // 'name', the menu item
  std::string category;                  // 'catg'
  bool hasVersion = false;
  std::uint32_t version = 0;             // 'vers': major in the high 16 bits
  std::string entryPoints[kArchitectureCount];  // 'wx86', '8664', 'wa64'; empty when not named
  bool hasModes = false;
  std::uint16_t modeBits = 0;            // 'mode': bit 15 is image mode 0
  bool hasEnableExpression = false;
  std::string enableExpression;          // 'enbl'
  int filterCaseCount = 0;               // 'fici'
  FilterCaseInfo filterCases[kFilterCaseCount];
  bool hasTerminology = false;           // 'hstm'
  std::uint32_t scriptingClass = 0, scriptingEvent = 0;
  std::uint16_t terminologyId = 0;
  std::string terminologyScope;

  const std::string& EntryPoint(Architecture architecture) const { return entryPoints[int(architecture)]; }
};

enum class PropertyListStatus { Ok, Truncated, UnknownFormat, BadProperty };

// Reads the list; on failure `message` says what is wrong. Never reads
// outside [data, data + size).
PropertyListStatus ReadPluginProperties(const std::uint8_t* data, std::size_t size, PluginProperties& out,
                                        std::string& message);
