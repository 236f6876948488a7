// The enable-expression evaluator of filterhost.
#include <gtest/gtest.h>

#include "EnableExpression.h"

namespace {

constexpr const char* kOurs = "in (PSHOP_ImageMode,GrayScaleMode,RGBMode,Gray16Mode,RGB48Mode)";

// Modes 0 to 15 are all tried, so a mode let in by mistake shows up as well as one left out.
TEST(EnableExpressionTest, OurExpressionAdmitsExactlyTheFourModes) {
  for (int mode = 0; mode < 16; ++mode) {
    EnableResult r = EvaluateEnableExpression(kOurs, {mode, ImageModeDepth(mode)});
    ASSERT_TRUE(r.valid) << r.error;
    EXPECT_EQ(r.enabled, mode == 1 || mode == 3 || mode == 10 || mode == 11) << ImageModeName(mode);
  }
}

struct Case {
  const char* expression;
  int mode;
  bool enabled;
};

// A row gives the mode alone, and ImageModeDepth supplies the depth: mode 11 has to satisfy a
// depth of 16, mode 3 one of 8. An "in" that lists no modes is valid and admits nothing.
TEST(EnableExpressionTest, OperatorsNamesAndPrecedence) {
  const Case cases[] = {
      {"true", 0, true},
      {"false", 0, false},
      {"PSHOP_ImageMode == RGBMode", 3, true},
      {"PSHOP_ImageMode == RGBMode", 4, false},
      {"PSHOP_ImageMode != RGBMode", 4, true},
      {"PSHOP_ImageDepth == 16", 11, true},
      {"PSHOP_ImageDepth == 16", 3, false},
      {"PSHOP_ImageDepth >= 8 && PSHOP_ImageDepth <= 8", 3, true},
      {"PSHOP_ImageDepth > 8 || PSHOP_ImageDepth < 8", 3, false},
      {"PSHOP_ImageDepth < 8", 0, true},
      {"!(PSHOP_ImageMode == CMYKMode)", 4, false},
      {"!!true", 0, true},
      {"false || true && false", 0, false},  // && binds tighter
      {"(false || true) && true", 0, true},
      {"in (PSHOP_ImageMode, IndexedColorMode)", 2, true},
      {"in (PSHOP_ImageMode)", 2, false},
      {"in(PSHOP_ImageMode,LabMode,Lab48Mode)", 12, true},
      {"  in ( PSHOP_ImageMode , DuotoneMode )  ", 8, true},
      {"PSHOP_ImageMode == 15", 15, true},
  };
  for (const Case& c : cases) {
    EnableResult r = EvaluateEnableExpression(c.expression, {c.mode, ImageModeDepth(c.mode)});
    // Checked first, because a row that expects false could otherwise pass on an expression that
    // failed to parse.
    ASSERT_TRUE(r.valid) << c.expression << ": " << r.error;
    EXPECT_EQ(r.enabled, c.enabled) << c.expression << " for mode " << c.mode;
  }
}

// The last two inputs, 10000 nested parentheses and 100000 negations, are balanced and complete,
// so it is their depth that has to be refused; the long number does not fit 64 bits. A refusal
// must leave enabled false and fill in the error.
TEST(EnableExpressionTest, MalformedExpressionsAreInvalidNotDisabled) {
  const std::string deep = std::string(10000, '(') + "true" + std::string(10000, ')');
  const std::string negations = std::string(100000, '!') + "true";
  const std::string cases[] = {
      "", "in (PSHOP_ImageMode, RGBMode", "in PSHOP_ImageMode", "PSHOP_Nonsense == 1", "RGBMode ==",
      "true false", "(true", "true)", "1 = 1", "99999999999999999999", "true && || false", deep, negations,
  };
  for (const std::string& expression : cases) {
    EnableResult r = EvaluateEnableExpression(expression, {3, 8});
    EXPECT_FALSE(r.valid) << expression.substr(0, 40);
    EXPECT_FALSE(r.enabled) << expression.substr(0, 40);
    EXPECT_FALSE(r.error.empty()) << expression.substr(0, 40);
  }
}

}  // namespace
