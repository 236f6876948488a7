// A reader of dialog templates, classic and extended, as a test sees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DialogItem {
  std::uint32_t helpId = 0;
  std::uint32_t style = 0;
  std::uint32_t extendedStyle = 0;
  std::int16_t x = 0, y = 0, width = 0, height = 0;
  std::uint32_t id = 0;
  // Predefined classes come as an ordinal (0x80 button, 0x81 edit,
  // 0x82 static); others by name, with classOrdinal 0.
  std::uint16_t classOrdinal = 0;
  std::u16string className;
  std::u16string text;
  std::uint16_t extraBytes = 0;
};

struct DialogTemplate {
  bool extended = false;
  std::uint32_t helpId = 0;
  std::uint32_t style = 0;
  std::uint32_t extendedStyle = 0;
  std::int16_t x = 0, y = 0, width = 0, height = 0;
  // A menu or window class given by ordinal keeps its ordinal here.
  std::u16string menu, windowClass, caption;
  std::uint16_t menuOrdinal = 0, windowClassOrdinal = 0;
  std::uint16_t pointSize = 0, weight = 0;
  std::uint8_t italic = 0, charset = 0;
  std::u16string typeface;
  std::vector<DialogItem> items;
  // Bytes consumed by the parse; equals the resource size when nothing is
  // left over.
  std::size_t parsedSize = 0;
};

// False when the bytes end before the template does.
bool ParseDialogTemplate(const std::vector<std::uint8_t>& bytes, DialogTemplate& out);
