// The two dialog templates, read back from the module's bytes: the dialog
// code and the hosts see exactly these styles, sizes, ids and classes.
#include <gtest/gtest.h>

#include "DialogTemplate.h"
#include "ResourceModule.h"

#include <commctrl.h>

#include <ostream>
#include <string>

namespace {

// Ordinals by which a template can name the system's own window classes. A class without an
// ordinal is stored by name, which leaves 0 free to mark it here.
constexpr std::uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82;
const std::u16string kFont = u"ＭＳ Ｐゴシック";

// Positions and sizes are in dialog units, just as the template stores them, so the expected
// numbers do not depend on the screen or on the font's metrics.
struct ExpectedItem {
  std::uint32_t id;
  std::uint16_t classOrdinal;  // 0: by name, "msctls_trackbar32"
  const char16_t* text;
  std::int16_t x, y, width, height;
  std::uint32_t style;
  std::uint32_t extendedStyle;
};

// The filter dialog's controls in template (and tab) order.
const ExpectedItem kFilterItems[] = {
    {1, kButton, u"OK", 86, 7, 50, 14, 0x50010001, 0},
    {2, kButton, u"ｷｬﾝｾﾙ", 86, 24, 50, 14, 0x50010000, 0},
    {1007, kStatic, u"", 7, 7, 64, 64, 0x50000107, 0},
    {1009, kButton, u"オプション", 7, 94, 129, 54, 0x50000007, 0},
    {1002, kButton, u"+", 12, 74, 13, 15, 0x50010000, 0},
    {1003, kButton, u"-", 54, 74, 13, 15, 0x50010000, 0},
    {1008, kStatic, u"100%", 28, 74, 24, 15, 0x50020201, 0},
    {1010, kStatic, u"Brightness", 15, 110, 32, 12, 0x50020200, 0},
    {1011, kEdit, u"", 100, 110, 25, 12, 0x50810080, 0},
    {1012, 0, u"Slider1", 10, 126, 120, 12, 0x50000018, 0},
};

// One static control fills the box: 7 units in from the left and top, and 162 - 7 - 148 = 7 units
// from the right edge as well.
const ExpectedItem kAboutItems[] = {
    {1001, kStatic, u"", 7, 7, 148, 86, 0x50020001, 0x10},
};

// The template's own fields; the rest are the same in both: no extended
// style, position 0, 0, no menu, no class, a 9 point font.
struct ExpectedTemplate {
  const char* name;
  WORD id;
  bool extended;  // an extended template also carries the font's weight, italic and charset
  std::uint32_t style;
  std::int16_t width, height;
  const char16_t* caption;
  // Points at one of the arrays above and does not own it. The tests index it up to itemCount, so
  // that number must change together with the array.
  const ExpectedItem* items;
  std::size_t itemCount;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's own
// namespace. Without it a parameter would be printed as a dump of its bytes, pointers included.
void PrintTo(const ExpectedTemplate& t, std::ostream* os) { *os << t.name; }

const ExpectedTemplate kTemplates[] = {
    // A popup with a modal frame, no caption and no system menu.
    {"AboutBox", 101, true, 0x800000C0, 162, 100, u"", kAboutItems, 1},
    // The filter dialog's ten controls in tab order.
    {"FilterDialog", 102, false, 0x80C800C0, 143, 155, u"ﾀﾞｲｱﾛｸﾞ", kFilterItems, 10},
};

class DialogTemplateTest : public ::testing::TestWithParam<ExpectedTemplate> {
 protected:
  // Uses EXPECT because the ASSERT macros can only return from a void function. After a failure
  // the caller still gets a DialogTemplate and goes on to compare it, so the first failure
  // reported is the one to look at.
  DialogTemplate Load(WORD id) {
    std::vector<std::uint8_t> bytes = module_.Bytes(5 /* RT_DIALOG */, id);
    DialogTemplate dialog;
    EXPECT_FALSE(bytes.empty()) << "no template " << id << " in language 0x0411";
    EXPECT_TRUE(ParseDialogTemplate(bytes, dialog)) << "template " << id << " is truncated";
    EXPECT_EQ(dialog.parsedSize, bytes.size()) << "bytes after the last control";
    return dialog;
  }

  // GoogleTest builds a new fixture for each test, so every test and parameter opens the module
  // anew and shares no state with the others.
  ResourceModule module_{ModuleUnderTest()};
};

void ExpectItems(const DialogTemplate& dialog, const ExpectedItem* expected, std::size_t count) {
  // The loop indexes both lists up to count, so a wrong size has to end the helper here. ASSERT
  // leaves only this function; the caller loses nothing, because this is its last step.
  ASSERT_EQ(dialog.items.size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    const DialogItem& item = dialog.items[i];
    const ExpectedItem& want = expected[i];
    SCOPED_TRACE(testing::Message() << "control #" << i + 1 << ", id " << want.id);
    EXPECT_EQ(item.id, want.id);
    EXPECT_EQ(item.classOrdinal, want.classOrdinal);
    // A class is given either by ordinal or by name: with an ordinal the name must be empty, and
    // with ordinal 0 it must be the trackbar's.
    EXPECT_EQ(item.className, want.classOrdinal ? u"" : u"msctls_trackbar32");
    EXPECT_EQ(item.text, want.text);
    EXPECT_EQ(item.x, want.x);
    EXPECT_EQ(item.y, want.y);
    EXPECT_EQ(item.width, want.width);
    EXPECT_EQ(item.height, want.height);
    EXPECT_EQ(item.style, want.style);
    EXPECT_EQ(item.extendedStyle, want.extendedStyle);
    // The plain template format has no help id for a control, so for the filter dialog this checks
    // the value the parser leaves there, and for the extended template the stored one.
    EXPECT_EQ(item.helpId, 0u);
    EXPECT_EQ(item.extraBytes, 0u);
  }
}

TEST_P(DialogTemplateTest, HoldsTheStylesSizesAndControlsTheDialogCodeExpects) {
  const ExpectedTemplate& want = GetParam();
  DialogTemplate dialog = Load(want.id);
  EXPECT_EQ(dialog.extended, want.extended);
  EXPECT_EQ(dialog.style, want.style);
  EXPECT_EQ(dialog.extendedStyle, 0u);
  EXPECT_EQ(dialog.x, 0);
  EXPECT_EQ(dialog.y, 0);
  EXPECT_EQ(dialog.width, want.width);
  EXPECT_EQ(dialog.height, want.height);
  EXPECT_EQ(dialog.menu, u"");
  EXPECT_EQ(dialog.menuOrdinal, 0u);
  EXPECT_EQ(dialog.windowClass, u"");
  EXPECT_EQ(dialog.windowClassOrdinal, 0u);
  EXPECT_EQ(dialog.caption, want.caption);
  EXPECT_EQ(dialog.pointSize, 9u);
  EXPECT_EQ(dialog.typeface, kFont);
  // A plain template has no bytes for these four fields, so they are compared only where the
  // format stores them.
  if (want.extended) {
    EXPECT_EQ(dialog.helpId, 0u);
    EXPECT_EQ(dialog.weight, 0u);
    EXPECT_EQ(dialog.italic, 0u);
    EXPECT_EQ(dialog.charset, 1u);
  }
  ExpectItems(dialog, want.items, want.itemCount);
}

// TRUE for WM_INITDIALOG lets the dialog manager set the default focus; FALSE for every other
// message leaves the handling to its default.
INT_PTR CALLBACK KeepDefaults(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The buffer starts zeroed, so a failed call yields an empty string, which matches no expected
// class.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The dialog manager itself accepts the template and makes every control of
// the class the dialog code expects.
TEST_P(DialogTemplateTest, TheDialogManagerBuildsItWithTheControlsClasses) {
  const ExpectedTemplate& want = GetParam();
  // The trackbar class must be registered before the dialog is created. A control of an unknown
  // class would make the creation fail as a whole.
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&classes));
  HMODULE module = LoadLibraryA(ModuleUnderTest());
  ASSERT_NE(module, nullptr);
  HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(want.id), nullptr, KeepDefaults, 0);
  ASSERT_NE(dialog, nullptr);
  for (std::size_t i = 0; i < want.itemCount; ++i) {
    const ExpectedItem& item = want.items[i];
    HWND control = GetDlgItem(dialog, item.id);
    ASSERT_NE(control, nullptr) << item.id;
    // A window reports its class by name even when the template gave an ordinal, so the ordinals
    // are turned into names first.
    const wchar_t* expected = item.classOrdinal == kButton   ? L"Button"
                              : item.classOrdinal == kEdit   ? L"Edit"
                              : item.classOrdinal == kStatic ? L"Static"
                                                             : L"msctls_trackbar32";
    EXPECT_EQ(ClassOf(control), expected) << item.id;
  }
  // The longer caption, ﾀﾞｲｱﾛｸﾞ, takes 7 UTF-16 units because each sound mark is a unit of its
  // own; with the closing zero it fits into 16. A longer caption would be cut and the comparison
  // would fail.
  wchar_t caption[16] = {};
  GetWindowTextW(dialog, caption, 16);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(caption)), want.caption);
  // The dialog was created from the module, so it goes before the module is released.
  DestroyWindow(dialog);
  FreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogTemplateTest, testing::ValuesIn(kTemplates),
                         [](const testing::TestParamInfo<ExpectedTemplate>& info) {
                           // The name becomes the suffix of the test's name, as in
                           // TheDialogManagerBuildsItWithTheControlsClasses/AboutBox. GoogleTest
                           // wants such suffixes unique and without spaces or punctuation.
                           return std::string(info.param.name);
                         });

}  // namespace
