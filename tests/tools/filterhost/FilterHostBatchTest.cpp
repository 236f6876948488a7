// filterhost --out-dir: many images through one load of the plug-in.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "FilterHostBadFiles.h"
#include "FilterHostExpected.h"
#include "HostProcess.h"
#include "TestImages.h"
#include "resources/ResourceIds.h"

namespace {

constexpr unsigned exitBadInput = 1;

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

class FilterHostBatch : public testing::Test {
 protected:
  std::string host = TestProgramFolder() + "hosts\\filterhost.exe";
  std::string plugin = TestProgramFolder() + "Spectravelle.8bf";
  // Members are initialised in the order they are declared, so the folder must stay above outDir.
  // Only the path of outDir is made here; apart from the test that puts a file there first,
  // creating it is left to filterhost.
  std::string folder = FreshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string outDir = folder + "out";

  ProcessOutcome RunBatch(const std::string& options, const std::vector<std::string>& inputs) {
    std::string args = options + " " + Quoted(plugin) + " --out-dir " + Quoted(outDir);
    for (const std::string& input : inputs) args += " " + Quoted(input);
    return RunProcess(host, args);
  }

  // Returns the full path so that it can stand inside a list of inputs. That rules out ASSERT,
  // which needs a function returning void; a failed write is recorded and the test goes on.
  std::string Write(const std::string& name, const Bytes& bytes) {
    EXPECT_TRUE(WriteBytes(folder + name, bytes));
    return folder + name;
  }

  // The expectation starts from the input as the reader decodes it, so a JPEG's losses fall on
  // both sides and the samples can be compared exactly. A failed ASSERT leaves only this helper,
  // not the calling test.
  void ExpectFiltered(const std::string& input, const std::string& output, int16 brightness) {
    Image decoded, filtered;
    std::string error;
    ASSERT_TRUE(ReadImage(input, decoded, error)) << error;
    ASSERT_TRUE(ReadImage(output, filtered, error)) << error;
    EXPECT_EQ(filtered.samples, ExpectedResult(decoded, brightness).samples) << output;
  }
};

}  // namespace

TEST_F(FilterHostBatch, BadFilesAreRefusedAndTheGoodOnesStillWritten) {
  std::vector<PngChunk> chunks = PngChunks(EncodePng(NoiseImage(6, 5, 3, false, 8, 3)));
  Bytes badCrc = PngFromChunks(chunks);
  // 8 signature bytes, 12 + 13 for the whole IHDR chunk, then 8 for the length and type of the
  // next: byte 41. The stored CRC stays, so it no longer fits the data.
  badCrc[8 + 12 + 13 + 8] ^= 0xFF;  // the first byte of the image data
  // Good and bad inputs are mixed, and the last good one follows all four failures, so a batch
  // that stopped at an error would leave it unwritten.
  std::vector<std::string> inputs = {
      Write("first.png", EncodePng(NoiseImage(9, 7, 1, false, 16, 1))),
      Write("damaged.png", badCrc),
      Write("second.jpg", EncodeJpeg(PhotoLikeImage(12, 10, 3, 8, 2), 90)),
      Write("notes.png", Bytes{'t', 'e', 'x', 't'}),
      folder + "missing.png",
      folder.substr(0, folder.size() - 1),
      Write("third.tga", EncodeTga(NoiseImage(5, 8, 3, true, 8, 4), true)),
  };
  ProcessOutcome run = RunBatch("--quiet", inputs);
  EXPECT_EQ(run.exitCode, exitBadInput) << run.output;
  for (const char* words : {"damaged.png cannot be read as a PNG image: its IDAT chunk fails its CRC check",
                            "notes.png is not a PNG", "cannot open " , "is a folder, not an image",
                            "3 of 7 images filtered, 4 failed"})
    EXPECT_NE(run.output.find(words), std::string::npos) << words << "\n" << run.output;
  // No brightness option was given, so 50 is what the plug-in must use by itself. The first letter
  // of the name picks the input's extension.
  for (const char* name : {"first", "second", "third"})
    ExpectFiltered(folder + name + (name[0] == 'f' ? ".png" : name[0] == 's' ? ".jpg" : ".tga"),
                   outDir + "\\" + name + ".spectrum.png", 50);
  for (const char* name : {"damaged", "notes", "missing"})
    EXPECT_FALSE(FileExists(outDir + "\\" + name + ".spectrum.png")) << name;
  EXPECT_NE(run.output.find("first.png -> " + outDir + "\\first.spectrum.png: 9 x 7 gray, 16 bits"), std::string::npos)
      << run.output;
}

// One load of the plug-in, its parameters kept from image to image: the
// played brightness filters every image, not only the first.
TEST_F(FilterHostBatch, TheScriptedBrightnessAppliesToEveryImage) {
  std::vector<std::string> inputs;
  // The widths run 8, 9, 10 and only the middle image has alpha, so anything wrongly kept from one
  // image's size or layout would spoil the next.
  for (int i = 0; i < 3; ++i)
    inputs.push_back(Write("image" + std::to_string(i) + ".png", EncodePng(NoiseImage(8 + i, 6, 3, i == 1, 8, 10 + i))));
  ProcessOutcome run = RunBatch("--quiet --brightness 85", inputs);
  ASSERT_EQ(run.exitCode, 0u) << run.output;
  for (int i = 0; i < 3; ++i)
    ExpectFiltered(inputs[i], outDir + "\\image" + std::to_string(i) + ".spectrum.png", 85);
}

TEST_F(FilterHostBatch, AnOutputThatWouldReplaceAFileIsRefused) {
  Bytes png = EncodePng(NoiseImage(6, 6, 1, false, 8, 7));
  CreateDirectoryA((folder + "a").c_str(), nullptr);
  CreateDirectoryA((folder + "b").c_str(), nullptr);
  // Made before the run because an input has to lie in it already.
  CreateDirectoryA(outDir.c_str(), nullptr);
  // Both names share the stem photo, so both outputs would be photo.spectrum.png in the one output
  // folder.
  std::string first = Write("a\\photo.png", png), second = Write("b\\photo.jpg", EncodeJpeg(NoiseImage(6, 6, 3, false, 8, 1), 90));
  // This input is where photo.png's output would go.
  std::string taken = outDir + "\\photo.spectrum.png";
  ASSERT_TRUE(WriteBytes(taken, png));
  // The refusals must name both clashes, with an input and with another image's output. The third
  // input has an output name of its own and is still filtered, which the last check of this test
  // confirms.
  ProcessOutcome run = RunBatch("--quiet", {first, second, taken});
  EXPECT_EQ(run.exitCode, exitBadInput) << run.output;
  EXPECT_NE(run.output.find("which is the input " + taken), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("the output of " + first), std::string::npos) << run.output;
  EXPECT_EQ(ReadBytes(taken), png);
  EXPECT_TRUE(FileExists(outDir + "\\photo.spectrum.spectrum.png"));
}

TEST_F(FilterHostBatch, AnOutputFolderThatIsAFileIsRefusedAndKept) {
  Bytes png = EncodePng(NoiseImage(4, 4, 1, false, 8, 2));
  std::string input = Write("in.png", png), file = Write("notes.txt", Bytes{'n', 'o', 't', 'e', 's'});
  ProcessOutcome run = RunProcess(host, "--quiet " + Quoted(plugin) + " --out-dir " + Quoted(file) + " " + Quoted(input));
  EXPECT_EQ(run.exitCode, exitBadInput) << run.output;
  EXPECT_NE(run.output.find("cannot use " + file + " as the output folder: it is a file"), std::string::npos)
      << run.output;
  EXPECT_EQ(ReadBytes(file), (Bytes{'n', 'o', 't', 'e', 's'}));
  EXPECT_EQ(ReadBytes(input), png);
}

namespace {

// Travels through EnumWindows as its LPARAM: the process to look for goes in, the window found
// comes out.
struct Search {
  DWORD process;
  HWND dialog;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // A longer class name is cut to 15 characters, which cannot turn it into the 6 characters of
  // #32770, the class of standard Windows dialogs.
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  if (owner != search->process || !IsWindowVisible(window) || std::string(name) != "#32770") return TRUE;
  search->dialog = window;
  // FALSE ends the enumeration at the first match. EnumWindows then returns FALSE as well, so
  // DialogOf goes by the dialog member and not by that result.
  return FALSE;
}

// The process's visible dialog window, or null.
HWND DialogOf(DWORD process) {
  Search search{process, nullptr};
  EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
  return search.dialog;
}

}  // namespace

// The dialog opens for the first image only; what the user sets there
// filters them all. Any further dialog is cancelled and counted.
TEST_F(FilterHostBatch, TheDialogsBrightnessAppliesToEveryImage) {
  std::vector<std::string> inputs;
  for (int i = 0; i < 3; ++i)
    inputs.push_back(Write("dialog" + std::to_string(i) + ".png", EncodePng(NoiseImage(10, 7 + i, 1, false, 8, 30 + i))));
  std::string args = "--quiet --dialog " + Quoted(plugin) + " --out-dir " + Quoted(outDir);
  for (const std::string& input : inputs) args += " " + Quoted(input);
  // Started without waiting, since the dialog must be answered while filterhost runs.
  RunningProcess running = StartProcess(host, args);
  std::vector<HWND> seen;
  // Looks every 50 ms for at most 30 seconds. The unsigned subtraction stays right when the tick
  // count wraps, and continue still passes through the Sleep.
  for (DWORD start = GetTickCount(); !ProcessEnded(running) && GetTickCount() - start < 30000; Sleep(50)) {
    HWND dialog = DialogOf(running.id);
    // An answered dialog can still be visible on the next look, because the posted command may not
    // have been handled yet; without the list it would be counted twice.
    if (dialog == nullptr || std::find(seen.begin(), seen.end(), dialog) != seen.end()) continue;
    seen.push_back(dialog);
    // Setting the text returns after the edit field has taken it, so it is in place before OK is
    // posted. Posting, unlike sending, does not hold the test until the dialog has closed.
    if (seen.size() == 1) SetDlgItemTextA(dialog, IDC_BRIGHTNESS_EDIT, "70");
    PostMessageA(dialog, WM_COMMAND, seen.size() == 1 ? IDOK : IDCANCEL, 0);
  }
  ProcessOutcome run = FinishProcess(running, 10000);
  ASSERT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_EQ(seen.size(), 1u) << run.output;
  for (int i = 0; i < 3; ++i)
    ExpectFiltered(inputs[i], outDir + "\\dialog" + std::to_string(i) + ".spectrum.png", 70);
}
