// filterhost on input it cannot use: a clear message, a nonzero exit code,
// and no file written or lost.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>

#include "FilterHostBadFiles.h"
#include "HostProcess.h"
#include "TestImages.h"

namespace {

constexpr unsigned exitBadInput = 1;
constexpr unsigned exitPluginFailed = 2;

// The path must not end in a backslash: by the usual Windows argument rules a backslash before the
// closing quote escapes it, and the argument would run on into the next one.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

class FilterHostBadInput : public testing::Test {
 protected:
  std::string host = TestProgramFolder() + "hosts\\filterhost.exe";
  std::string plugin = TestProgramFolder() + "Spectravelle.8bf";
  std::string folder;
  std::string input;

  void SetUp() override {
    // Named after the running test, so no test finds the files of another.
    folder = FreshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
    input = folder + "in.png";
    Image image;
    image.width = 4;
    image.height = 3;
    image.colourPlanes = 1;
    // 4 x 3 samples in one plane. The --rect case 0,0,9,9 counts on a picture this small.
    image.samples.assign(12, 100);
    std::string error;
    // A fatal failure in SetUp keeps the test body from running without its input.
    ASSERT_TRUE(WritePng(input, image, error)) << error;
  }

  // Options given here replace the default, so a caller that still wants --quiet has to repeat it.
  ProcessOutcome Run(const std::string& pluginPath, const std::string& in, const std::string& out,
                     const std::string& options = "--quiet") {
    return RunProcess(host, options + " " + Quoted(pluginPath) + " " + Quoted(in) + " " + Quoted(out));
  }
};

void ExpectMessage(const ProcessOutcome& run, unsigned code, const std::string& words) {
  EXPECT_EQ(run.exitCode, code) << run.output;
  EXPECT_NE(run.output.find(words), std::string::npos) << run.output;
}

// A message is a sentence: no "()" of a reason that was missing.
void ExpectNoEmptyReason(const ProcessOutcome& run) {
  EXPECT_EQ(run.output.find("()"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("(null)"), std::string::npos) << run.output;
}

}  // namespace

TEST_F(FilterHostBadInput, AMissingInputIsNamed) {
  ProcessOutcome run = Run(plugin, folder + "missing.png", folder + "out.png");
  ExpectMessage(run, exitBadInput, "cannot open");
  EXPECT_FALSE(FileExists(folder + "out.png"));
}

TEST_F(FilterHostBadInput, AnInputThatIsNoPngIsNamed) {
  // The temporary stream closes at the end of the statement, so the file is complete before
  // filterhost opens it.
  std::ofstream(folder + "text.png") << "plain text\n";
  ProcessOutcome run = Run(plugin, folder + "text.png", folder + "out.png");
  ExpectMessage(run, exitBadInput, "is not a PNG");
  EXPECT_FALSE(FileExists(folder + "out.png"));
}

TEST_F(FilterHostBadInput, AnUnwritableOutputLosesNothing) {
  ProcessOutcome run = Run(plugin, input, folder + "no-such-folder\\out.png");
  ExpectMessage(run, exitBadInput, "cannot write");
  // The second way to fail: the folder exists, but the output's own name is taken by a folder.
  CreateDirectoryA((folder + "taken").c_str(), nullptr);
  run = Run(plugin, input, folder + "taken");
  ExpectMessage(run, exitBadInput, "cannot write");
  EXPECT_TRUE(FileExists(folder + "taken\\"));
  // The partial file beside the output must be gone after the failure too, not only the output
  // missing.
  EXPECT_FALSE(FileExists(folder + "taken.filterhost-partial"));
  Image kept;
  std::string error;
  EXPECT_TRUE(ReadImage(input, kept, error)) << error;
}

TEST_F(FilterHostBadInput, AFileThatIsNoPluginIsNamed) {
  ExpectMessage(Run(input, input, folder + "out.png"), exitPluginFailed, "is not a Windows module");
  ExpectMessage(Run(folder + "none.8bf", input, folder + "out.png"), exitPluginFailed, "cannot find");
  char systemFolder[MAX_PATH];
  GetSystemDirectoryA(systemFolder, MAX_PATH);
  // A real Windows module, so it gets past the check that stopped the PNG above and has to be
  // refused for not being a plug-in.
  ExpectMessage(Run(std::string(systemFolder) + "\\version.dll", input, folder + "out.png"),
                exitPluginFailed, "is not a plug-in");
  EXPECT_FALSE(FileExists(folder + "out.png"));
}

TEST_F(FilterHostBadInput, BadOptionsAreNamedWithTheUsage) {
  ExpectMessage(Run(plugin, input, folder + "out.png", "--rect 1,2,3"), exitBadInput, "--rect wants");
  // Four numbers, so the option parses; only against the 4 x 3 picture does the rectangle prove
  // too large.
  ExpectMessage(Run(plugin, input, folder + "out.png", "--rect 0,0,9,9"), exitBadInput,
                "reaches outside");
  ExpectMessage(Run(plugin, input, folder + "out.png", "--frobnicate"), exitBadInput, "usage:");
  ExpectMessage(Run(plugin, input, folder + "out.png", "--brightnes 5"), exitBadInput, "unknown option --brightnes");
  // The argument that follows --repeat is the plug-in's path, which cannot serve as its value.
  ExpectMessage(Run(plugin, input, folder + "out.png", "--repeat"), exitBadInput, "--repeat wants");
  // Run always passes three files, so this case calls RunProcess itself with one.
  ExpectMessage(RunProcess(host, Quoted(plugin)), exitBadInput, "wants three files");
}

// 16000 x 16000 gray samples: the host can hold them, the plug-in's float
// planes cannot fit in a 32-bit process. A run-length TGA of one value
// holds them in 4 MB, which is written and decoded far faster than a PNG.
TEST_F(FilterHostBadInput, AnImageTooLargeForA32BitProcessGivesOutOfMemory) {
  if (sizeof(void*) > 4) GTEST_SKIP() << "a 64-bit process can hold every image a host can pass";
  const uint32_t side = 16000;
  // Width and height go low byte first: 16000 is 0x3E80, stored as 0x80, 0x3E.
  Bytes tga = {0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(side), uint8_t(side >> 8), uint8_t(side),
               uint8_t(side >> 8), 8, 0};
  const Bytes packet = {0xFF, 0};  // 128 pixels of 0
  // 16000 * 16000 / 128 is exactly 2,000,000 packets of two bytes. A side whose square is not a
  // multiple of 128 would leave the last pixels out. Reserving first avoids regrowing a large
  // buffer in a 32-bit process.
  tga.reserve(tga.size() + size_t(side) * side / 128 * 2);
  for (size_t i = 0; i < size_t(side) * side / 128; ++i) tga.insert(tga.end(), packet.begin(), packet.end());
  std::string large = folder + "large.tga";
  ASSERT_TRUE(WriteBytes(large, tga));
  tga = {};
  ProcessOutcome run = Run(plugin, large, folder + "out.png");
  // Exit code 2 rather than 1 shows that the reader took the file and the failure came from the
  // plug-in.
  ExpectMessage(run, exitPluginFailed, "reported -108");
  EXPECT_NE(run.output.find("out of memory"), std::string::npos) << run.output;
  EXPECT_FALSE(FileExists(folder + "out.png"));
}

// The render finds no memory left, as for an image too large for its
// process, in both builds: its continue selector runs in a process whose
// memory is taken (OutOfMemory.8bf).
TEST_F(FilterHostBadInput, ARenderWithoutMemoryGivesOutOfMemory) {
  Image image;
  image.width = image.height = 1024;
  image.colourPlanes = 1;
  // One megabyte of samples is modest for either build, so the failure expected here does not hang
  // on the picture's size.
  image.samples.assign(size_t(1024) * 1024, 7);
  std::string error, picture = folder + "1024.png";
  ASSERT_TRUE(WritePng(picture, image, error)) << error;
  ProcessOutcome run = Run(TestProgramFolder() + "OutOfMemory.8bf", picture, folder + "out.png");
  // The selector's name in the message pins the failure to the render; running out of memory at an
  // earlier step would not pass.
  ExpectMessage(run, exitPluginFailed, "reported -108 at the continue selector");
  EXPECT_NE(run.output.find("out of memory"), std::string::npos) << run.output;
  EXPECT_FALSE(FileExists(folder + "out.png"));
}

namespace {

// The make member is a plain function pointer, so the lambdas in the table cannot capture
// anything; each builds its file from scratch.
struct DamagedPng {
  const char* name;
  const char* phrase;
  Bytes (*make)();
};

// The fixed seed gives the same file on each call. Chunk 0 is IHDR and chunk 1 the image data,
// which the cases below index by number.
std::vector<PngChunk> SmallPngChunks() { return PngChunks(EncodePng(NoiseImage(5, 4, 3, false, 8, 21))); }

// Flips one bit of the stored CRC and leaves the data whole, so nothing but the CRC check can
// refuse the file. A PNG starts with 8 signature bytes, and a chunk takes 12 bytes besides its
// data: length, type and CRC. For chunk 0 with its 13 data bytes the changed byte is 8 + 8 + 13 =
// 29; for chunk 1 the walk first moves to 8 + 12 + 13 = 33. The index must be that of an existing
// chunk.
Bytes FlipCrc(size_t chunk) {
  std::vector<PngChunk> chunks = SmallPngChunks();
  Bytes png = PngFromChunks(chunks);
  size_t at = 8;
  for (size_t i = 0; i < chunk; ++i) at += 12 + chunks[i].data.size();
  png[at + 8 + chunks[chunk].data.size()] ^= 0x01;
  return png;
}

const DamagedPng kDamagedPngs[] = {
    {"broken-zlib.png", "not a valid zlib stream",
     [] {
       std::vector<PngChunk> chunks = SmallPngChunks();
       // PngChunk holds no CRC, so PngFromChunks works one out for these bytes; the chunk passes
       // its check and the fault shows only when the data is inflated.
       chunks[1].data = {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x12, 0x34, 0x56};
       return PngFromChunks(chunks);
     }},
    {"wrong-ihdr-crc.png", "IHDR chunk fails its CRC check", [] { return FlipCrc(0); }},
    {"wrong-idat-crc.png", "IDAT chunk fails its CRC check", [] { return FlipCrc(1); }},
    {"cut-in-iend-crc.png", "ends inside its IEND chunk's CRC",
     [] {
       Bytes png = PngFromChunks(SmallPngChunks());
       // IEND has no data and ends in its four CRC bytes, so two of them remain and all the image
       // data is still there.
       png.resize(png.size() - 2);
       return png;
     }},
};

}  // namespace

// Each of these was accepted (or crashed filterhost) and replaced the output.
TEST_F(FilterHostBadInput, DamagedPngsAreRefusedAndReplaceNothing) {
  const Bytes earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  for (const DamagedPng& damaged : kDamagedPngs) {
    SCOPED_TRACE(damaged.name);
    Bytes png = damaged.make();
    std::string in = folder + damaged.name, out = folder + "out.png";
    ASSERT_TRUE(WriteBytes(in, png));
    // Written anew for each case, so an output replaced in one case cannot affect the check of the
    // next.
    ASSERT_TRUE(WriteBytes(out, earlier));
    ProcessOutcome run = Run(plugin, in, out);
    ExpectMessage(run, exitBadInput, damaged.phrase);
    EXPECT_NE(run.output.find(in), std::string::npos) << run.output;
    ExpectNoEmptyReason(run);
    EXPECT_EQ(ReadBytes(out), earlier);
    EXPECT_EQ(ReadBytes(in), png);
  }
}

TEST_F(FilterHostBadInput, ACutFileSaysWhereItEnds) {
  Bytes png = ReadBytes(input);
  // Three places to stop: somewhere in the middle; 5 bytes early, which leaves 7 of IEND's 12
  // bytes, its length and three letters of its type; and at 20, which is the signature, IHDR's
  // length and type, and 4 of its 13 data bytes.
  for (size_t size : {png.size() / 2, png.size() - 5, size_t(20)}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(WriteBytes(folder + "cut.png", Bytes(png.begin(), png.begin() + long(size))));
    ProcessOutcome run = Run(plugin, folder + "cut.png", folder + "out.png");
    ExpectMessage(run, exitBadInput, "cut short");
    ExpectNoEmptyReason(run);
    EXPECT_FALSE(FileExists(folder + "out.png"));
  }
}

TEST_F(FilterHostBadInput, AFolderAsInputIsNamedAsOne) {
  // The folder's path ends in a separator. Dropping it also keeps Quoted from ending in an escaped
  // quote.
  ProcessOutcome run = Run(plugin, folder.substr(0, folder.size() - 1), folder + "out.png");
  ExpectMessage(run, exitBadInput, "is a folder, not an image");
  EXPECT_FALSE(FileExists(folder + "out.png"));
}

TEST_F(FilterHostBadInput, TheInputIsReplacedOnlyWhenAsked) {
  Bytes original = ReadBytes(input);
  // The same file under a different string, so comparing the two arguments as text would not
  // notice it.
  std::string otherSpelling = folder + ".\\in.png";
  for (const std::string& output : {input, otherSpelling}) {
    SCOPED_TRACE(output);
    ProcessOutcome run = Run(plugin, input, output);
    ExpectMessage(run, exitBadInput, "is the input image itself; give --overwrite-input");
    EXPECT_EQ(ReadBytes(input), original);
  }
  ASSERT_TRUE(WriteBytes(folder + "mask.png", ReadBytes(input)));
  ProcessOutcome masked = Run(plugin, input, folder + "mask.png", "--quiet --mask " + Quoted(folder + "mask.png"));
  ExpectMessage(masked, exitBadInput, "is the mask");
  // Repeats --quiet because the options argument replaces the default.
  ProcessOutcome asked = Run(plugin, input, input, "--quiet --overwrite-input");
  ExpectMessage(asked, 0, "wrote");
  EXPECT_NE(ReadBytes(input), original);
}

// The whole corpus in one batch: each file refused by name, nothing written,
// nothing changed, and the batch's exit code says so.
TEST_F(FilterHostBadInput, TheBadFilesCorpusIsRefusedFileByFile) {
  std::vector<BadFile> corpus = BadFileCorpus();
  std::string args = "--quiet " + Quoted(plugin) + " --out-dir " + Quoted(folder + "out");
  for (const BadFile& bad : corpus) {
    ASSERT_TRUE(WriteBytes(folder + bad.name, bad.bytes));
    // Windows limits a command line to 32767 characters, and the folder is repeated for each file,
    // so a growing corpus or a deep test folder uses that up.
    args += " " + Quoted(folder + bad.name);
  }
  ProcessOutcome run = RunProcess(host, args);
  EXPECT_EQ(run.exitCode, exitBadInput);
  ExpectNoEmptyReason(run);
  for (const BadFile& bad : corpus) {
    SCOPED_TRACE(bad.name);
    std::string line = "filterhost: " + folder + bad.name;
    size_t at = run.output.find(line);
    ASSERT_NE(at, std::string::npos) << run.output;
    // When no line break follows, find returns npos and the huge count makes substr take the rest
    // of the output. Cutting at the line keeps a phrase in another file's message from counting
    // for this one.
    std::string message = run.output.substr(at, run.output.find('\n', at) - at);
    EXPECT_NE(message.find(bad.phrase), std::string::npos) << message;
    EXPECT_EQ(ReadBytes(folder + bad.name), bad.bytes);
  }
  EXPECT_NE(run.output.find("0 of " + std::to_string(corpus.size()) + " images filtered"), std::string::npos)
      << run.output;
  // The search fails both when the output folder was never made and when it holds no PNG; either
  // will do. The name is read only if the check fails, which is when the search has filled it in.
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "out\\*.png").c_str(), &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "wrote " << found.cFileName;
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
}
