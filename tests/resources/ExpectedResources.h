// The plug-in's property list as it must lie in the module, written out by
// hand in file order; shared by the resource tests and the reader's tests.
#pragma once

#include "ByteString.h"

// The key of the entry point as the list holds it, its characters reversed:
// 'wx86' in the 32-bit DLL, '8664' in the x64 one, 'wa64' in the ARM64 one.
inline constexpr char kEntryKeyX86[] = "68xw";
inline constexpr char kEntryKeyX64[] = "4668";
inline constexpr char kEntryKeyArm64[] = "46aw";
#if defined(__aarch64__)
inline constexpr const char (&kEntryKeyOfThisBuild)[5] = kEntryKeyArm64;
#else
inline constexpr const char (&kEntryKeyOfThisBuild)[5] = sizeof(void*) == 8 ? kEntryKeyX64 : kEntryKeyX86;
#endif

// The list of the DLL whose entry point has that key; nothing else differs.
ByteString ExpectedPropertyList(const char (&reversedEntryKey)[5]);
