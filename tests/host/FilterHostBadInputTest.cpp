// filterhost on input it cannot use: a clear message, a nonzero exit code,
// and no file written or lost.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>

#include "HostProcess.h"
#include "Image.h"

namespace {

// Code 1 goes with files and options that cannot be used, code 2 with a plug-in that cannot be
// loaded or that reports an error.
constexpr unsigned exitBadInput = 1;
constexpr unsigned exitPluginFailed = 2;

// Keeps a path with spaces together as one argument.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// Every test starts from a valid input, so that the one argument it spoils accounts for the
// message it expects.
class FilterHostBadInput : public testing::Test {
 protected:
  std::string host = TestProgramFolder() + "hosts\\filterhost.exe";
  std::string plugin = TestProgramFolder() + "Spectravelle.8bf";
  std::string folder;
  std::string input;

  void SetUp() override {
    // The folder is named after the running test, so tests do not share their files.
    folder = FreshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
    input = folder + "in.png";
    Image image;
    image.width = 4;
    image.height = 3;
    image.colourPlanes = 1;
    // 4 x 3 pixels of one plane make 12 samples.
    image.samples.assign(12, 100);
    std::string error;
    ASSERT_TRUE(WritePng(input, image, error)) << error;
  }

  // Options given here replace --quiet rather than add to it, and always stand before the three
  // paths.
  ProcessOutcome Run(const std::string& pluginPath, const std::string& in, const std::string& out,
                     const std::string& options = "--quiet") {
    return RunProcess(host, options + " " + Quoted(pluginPath) + " " + Quoted(in) + " " + Quoted(out));
  }
};

// Looks for the words anywhere in the output, and prints the whole output on a mismatch. Its
// checks are not fatal, so a test goes on to its next case.
void ExpectMessage(const ProcessOutcome& run, unsigned code, const char* words) {
  EXPECT_EQ(run.exitCode, code) << run.output;
  EXPECT_NE(run.output.find(words), std::string::npos) << run.output;
}

}  // namespace

TEST_F(FilterHostBadInput, AMissingInputIsNamed) {
  ProcessOutcome run = Run(plugin, folder + "missing.png", folder + "out.png");
  ExpectMessage(run, exitBadInput, "cannot open");
  EXPECT_FALSE(FileExists(folder + "out.png"));
}

TEST_F(FilterHostBadInput, AnInputThatIsNoPngIsNamed) {
  std::ofstream(folder + "text.png") << "plain text\n";
  ProcessOutcome run = Run(plugin, folder + "text.png", folder + "out.png");
  ExpectMessage(run, exitBadInput, "is not a PNG");
  EXPECT_FALSE(FileExists(folder + "out.png"));
}

TEST_F(FilterHostBadInput, AnUnwritableOutputLosesNothing) {
  // The output fails in two ways: its parent folder does not exist, and then a folder already has
  // its name. The second must leave that folder in place and no partial file beside it.
  ProcessOutcome run = Run(plugin, input, folder + "no-such-folder\\out.png");
  ExpectMessage(run, exitBadInput, "cannot write");
  CreateDirectoryA((folder + "taken").c_str(), nullptr);
  run = Run(plugin, input, folder + "taken");
  ExpectMessage(run, exitBadInput, "cannot write");
  EXPECT_TRUE(FileExists(folder + "taken\\"));
  EXPECT_FALSE(FileExists(folder + "taken.filterhost-partial"));
  // Reading the input back shows that the failed writes did not cost the user the source image.
  Image kept;
  std::string error;
  EXPECT_TRUE(ReadPng(input, kept, error)) << error;
}

TEST_F(FilterHostBadInput, AFileThatIsNoPluginIsNamed) {
  // The three cases fail at successive stages: a PNG is no module at all, a missing path cannot be
  // found, and a system DLL is a real module but holds no plug-in.
  ExpectMessage(Run(input, input, folder + "out.png"), exitPluginFailed, "is not a Windows module");
  ExpectMessage(Run(folder + "none.8bf", input, folder + "out.png"), exitPluginFailed, "cannot find");
  char systemFolder[MAX_PATH];
  GetSystemDirectoryA(systemFolder, MAX_PATH);
  ExpectMessage(Run(std::string(systemFolder) + "\\version.dll", input, folder + "out.png"),
                exitPluginFailed, "is not a plug-in");
  EXPECT_FALSE(FileExists(folder + "out.png"));
}

TEST_F(FilterHostBadInput, BadOptionsAreNamedWithTheUsage) {
  ExpectMessage(Run(plugin, input, folder + "out.png", "--rect 1,2,3"), exitBadInput, "--rect wants");
  // A rectangle reaching to 9 lies outside the 4 x 3 input whichever way its numbers are ordered,
  // so it is well formed but does not fit.
  ExpectMessage(Run(plugin, input, folder + "out.png", "--rect 0,0,9,9"), exitBadInput,
                "reaches outside");
  ExpectMessage(Run(plugin, input, folder + "out.png", "--frobnicate"), exitBadInput, "usage:");
  // Calls RunProcess directly because Run always passes three paths, and here only one may be
  // given.
  ExpectMessage(RunProcess(host, Quoted(plugin)), exitBadInput, "wants three files");
}

// 16000 x 16000 gray samples: the host can hold them, the plug-in's float
// planes cannot fit in a 32-bit process.
TEST_F(FilterHostBadInput, AnImageTooLargeForA32BitProcessGivesOutOfMemory) {
  // At four bytes a float, one plane of 256,000,000 samples takes 1,024,000,000 bytes, a large
  // part of a 32-bit address space. A 64-bit process has room for it, so the test is skipped
  // there.
  if (sizeof(void*) > 4) GTEST_SKIP() << "a 64-bit process can hold every image a host can pass";
  Image image;
  image.width = image.height = 16000;
  image.colourPlanes = 1;
  image.samples.assign(size_t(16000) * 16000, 0);
  std::string error, large = folder + "large.png";
  ASSERT_TRUE(WritePng(large, image, error)) << error;
  image.samples = {};
  ProcessOutcome run = Run(plugin, large, folder + "out.png");
  // -108 is memFullErr; the host must show both the number and its meaning in words.
  ExpectMessage(run, exitPluginFailed, "reported -108");
  EXPECT_NE(run.output.find("out of memory"), std::string::npos) << run.output;
  EXPECT_FALSE(FileExists(folder + "out.png"));
}

// The render finds no memory left, as for an image too large for its
// process, in both builds: its continue selector runs in a process whose
// memory is taken (OutOfMemory.8bf).
TEST_F(FilterHostBadInput, ARenderWithoutMemoryGivesOutOfMemory) {
  Image image;
  // The image itself is modest, 1,048,576 samples, so the shortage comes from the plug-in's
  // process and not from the size.
  image.width = image.height = 1024;
  image.colourPlanes = 1;
  image.samples.assign(size_t(1024) * 1024, 7);
  std::string error, input = folder + "1024.png";
  ASSERT_TRUE(WritePng(input, image, error)) << error;
  ProcessOutcome run = Run(TestProgramFolder() + "OutOfMemory.8bf", input, folder + "out.png");
  // Naming the selector proves that the failure came in the render, not while loading or starting
  // the plug-in.
  ExpectMessage(run, exitPluginFailed, "reported -108 at the continue selector");
  EXPECT_NE(run.output.find("out of memory"), std::string::npos) << run.output;
  // The host must not leave an output file behind when the render fails after the input was read.
  EXPECT_FALSE(FileExists(folder + "out.png"));
}
