/*
 * Decodes a Windows dialog template, classic or extended, into a DialogTemplate. One Cursor runs
 * over the bytes: ReadHeader takes the dialog's own fields and returns the control count, then
 * ReadItem takes one control after the other. A read past the end makes the cursor fail for good;
 * later reads give 0 and consume nothing, so the readers need no checks of their own and ok()
 * decides the result.
 */
#include "DialogTemplate.h"

namespace {

constexpr std::uint32_t kSetFont = 0x40;  // DS_SETFONT

class Cursor {
 public:
  explicit Cursor(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t position() const { return position_; }

  std::uint8_t Byte() { return static_cast<std::uint8_t>(Take(1)); }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Take(2)); }
  std::uint32_t Dword() { return Take(4); }
  std::int16_t Short() { return static_cast<std::int16_t>(Word()); }

  std::u16string String() {
    std::u16string text;
    // Consumes the closing zero as well. When the bytes run out, Word gives 0 and the loop ends.
    for (char16_t c = Word(); ok_ && c != 0; c = Word()) text.push_back(c);
    return text;
  }

  // A name or an ordinal: 0 for none, 0xFFFF then the ordinal, else a string.
  void NameOrOrdinal(std::u16string& name, std::uint16_t& ordinal) {
    std::uint16_t first = Word();
    if (first == 0xFFFF) {
      ordinal = Word();
    } else if (first != 0) {
      // The word just read is the string's first character, so the cursor steps back for String to
      // read it again.
      position_ -= 2;
      name = String();
    }
  }

  // Items start on a 4-byte boundary of the template.
  void AlignToDword() { position_ = (position_ + 3) & ~std::size_t{3}; }
  void Skip(std::size_t count) {
    if (!ok_ || position_ > bytes_.size() || count > bytes_.size() - position_) ok_ = false;
    else position_ += count;
  }

 private:
  std::uint32_t Take(std::size_t size) {
    // AlignToDword can move the position past the end, from 5 to 8 in 5 bytes, and the subtraction
    // would then wrap; hence the position is tested first.
    if (!ok_ || position_ > bytes_.size() || size > bytes_.size() - position_) {
      ok_ = false;
      return 0;
    }
    std::uint32_t value = 0;
    // Puts the bytes together lowest first: 0x34, 0x12 gives 0x1234.
    for (std::size_t i = 0; i < size; ++i) value |= std::uint32_t{bytes_[position_ + i]} << (8 * i);
    position_ += size;
    return value;
  }

  // Just a reference: the vector must outlive the cursor.
  const std::vector<std::uint8_t>& bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

void ReadGeometry(Cursor& in, std::int16_t& x, std::int16_t& y, std::int16_t& w, std::int16_t& h) {
  x = in.Short();
  y = in.Short();
  w = in.Short();
  h = in.Short();
}

DialogItem ReadItem(Cursor& in, bool extended) {
  DialogItem item;
  in.AlignToDword();
  // The extended form puts the two styles in the opposite order, adds a help id and widens the
  // control's id from 16 to 32 bits.
  if (extended) {
    item.helpId = in.Dword();
    item.extendedStyle = in.Dword();
    item.style = in.Dword();
  } else {
    item.style = in.Dword();
    item.extendedStyle = in.Dword();
  }
  ReadGeometry(in, item.x, item.y, item.width, item.height);
  item.id = extended ? in.Dword() : in.Word();
  in.NameOrOrdinal(item.className, item.classOrdinal);
  // Read to move past it but not kept: a control whose text is an ordinal ends up with empty text.
  std::uint16_t textOrdinal = 0;
  in.NameOrOrdinal(item.text, textOrdinal);
  item.extraBytes = in.Word();
  in.Skip(item.extraBytes);
  return item;
}

// The dialog's own fields up to its first control; returns the control count.
std::uint16_t ReadHeader(Cursor& in, const std::vector<std::uint8_t>& bytes, DialogTemplate& out) {
  // An extended template starts with version 1 and the signature 0xFFFF.
  out.extended = bytes.size() >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
  if (out.extended) {
    in.Skip(4);
    out.helpId = in.Dword();
    out.extendedStyle = in.Dword();
    out.style = in.Dword();
  } else {
    out.style = in.Dword();
    out.extendedStyle = in.Dword();
  }
  std::uint16_t itemCount = in.Word();
  ReadGeometry(in, out.x, out.y, out.width, out.height);
  in.NameOrOrdinal(out.menu, out.menuOrdinal);
  in.NameOrOrdinal(out.windowClass, out.windowClassOrdinal);
  out.caption = in.String();
  // The font fields exist only with this style bit; reading them without it would shift every
  // control after them.
  if (out.style & kSetFont) {
    out.pointSize = in.Word();
    if (out.extended) {
      out.weight = in.Word();
      out.italic = in.Byte();
      out.charset = in.Byte();
    }
    out.typeface = in.String();
  }
  return itemCount;
}

}  // namespace

bool ParseDialogTemplate(const std::vector<std::uint8_t>& bytes, DialogTemplate& out) {
  Cursor in(bytes);
  out = DialogTemplate{};
  std::uint16_t itemCount = ReadHeader(in, bytes, out);
  // A template cut short ends the loop early, and its last item may then hold zeros for the fields
  // that were not there.
  for (std::uint16_t i = 0; i < itemCount && in.ok(); ++i) out.items.push_back(ReadItem(in, out.extended));
  out.parsedSize = in.position();
  return in.ok();
}
