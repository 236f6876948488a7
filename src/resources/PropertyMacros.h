// Helpers for writing property lists and terminology as resource data.
#ifndef SPECTRAVELLE_PROPERTY_MACROS_H
#define SPECTRAVELLE_PROPERTY_MACROS_H

// A four-character code is a 32-bit integer with its first character in the
// high byte; stored little-endian, the characters lie in reverse order, so
// OSTYPE(k,i,n,d) emits the bytes "dnik".
#define OSTYPE(a, b, c, d) #d #c #b #a

// A property's header: vendor '8BIM', key, id 0, data length; the data
// follows.
#define PROPERTY(k1, k2, k3, k4, length) OSTYPE(8,B,I,M), OSTYPE(k1,k2,k3,k4), 0L, length

// The header of the entry point's property, whose key names the module's
// architecture: 'wa64' for ARM64, '8664' for x64, 'wx86' for 32-bit Windows.
// A host looks only for its own. windres preprocesses for its target, which
// defines __aarch64__ for ARM64 and _WIN64 for both 64-bit ones.
#if defined(__aarch64__)
#define ENTRY_POINT_PROPERTY(length) PROPERTY(w,a,6,4, length)
#elif defined(_WIN64)
#define ENTRY_POINT_PROPERTY(length) PROPERTY(8,6,6,4, length)
#else
#define ENTRY_POINT_PROPERTY(length) PROPERTY(w,x,8,6, length)
#endif

#endif
