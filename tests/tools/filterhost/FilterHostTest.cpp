// filterhost end to end: PNG files in, the plug-in run as a host runs it,
// PNG files out, compared with the engine's own result.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "FilterHostBadFiles.h"
#include "FilterHostExpected.h"
#include "HostProcess.h"
#include "TestImages.h"

namespace {

struct Case {
  const char* name;
  int colour;
  bool alpha;
  int depth;
  int width, height;
  const char* rect;  // --rect value, or null for the whole image
  bool mask;
  const char* host;  // the executable's name
  const char* extra; // further options
  int16 brightness;
};

const Case cases[] = {
    {"gray8", 1, false, 8, 32, 24, nullptr, false, "filterhost.exe", "", 50},
    {"gray16", 1, false, 16, 20, 13, nullptr, false, "filterhost.exe", "", 50},
    {"rgb8", 3, false, 8, 17, 9, nullptr, false, "filterhost.exe", "", 50},
    {"rgb16", 3, false, 16, 16, 16, nullptr, false, "filterhost.exe", "", 50},
    {"gray8_alpha", 1, true, 8, 12, 10, nullptr, false, "filterhost.exe", "", 50},
    {"rgb16_alpha", 3, true, 16, 11, 7, nullptr, false, "filterhost.exe", "", 50},
    {"rgb8_alpha_rect", 3, true, 8, 15, 11, "2,3,9,12", false, "filterhost.exe", "", 50},
    {"gray16_mask", 1, false, 16, 14, 12, nullptr, true, "filterhost.exe", "", 50},
    {"rgb8_rect_mask", 3, false, 8, 18, 10, "1,2,8,15", true, "filterhost.exe", "", 50},
    {"one_pixel", 1, false, 8, 1, 1, nullptr, false, "filterhost.exe", "", 50},
    {"brightness", 3, true, 8, 9, 9, nullptr, false, "filterhost.exe", "--brightness 80", 80},
    {"no_handle_suite", 3, true, 8, 10, 6, "1,1,5,9", false, "filterhost.exe",
     "--no-handle-suite --brightness 20", 20},
    {"fireworks", 3, false, 8, 13, 8, "0,2,8,11", false, "Fireworks.exe", "", 50},
    {"fireworks_no_suite", 1, false, 16, 9, 7, nullptr, false, "Fireworks.exe",
     "--no-handle-suite", 50},
    {"premiere", 1, true, 16, 10, 10, "3,0,9,10", false, "premiere.exe", "--brightness 65", 65},
};

Rect ParseRect(const char* text, const Image& image) {
  if (text == nullptr) return Rect{0, 0, int16(image.height), int16(image.width)};
  int t, l, b, r;
  std::sscanf(text, "%d,%d,%d,%d", &t, &l, &b, &r);
  return Rect{int16(t), int16(l), int16(b), int16(r)};
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

class FilterHostRun : public testing::Test {
 protected:
  std::string plugin = TestProgramFolder() + "Spectravelle.8bf";
  std::string HostPath(const char* name) { return TestProgramFolder() + "hosts\\" + name; }
  void WriteImage(const std::string& path, const Image& image) {
    std::string error;
    ASSERT_TRUE(WritePng(path, image, error)) << error;
  }
};

}  // namespace

TEST_F(FilterHostRun, ColourPlanesMatchTheEngineAndTheRestIsUnchanged) {
  uint32_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folder = FreshFolder(c.name);
    Image source = NoiseImage(c.width, c.height, c.colour, c.alpha, c.depth, seed++);
    WriteImage(folder + "in.png", source);
    Image mask;
    std::string args = c.extra;
    if (c.mask) {
      mask = NoiseImage(c.width, c.height, 1, false, 8, seed++);
      for (size_t i = 0; i < mask.samples.size(); i += 5) mask.samples[i] = 255;
      for (size_t i = 1; i < mask.samples.size(); i += 7) mask.samples[i] = 0;
      WriteImage(folder + "mask.png", mask);
      args += " --mask " + Quoted(folder + "mask.png");
    }
    if (c.rect != nullptr) args += std::string(" --rect ") + c.rect;
    args += " --quiet " + Quoted(plugin) + " " + Quoted(folder + "in.png") + " " + Quoted(folder + "out.png");
    ProcessOutcome run = RunProcess(HostPath(c.host), args);
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("recorded descriptor: Amnt (long) = " + std::to_string(c.brightness)),
              std::string::npos) << run.output;
    Image output;
    std::string error;
    ASSERT_TRUE(ReadImage(folder + "out.png", output, error)) << error;
    ASSERT_EQ(output.width, c.width);
    ASSERT_EQ(output.Planes(), source.Planes());
    ASSERT_EQ(output.bitDepth, c.depth);
    Image expected = ExpectedResult(source, ParseRect(c.rect, source), c.mask ? &mask : nullptr, c.brightness);
    EXPECT_EQ(output.samples, expected.samples);
    if (c.width > 1) {
      EXPECT_NE(output.samples, source.samples) << "the filter changed nothing";
    }
  }
}

TEST_F(FilterHostRun, RepeatedRunsKeepTheParameterBlock) {
  std::string folder = FreshFolder("repeat");
  Image source = NoiseImage(12, 9, 1, false, 8, 77);
  WriteImage(folder + "in.png", source);
  ProcessOutcome run = RunProcess(HostPath("filterhost.exe"),
                                  "--quiet --repeat 2 --brightness 30 " + Quoted(plugin) + " " +
                                      Quoted(folder + "in.png") + " " + Quoted(folder + "out.png"));
  ASSERT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_NE(run.output.find("run 2: recorded descriptor: Amnt (long) = 30"), std::string::npos) << run.output;
  Rect all{0, 0, 9, 12};
  Image twice = ExpectedResult(ExpectedResult(source, all, nullptr, 30), all, nullptr, 30);
  Image output;
  std::string error;
  ASSERT_TRUE(ReadImage(folder + "out.png", output, error)) << error;
  EXPECT_EQ(output.samples, twice.samples);
}

// A rectangle of no pixels is a mistake on the command line, not a run.
TEST_F(FilterHostRun, AnEmptyRectangleIsRefusedAndWritesNothing) {
  std::string folder = FreshFolder("empty_rect");
  Image source = NoiseImage(8, 8, 3, false, 8, 5);
  WriteImage(folder + "in.png", source);
  ProcessOutcome run = RunProcess(HostPath("filterhost.exe"), "--quiet --rect 3,2,3,7 " + Quoted(plugin) +
                                      " " + Quoted(folder + "in.png") + " " + Quoted(folder + "out.png"));
  EXPECT_EQ(run.exitCode, 1u) << run.output;
  EXPECT_NE(run.output.find("--rect 3,2,3,7 is empty"), std::string::npos) << run.output;
  EXPECT_FALSE(FileExists(folder + "out.png"));
}

// A 16-bit file holds values between those of the host's range: every
// sample the filter leaves alone (outside the rectangle, and alpha) comes
// back exactly as the file had it.
TEST_F(FilterHostRun, SixteenBitSamplesTheFilterLeavesComeBackExactly) {
  std::string folder = FreshFolder("sixteen_exact");
  const int width = 340, height = 220;
  std::vector<uint16_t> file(size_t(width) * height * 4);
  uint32_t state = 12345;
  for (uint16_t& v : file) v = uint16_t((state = state * 1103515245u + 12345u) >> 16);
  ASSERT_TRUE(WriteBytes(folder + "in.png", SixteenBitRgbaPng(width, height, file)));
  ProcessOutcome run = RunProcess(HostPath("filterhost.exe"), "--quiet --rect 10,20,211,331 " + Quoted(plugin) +
                                      " " + Quoted(folder + "in.png") + " " + Quoted(folder + "out.png"));
  ASSERT_EQ(run.exitCode, 0u) << run.output;
  Image source, output;
  std::string error;
  ASSERT_TRUE(ReadImage(folder + "in.png", source, error)) << error;
  ASSERT_TRUE(ReadImage(folder + "out.png", output, error)) << error;
  ASSERT_TRUE(output.fileSamples != nullptr);
  Image expected = ExpectedResult(source, Rect{10, 20, 211, 331}, nullptr, 50);
  EXPECT_EQ(output.samples, expected.samples);
  size_t kept = 0, changed = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool inside = y >= 10 && y < 211 && x >= 20 && x < 331;
      for (int p = 0; p < 4; ++p) {
        size_t i = (size_t(y) * width + x) * 4 + p;
        if (inside && p < 3) continue;
        ++kept;
        if ((*output.fileSamples)[i] != file[i]) ++changed;
      }
    }
  }
  EXPECT_EQ(changed, 0u) << "of " << kept << " samples the filter left alone";
}

// The brightness a user gives is the dialog's, 1 to 100; the test option
// plays any value as a damaged recording would.
TEST_F(FilterHostRun, TheBrightnessIsBoundedAndAnyScriptedValueStillPlays) {
  std::string folder = FreshFolder("brightness_bounds");
  Image source = NoiseImage(9, 7, 1, false, 8, 3);
  WriteImage(folder + "in.png", source);
  struct Case {
    const char* option;
    unsigned code;
    const char* words;
  } cases[] = {
      {"--brightness 0", 1, "--brightness wants a whole number from 1 to 100"},
      {"--brightness -5", 1, "not \"-5\""},
      {"--brightness 32768", 1, "from 1 to 100"},
      {"--brightness 70000", 1, "from 1 to 100"},
      {"--brightness 100", 0, "Amnt (long) = 100"},
      {"--test-scripted-amount 70000", 0, "Amnt (long) = 4464"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    DeleteFileA((folder + "out.png").c_str());
    ProcessOutcome run = RunProcess(HostPath("filterhost.exe"), std::string("--quiet ") + c.option + " " +
                                        Quoted(plugin) + " " + Quoted(folder + "in.png") + " " +
                                        Quoted(folder + "out.png"));
    EXPECT_EQ(run.exitCode, c.code) << run.output;
    EXPECT_NE(run.output.find(c.words), std::string::npos) << run.output;
    EXPECT_EQ(FileExists(folder + "out.png"), c.code == 0);
  }
}

namespace {

std::wstring Wide(const std::string& utf8) {
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), int(wide.size()))));
  return wide;
}

// An absolute name exactly as written: the system drops a trailing space
// of a name without the "\\?\" prefix.
std::wstring Exact(const std::string& utf8) { return L"\\\\?\\" + Wide(utf8); }

bool WideFileExists(const std::string& utf8) { return GetFileAttributesW(Exact(utf8).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs filterhost with a wide command line, as a shell does for any name.
ProcessOutcome RunWide(const std::string& program, const std::string& utf8Args) {
  std::string output = TestProgramFolder() + "wide-run-output.txt";
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileA(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = file;
  std::wstring commandLine = Wide("\"" + program + "\" " + utf8Args);
  PROCESS_INFORMATION process = {};
  ProcessOutcome outcome;
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    WaitForSingleObject(process.hProcess, 180000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    outcome.exitCode = code;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(file);
  std::ifstream in(output, std::ios::binary);
  outcome.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  in.close();
  DeleteFileA(output.c_str());
  return outcome;
}

}  // namespace

// Names beyond the ANSI code page, and a trailing space that the narrow
// functions drop, open, are written and are printed as UTF-8 lines with LF.
TEST_F(FilterHostRun, AnyFileNameIsReadWrittenAndPrinted) {
  std::string folder = FreshFolder("unicode_names");
  struct Name {
    const char* file;
    const char* spectrum;  // what a batch names its output
  } names[] = {
      {"\xE2\x98\x83.png", "\xE2\x98\x83.spectrum.png"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.png", "\xE6\x97\xA5\xE6\x9C\xAC.spectrum.png"},
      {"caf\xC3\xA9.png", "caf\xC3\xA9.spectrum.png"},
      {"trailing space.png ", "trailing space.spectrum.png"},
      {"space before .png", "space before .spectrum.png"},
  };
  Image source = NoiseImage(6, 5, 3, false, 8, 11);
  Bytes png = EncodePng(source);
  std::string batch;
  for (const Name& name : names) {
    SCOPED_TRACE(name.file);
    std::string input = folder + name.file, output = folder + name.file + " out.png";
    DeleteFileW(Exact(output).c_str());
    DeleteFileW(Exact(folder + "\xE2\x98\x83 spectra\\" + name.spectrum).c_str());
    HANDLE file = CreateFileW(Exact(input).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, png.data(), DWORD(png.size()), &written, nullptr);
    CloseHandle(file);
    ProcessOutcome run = RunWide(HostPath("filterhost.exe"), "--quiet " + Quoted(plugin) + " " + Quoted(input) + " " +
                                                                Quoted(output));
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find("wrote " + output + " ("), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\r'), std::string::npos) << "a CR in the output";
    EXPECT_TRUE(WideFileExists(output));
    batch += " " + Quoted(input);
  }
  std::string outDir = folder + "\xE2\x98\x83 spectra";
  ProcessOutcome run = RunWide(HostPath("filterhost.exe"), "--quiet " + Quoted(plugin) + " --out-dir " + Quoted(outDir) + batch);
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_EQ(run.output.find('\r'), std::string::npos) << "a CR in the output";
  for (const Name& name : names) {
    std::string output = outDir + "\\" + name.spectrum;
    EXPECT_NE(run.output.find(std::string(name.file) + " -> " + output + ": 6 x 5 RGB"), std::string::npos) << run.output;
    EXPECT_TRUE(WideFileExists(output)) << name.file;
  }
  std::string missing = folder + "\xE2\x98\x83 missing.png";
  run = RunWide(HostPath("filterhost.exe"), "--quiet " + Quoted(plugin) + " " + Quoted(missing) + " " + Quoted(folder + "x.png"));
  EXPECT_EQ(run.exitCode, 1u);
  EXPECT_NE(run.output.find("cannot open " + missing + ": "), std::string::npos) << run.output;
}
