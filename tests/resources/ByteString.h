// Little helpers to write expected resource bytes by hand, in file order.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using ByteString = std::string;

inline ByteString Le16(std::uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
inline ByteString Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
inline ByteString Zeros(std::size_t n) { return ByteString(n, '\0'); }
// A string of a literal, zero bytes included: Text("ab\0") is 3 bytes.
template <std::size_t N>
ByteString Text(const char (&s)[N]) { return ByteString(s, N - 1); }
inline ByteString Padded(const ByteString& s, std::size_t size) { return s + Zeros(size - s.size()); }
inline ByteString Double(double v) {
  ByteString bytes(8, '\0');
  std::memcpy(&bytes[0], &v, 8);  // both builds are little-endian
  return bytes;
}

inline ByteString AsString(const std::vector<std::uint8_t>& bytes) {
  return ByteString(bytes.begin(), bytes.end());
}
