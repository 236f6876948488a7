// filterhost reads the property list as a host does: it refuses modules that
// are no filters, images that the list does not enable, and calls the entry
// point that the list names.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "AddressSpace.h"
#include "Image.h"
#include "PluginProperties.h"

namespace {

struct ProgramRun {
  // This value stays if the pipe or the process cannot be made, so such a run matches none of the
  // exit codes expected below.
  DWORD exitCode = 0xFFFFFFFF;
  std::string output;  // stdout and stderr together, line feeds only
};

// Runs filterhost to its end and collects its output through a pipe. The steps depend on their
// order: start, close our write end, read until the pipe ends, then wait for the exit code.
ProgramRun RunFilterhost(const std::string& arguments) {
  ProgramRun run;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
  // The security attributes make both ends inheritable, but the child should get just the write
  // end.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = writeEnd;
  PROCESS_INFORMATION process = {};
  std::string command = std::string("\"") + FILTERHOST_PATH + "\" --quiet --no-window " + arguments;
  bool started = StartProcessAboveFourGigabytes(command, startup, process);
  // While this process holds a write end, the pipe never reports its end and the loop below would
  // wait for ever after the child has gone.
  CloseHandle(writeEnd);
  char buffer[4096];
  DWORD got = 0;
  // Reading comes before waiting, because a child that fills the pipe stops until someone reads
  // it. ReadFile fails once the last write end is closed, which ends the loop.
  while (started && ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    for (DWORD i = 0; i < got; ++i)
      if (buffer[i] != '\r') run.output.push_back(buffer[i]);
  }
  CloseHandle(readEnd);
  if (!started) return run;
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return run;
}

// A small RGB image of the given depth, written for filterhost to read.
std::string WriteRgbImage(const std::string& name, int bitDepth) {
  // Callers put the returned name on the command line without quotes, so it must not contain
  // spaces.
  Image image;
  image.width = 4;
  image.height = 3;
  image.colourPlanes = 3;
  image.bitDepth = bitDepth;
  // The size is taken from RowBytes, so the width, planes and depth have to be set before this
  // line.
  image.samples.assign(image.RowBytes() * image.height, 0x40);
  std::string error;
  EXPECT_TRUE(WritePng(name, image, error)) << error;
  return name;
}

// True for a folder as well as for a file.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// In these cases exit code 2 goes with a module that cannot be used at all, and 1 with a usable
// plug-in that refuses this image or selection.
struct Refusal {
  const char* what;
  const char* plugin;
  int bitDepth;
  const char* options;
  DWORD exitCode;
  const char* message;
};

TEST(FilterhostPropertiesTest, RefusesWhatThePropertyListDoesNotAllow) {
  // The same probe appears twice: an 8-bit image fails on its mode, while a 16-bit one gets past
  // that and fails on its selection. The rectangle 0,0,2,2 covers part of the 4 by 3 image, so it
  // is a real selection.
  const Refusal cases[] = {
      {"no file", "no_such_plugin.8bf", 8, "", 2, "cannot find the plug-in no_such_plugin.8bf"},
      {"no property list", PROBE_NO_PROPERTIES, 8, "", 2, "it has no property list (PIPL resource)"},
      {"another kind", PROBE_OTHER_KIND, 8, "", 2,
       "is not a filter plug-in: its property list gives the kind '8BAM', not '8BFM'"},
      {"mode bits but no enable", PROBE_RGB48_ONLY, 8, "", 1,
       "refused: the plug-in is not enabled for RGBMode images"},
      {"filter case 2", PROBE_RGB48_ONLY, 16, "--rect 0,0,2,2", 1,
       "refused: the plug-in cannot filter a flat image with a selection"},
      {"entry point not exported", PROBE_WRONG_EXPORT, 16, "", 2,
       "does not export ProbeMain, the entry point its property list names"},
  };
  for (const Refusal& c : cases) {
    std::string input = WriteRgbImage("filterhost_refusal_in.png", c.bitDepth);
    std::string output = "filterhost_refusal_out.png";
    // An output left by an earlier run would make the check for no output fail.
    DeleteFileA(output.c_str());
    ProgramRun run = RunFilterhost(std::string(c.options) + " \"" + c.plugin + "\" " + input + " " + output);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ": " << run.output;
    EXPECT_FALSE(Exists(output)) << c.what;
  }
}

TEST(FilterhostPropertiesTest, CallsTheEntryPointThatThePropertyListNames) {
  // The depth must be 16, since this probe refuses 8-bit RGB images.
  std::string input = WriteRgbImage("filterhost_entry_in.png", 16);
  std::string output = "filterhost_entry_out.png";
  DeleteFileA(output.c_str());
  // The probe exports only ProbeMain, as its entry point's property says.
  ProgramRun run = RunFilterhost(std::string("\"") + PROBE_RGB48_ONLY + "\" " + input + " " + output);
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_TRUE(Exists(output));
}

// The other Windows build's plug-in, whose list names an entry point only for
// the other architecture: refused before it is loaded, with both named.
TEST(FilterhostPropertiesTest, RefusesThePluginOfTheOtherArchitectureByName) {
  ASSERT_TRUE(Exists(OTHER_ARCHITECTURE_PLUGIN)) << OTHER_ARCHITECTURE_PLUGIN
                                                 << ": build the other Windows preset first";
#if defined(__aarch64__)
  const std::string message =
      "names no entry point for ARM64 Windows ('wa64') in its property list, only one for 64-bit "
      "Windows ('8664'): it is a plug-in for 64-bit Windows, which this ARM64 Windows host cannot load";
#else
  // The pointer size of the test itself picks the message, so this test has to be built for the
  // same architecture as the host it runs.
  const bool x64 = sizeof(void*) == 8;
  const std::string message =
      x64 ? "names no entry point for 64-bit Windows ('8664') in its property list, only one for 32-bit "
            "Windows ('wx86'): it is a plug-in for 32-bit Windows, which this 64-bit Windows host cannot load"
          : "names no entry point for 32-bit Windows ('wx86') in its property list, only one for 64-bit "
            "Windows ('8664'): it is a plug-in for 64-bit Windows, which this 32-bit Windows host cannot load";
#endif
  const std::string plugin = std::string("\"") + OTHER_ARCHITECTURE_PLUGIN + "\"";
  const std::string output = "filterhost_other_out.png";
  const std::string files = plugin + " " + WriteRgbImage("filterhost_other_in.png", 8) + " " + output;
  DeleteFileA(output.c_str());
  // Filtering, the dialog, the about box and the listing must all give the same refusal, so no
  // form may skip the architecture check.
  for (const std::string& arguments : {files, "--dialog " + files, "--about " + plugin, "--info " + plugin}) {
    ProgramRun run = RunFilterhost(arguments);
    EXPECT_EQ(run.exitCode, 2u) << arguments << ": " << run.output;
    EXPECT_NE(run.output.find(message), std::string::npos) << arguments << ": " << run.output;
  }
  // One check is enough after all four runs: the file was deleted before the loop and nothing
  // removes it in between.
  EXPECT_FALSE(Exists(output));
}

// The plug-in names an entry point just for the architecture it was built for, so one of the three
// lines below reads PluginMain and the other two read none.
std::string Named(bool ours) { return ours ? "PluginMain" : "none"; }

TEST(FilterhostPropertiesTest, InfoDescribesOurPlugin) {
  ProgramRun run = RunFilterhost(std::string("--info \"") + SPECTRAVELLE_PATH + "\"");
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  // The whole output is compared, so an added line, a changed order or a new plug-in version needs
  // a change here too.
  EXPECT_EQ(run.output,
            std::string("menu name: Spectravelle...\n"
                        "category: TavrokPlug\n"
                        "version: 1.0.6.0\n"
                        "interface version: 4.0\n") +
                "entry point for 32-bit Windows ('wx86'): " + Named(kOwnArchitecture == Architecture::X86) +
                "\nentry point for 64-bit Windows ('8664'): " + Named(kOwnArchitecture == Architecture::X64) +
                "\nentry point for ARM64 Windows ('wa64'): " + Named(kOwnArchitecture == Architecture::Arm64) +
                "\nenabled modes: GrayScaleMode, RGBMode, Gray16Mode, RGB48Mode\n"
            "scripting key: 'vq52' (class 'vq52', terminology 16000, scope \"tavrok Spectravelle\")\n");
}

}  // namespace
