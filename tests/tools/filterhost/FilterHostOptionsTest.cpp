// filterhost's command line: what each form parses to, what is refused and
// how, and where a batch writes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Options.h"
#include "OutputNames.h"

namespace {

// Puts a program name ahead of the arguments, since ParseOptions is given the whole argv and not
// only the options.
bool Parse(std::vector<const char*> args, Options& options, std::string& error) {
  args.insert(args.begin(), "filterhost");
  std::vector<char*> argv;
  // The pointers lead to string literals or to a live std::string, so the cast is sound only while
  // ParseOptions leaves the text unwritten.
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  return ParseOptions(int(argv.size()), argv.data(), options, error);
}

// The message is looked up with find, so a case may give just the telling part of the error, such
// as "--rect wants".
struct Refusal {
  std::vector<const char*> args;
  const char* message;
};

}  // namespace

TEST(FilterHostOptions, BadCommandLinesAreRefusedByName) {
  // Near misses such as --brightnes and --out-dirs show that a name must match in full. 9999999999
  // is past the 32-bit limit of 2147483647, and 5,0,1,9 has its four numbers but a bottom of 1
  // above its top of 5.
  const Refusal cases[] = {
      {{"--frobnicate", "p.8bf", "in.png", "out.png"}, "unknown option --frobnicate"},
      {{"--brightnes", "5", "p.8bf", "in.png", "out.png"}, "unknown option --brightnes"},
      {{"--out-dirs", "d", "p.8bf", "in.png"}, "unknown option --out-dirs"},
      {{"-q", "p.8bf", "in.png", "out.png"}, "unknown option -q"},
      {{"p.8bf", "in.png", "out.png", "--repeat"}, "--repeat wants a value"},
      {{"--repeat", "0", "p.8bf", "in.png", "out.png"}, "--repeat wants a count"},
      {{"--repeat", "x", "p.8bf", "in.png", "out.png"}, "--repeat wants a count"},
      {{"--brightness", "9999999999", "p.8bf", "in.png", "out.png"}, "--brightness wants a 32-bit integer"},
      {{"--rect", "1,2,3", "p.8bf", "in.png", "out.png"}, "--rect wants"},
      {{"--rect", "5,0,1,9", "p.8bf", "in.png", "out.png"}, "--rect wants"},
      {{"p.8bf", "in.png"}, "wants three files"},
      {{"p.8bf", "a.png", "b.png", "c.png"}, "wants three files"},
      {{"--out-dir", "d", "p.8bf"}, "at least one input"},
      {{"--out-dir", "", "p.8bf", "in.png"}, "--out-dir wants a folder"},
      {{"--info"}, "--info wants one file"},
      {{"--info", "--out-dir", "d", "p.8bf"}, "--info wants one file"},
      {{"--about", "p.8bf", "x"}, "--about wants one file"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case gets fresh options and a fresh error, so no earlier message can satisfy the search
    // below.
    Options options;
    std::string error;
    EXPECT_FALSE(Parse(c.args, options, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(FilterHostOptions, EachFormParsesToItsFiles) {
  Options single, batch, dashed, info;
  std::string error;
  // --repeat stands after the files, so options and files may be mixed. The -7 is taken as the
  // value of --brightness although it starts with a dash.
  ASSERT_TRUE(Parse({"--quiet", "--brightness", "-7", "p.8bf", "in.jpg", "out.png", "--repeat", "3"}, single, error))
      << error;
  EXPECT_EQ(single.plugin, "p.8bf");
  EXPECT_EQ(single.input, "in.jpg");
  EXPECT_EQ(single.output, "out.png");
  EXPECT_FALSE(single.Batch());
  EXPECT_TRUE(single.playBrightness);
  EXPECT_EQ(single.brightness, -7);
  EXPECT_EQ(single.repeat, 3);
  EXPECT_TRUE(single.quiet);
  // With --out-dir the first name is the plug-in and the names after it are all inputs; none of
  // them is taken as an output.
  ASSERT_TRUE(Parse({"p.8bf", "--out-dir", "spectra", "a.png", "b.tga", "--overwrite-input"}, batch, error)) << error;
  EXPECT_TRUE(batch.Batch());
  EXPECT_EQ(batch.outDir, "spectra");
  EXPECT_EQ(batch.inputs, (std::vector<std::string>{"a.png", "b.tga"}));
  EXPECT_TRUE(batch.overwriteInput);
  // After -- a name that starts with a dash is a file.
  ASSERT_TRUE(Parse({"--quiet", "--", "p.8bf", "--odd.png", "-"}, dashed, error)) << error;
  EXPECT_EQ(dashed.input, "--odd.png");
  EXPECT_EQ(dashed.output, "-");
  ASSERT_TRUE(Parse({"--info", "p.8bf"}, info, error)) << error;
  EXPECT_TRUE(info.info);
  EXPECT_EQ(info.plugin, "p.8bf");
}

TEST(FilterHostOptions, HelpAndVersionNeedNoFiles) {
  Options help, version;
  std::string error;
  EXPECT_TRUE(Parse({"--help"}, help, error)) << error;
  EXPECT_TRUE(help.help);
  EXPECT_TRUE(Parse({"--version"}, version, error)) << error;
  EXPECT_TRUE(version.version);
  // The 11 characters are "filterhost" and its space, so a new version number does not break the
  // test.
  EXPECT_EQ(std::strncmp(versionText, "filterhost ", 11), 0) << versionText;
}

// The usage text is the user's list of options: every option the parser
// takes is in it.
TEST(FilterHostOptions, TheUsageNamesEveryOption) {
  std::vector<std::string> names = OptionNames();
  // Without a lower bound, an empty list would pass the loop below without checking anything.
  EXPECT_GE(names.size(), 17u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string usage = usageText;
    // The space before and the space or comma after keep a short name from being found inside a
    // longer option.
    EXPECT_TRUE(usage.find(" " + name + " ") != std::string::npos || usage.find(" " + name + ",") != std::string::npos);
    Options options;
    std::string error;
    // The result is ignored, because one argument is not a whole command line for most options.
    // The test asks only that the error, if there is one, is not about an unknown name.
    Parse({name.c_str(), "1"}, options, error);
    EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
  }
}

// Just the last extension goes: holiday.2024.png becomes holiday.2024.spectrum.png, and the
// leading dot of .hidden does not count as one. A folder without a closing separator gets a
// backslash, or a slash if it is written with slashes, as /tmp/spectra is.
TEST(FilterHostOptions, ABatchWritesEachImageUnderItsOwnName) {
  struct Case {
    const char* input;
    const char* outDir;
    const char* output;
  } cases[] = {
      {"photo.jpg", "out", "out\\photo.spectrum.png"},
      {"C:\\pictures\\photo.jpg", "D:\\spectra\\", "D:\\spectra\\photo.spectrum.png"},
      {"/home/me/pictures/holiday.2024.png", "/tmp/spectra", "/tmp/spectra/holiday.2024.spectrum.png"},
      {"pictures/scan.tif", "out/", "out/scan.spectrum.png"},
      {".hidden", "out", "out\\.hidden.spectrum.png"},
      {"noextension", "out", "out\\noextension.spectrum.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(BatchOutputPath(c.input, c.outDir), c.output) << c.input;
}
