/*
 * Parses and evaluates an enable expression in a single pass, without building a tree. Precedence
 * lies in the call chain: Or calls And, And calls Comparison, and so on down to Primary, which
 * goes back to Or for parentheses. The rules share the read position and the first error; once an
 * error is set, Accept matches nothing and Unary returns 0, so the loops end and the recursion
 * unwinds.
 */
#include "EnableExpression.h"

#include <cctype>
#include <cstring>

namespace {

// The index is the mode number that Lookup returns and ImageModeName takes, so the order matters:
// RGBMode is 3, RGB48Mode is 11.
const char* const kModeNames[] = {
    "BitmapMode", "GrayScaleMode", "IndexedMode", "RGBMode",    "CMYKMode",   "HSLMode",
    "HSBMode",    "MultichannelMode", "DuotoneMode", "LabMode", "Gray16Mode", "RGB48Mode",
    "Lab48Mode",  "CMYK64Mode", "DeepMultichannelMode", "Duotone16Mode"};
constexpr int kModeCount = 16;
// Deeply nested input must not exhaust the stack.
constexpr int kMaxDepth = 64;

// Recursive descent over the text; every rule returns the value it read.
class Evaluator {
 public:
  Evaluator(const std::string& text, const EnableContext& context) : text_(text), context_(context) {}

  EnableResult Run() {
    long value = Or();
    Skip();
    // Leftover text is an error, so "1 2" is refused instead of yielding 1.
    if (error_.empty() && position_ != text_.size()) Fail("unexpected text");
    if (!error_.empty()) return {false, false, error_};
    return {true, value != 0, {}};
  }

 private:
  // The right operand is parsed whatever value already holds, because a short circuit would leave
  // its text unread. And works the same way.
  long Or() {
    long value = And();
    while (Accept("||")) value = (And() != 0) | (value != 0);
    return value;
  }

  long And() {
    long value = Comparison();
    while (Accept("&&")) value = (Comparison() != 0) & (value != 0);
    return value;
  }

  // The two-character operators are tried first, or < would take the start of <=. Chains group
  // from the left: 3 > 2 > 1 becomes 1 > 1, which is 0.
  long Comparison() {
    long left = Unary();
    for (;;) {
      if (Accept("==")) left = left == Unary();
      else if (Accept("!=")) left = left != Unary();
      else if (Accept("<=")) left = left <= Unary();
      else if (Accept(">=")) left = left >= Unary();
      else if (Accept("<")) left = left < Unary();
      else if (Accept(">")) left = left > Unary();
      else return left;
    }
  }

  long Unary() {
    if (!error_.empty()) return 0;
    // Parentheses, ! and the arguments of in all recurse through here, so this one counter bounds
    // the whole descent.
    if (++depth_ > kMaxDepth) return Fail("expression nested too deeply");
    long value = Accept("!") ? Unary() == 0 : Primary();
    --depth_;
    return value;
  }

  long Primary() {
    long value = 0;
    Skip();
    if (Accept("(")) {
      value = Or();
      Expect(")");
    } else if (position_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[position_]))) {
      value = Number();
    } else {
      std::string name = Name();
      value = name == "in" ? In() : Lookup(name);
    }
    return value;
  }

  // in (x, a, b, ...)
  long In() {
    Expect("(");
    long subject = Or();
    // Stays false when x is the only argument. After a match the remaining arguments are still
    // parsed, so that the closing parenthesis is reached.
    bool found = false;
    while (error_.empty() && Accept(",")) found |= Or() == subject;
    Expect(")");
    return found;
  }

  long Lookup(const std::string& name) {
    if (name == "PSHOP_ImageMode") return context_.imageMode;
    if (name == "PSHOP_ImageDepth") return context_.imageDepth;
    if (name == "true") return 1;
    if (name == "false") return 0;
    for (int mode = 0; mode < kModeCount; ++mode)
      if (name == kModeNames[mode]) return mode;
    if (name == "IndexedColorMode") return 2;
    return Fail(name.empty() ? "expected a value" : "unknown name '" + name + "'");
  }

  long Number() {
    long value = 0;
    while (position_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[position_]))) {
      // Checked before the multiplication, so the largest value accepted is 1000000009, which fits
      // a 32-bit long.
      if (value > 100000000) return Fail("number too large");
      value = value * 10 + (text_[position_++] - '0');
    }
    return value;
  }

  std::string Name() {
    std::size_t start = position_;
    while (position_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[position_])) || text_[position_] == '_'))
      ++position_;
    return text_.substr(start, position_ - start);
  }

  bool Accept(const char* token) {
    if (!error_.empty()) return false;
    Skip();
    std::size_t length = std::strlen(token);
    if (text_.compare(position_, length, token) != 0) return false;
    position_ += length;
    return true;
  }

  void Expect(const char* token) {
    if (!Accept(token)) Fail(std::string("expected '") + token + "'");
  }

  void Skip() {
    while (position_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[position_]))) ++position_;
  }

  long Fail(const std::string& what) {
    if (error_.empty()) error_ = what + " at offset " + std::to_string(position_);
    return 0;
  }

  const std::string& text_;
  const EnableContext& context_;
  std::size_t position_ = 0;
  int depth_ = 0;
  std::string error_;
};

}  // namespace

EnableResult EvaluateEnableExpression(const std::string& expression, const EnableContext& context) {
  return Evaluator(expression, context).Run();
}

const char* ImageModeName(int imageMode) {
  return imageMode >= 0 && imageMode < kModeCount ? kModeNames[imageMode] : "";
}

// Modes 10 to 15 are the 16-bit ones; anything else but 0, numbers outside the table included,
// counts as 8.
int ImageModeDepth(int imageMode) {
  if (imageMode == 0) return 1;
  return imageMode >= 10 && imageMode <= 15 ? 16 : 8;
}
