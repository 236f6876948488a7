// The two dialog templates, read back from the module's bytes: the dialog
// code and the hosts see exactly these styles, sizes, ids and classes.
#include <gtest/gtest.h>

#include "DialogTemplate.h"
#include "ResourceModule.h"

#include <commctrl.h>

namespace {

constexpr std::uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82;
const std::u16string kFont = u"ＭＳ Ｐゴシック";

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

const ExpectedItem kAboutItems[] = {
    {1001, kStatic, u"", 7, 7, 148, 86, 0x50020001, 0x10},
};

class DialogTemplateTest : public ::testing::Test {
 protected:
  DialogTemplate Load(WORD id) {
    std::vector<std::uint8_t> bytes = module_.Bytes(5 /* RT_DIALOG */, id);
    DialogTemplate dialog;
    EXPECT_FALSE(bytes.empty()) << "no template " << id << " in language 0x0411";
    EXPECT_TRUE(ParseDialogTemplate(bytes, dialog)) << "template " << id << " is truncated";
    EXPECT_EQ(dialog.parsedSize, bytes.size()) << "bytes after the last control";
    return dialog;
  }

  ResourceModule module_{ModuleUnderTest()};
};

template <std::size_t N>
void ExpectItems(const DialogTemplate& dialog, const ExpectedItem (&expected)[N]) {
  ASSERT_EQ(dialog.items.size(), N);
  for (std::size_t i = 0; i < N; ++i) {
    const DialogItem& item = dialog.items[i];
    const ExpectedItem& want = expected[i];
    SCOPED_TRACE(testing::Message() << "control #" << i + 1 << ", id " << want.id);
    EXPECT_EQ(item.id, want.id);
    EXPECT_EQ(item.classOrdinal, want.classOrdinal);
    EXPECT_EQ(item.className, want.classOrdinal ? u"" : u"msctls_trackbar32");
    EXPECT_EQ(item.text, want.text);
    EXPECT_EQ(item.x, want.x);
    EXPECT_EQ(item.y, want.y);
    EXPECT_EQ(item.width, want.width);
    EXPECT_EQ(item.height, want.height);
    EXPECT_EQ(item.style, want.style);
    EXPECT_EQ(item.extendedStyle, want.extendedStyle);
    EXPECT_EQ(item.helpId, 0u);
    EXPECT_EQ(item.extraBytes, 0u);
  }
}

TEST_F(DialogTemplateTest, AboutBoxIsExtendedPopupWithoutCaption) {
  DialogTemplate about = Load(101);
  EXPECT_TRUE(about.extended);
  EXPECT_EQ(about.style, 0x800000C0u);
  EXPECT_EQ(about.extendedStyle, 0u);
  EXPECT_EQ(about.helpId, 0u);
  EXPECT_EQ(about.x, 0);
  EXPECT_EQ(about.y, 0);
  EXPECT_EQ(about.width, 162);
  EXPECT_EQ(about.height, 100);
  EXPECT_EQ(about.menu, u"");
  EXPECT_EQ(about.menuOrdinal, 0u);
  EXPECT_EQ(about.windowClass, u"");
  EXPECT_EQ(about.windowClassOrdinal, 0u);
  EXPECT_EQ(about.caption, u"");
  EXPECT_EQ(about.pointSize, 9u);
  EXPECT_EQ(about.weight, 0u);
  EXPECT_EQ(about.italic, 0u);
  EXPECT_EQ(about.charset, 1u);
  EXPECT_EQ(about.typeface, kFont);
  ExpectItems(about, kAboutItems);
}

TEST_F(DialogTemplateTest, FilterDialogIsClassicWithTenControlsInTabOrder) {
  DialogTemplate filter = Load(102);
  EXPECT_FALSE(filter.extended);
  EXPECT_EQ(filter.style, 0x80C800C0u);
  EXPECT_EQ(filter.extendedStyle, 0u);
  EXPECT_EQ(filter.x, 0);
  EXPECT_EQ(filter.y, 0);
  EXPECT_EQ(filter.width, 143);
  EXPECT_EQ(filter.height, 155);
  EXPECT_EQ(filter.menu, u"");
  EXPECT_EQ(filter.menuOrdinal, 0u);
  EXPECT_EQ(filter.windowClass, u"");
  EXPECT_EQ(filter.windowClassOrdinal, 0u);
  EXPECT_EQ(filter.caption, u"ﾀﾞｲｱﾛｸﾞ");
  EXPECT_EQ(filter.pointSize, 9u);
  EXPECT_EQ(filter.typeface, kFont);
  ExpectItems(filter, kFilterItems);
}

INT_PTR CALLBACK KeepDefaults(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The dialog manager itself accepts both templates and makes every control
// of the class the dialog code expects.
TEST(DialogCreationTest, DialogManagerBuildsBothTemplates) {
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&classes));
  HMODULE module = LoadLibraryA(ModuleUnderTest());
  ASSERT_NE(module, nullptr);

  HWND about = CreateDialogParamW(module, MAKEINTRESOURCEW(101), nullptr, KeepDefaults, 0);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(ClassOf(GetDlgItem(about, 1001)), L"Static");
  DestroyWindow(about);

  HWND filter = CreateDialogParamW(module, MAKEINTRESOURCEW(102), nullptr, KeepDefaults, 0);
  ASSERT_NE(filter, nullptr);
  for (const ExpectedItem& item : kFilterItems) {
    HWND control = GetDlgItem(filter, item.id);
    ASSERT_NE(control, nullptr) << item.id;
    const wchar_t* expected = item.classOrdinal == kButton   ? L"Button"
                              : item.classOrdinal == kEdit   ? L"Edit"
                              : item.classOrdinal == kStatic ? L"Static"
                                                             : L"msctls_trackbar32";
    EXPECT_EQ(ClassOf(control), expected) << item.id;
  }
  wchar_t caption[16] = {};
  GetWindowTextW(filter, caption, 16);
  EXPECT_STREQ(caption, L"ﾀﾞｲｱﾛｸﾞ");
  DestroyWindow(filter);
  FreeLibrary(module);
}

}  // namespace
