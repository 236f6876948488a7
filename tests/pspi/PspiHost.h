// A host that treats the plug-in as GIMP's pspi does: the module loaded for
// a run and freed after its last continue, a record as pspi fills it
// (planes counting alpha, column bytes 0, hostSig "GIMP", floatCoord at the
// selection, buffers that move between start and continue, outData
// prefilled with the input, no finish), handles as HGLOBALs, the parameter
// handle kept as its bytes and handed back as a new HGLOBAL holding them,
// and the data slot kept from run to run, in this process or the next one.
// Its displayPixels draws gray maps with pspi's faults (the palette's last
// entry unset, the column bytes ignored) and RGB ones right.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "api/PluginApi.h"

// What pspi keeps between runs: in memory, or in a file for the next process.
struct PspiMemory {
  intptr_t slot = 0;
  std::vector<char> parameters;  // the bytes of the last parameter handle
  bool Save(const std::string& path) const;
  bool Load(const std::string& path);
};

struct PspiImage {
  int width = 0, height = 0;
  int16 imageMode = plugInModeRGBColor;
  int colourPlanes = 3;
  bool alpha = false;
  std::vector<uint8_t> pixels;  // interleaved, colour planes then alpha
  int Planes() const { return colourPlanes + (alpha ? 1 : 0); }
};

class PspiHost {
 public:
  // The plug-in file beside this test program.
  explicit PspiHost(std::string pluginPath);
  ~PspiHost();

  // One run of the filter over the selection (image coordinates, right and
  // bottom exclusive) of image, which it changes. dialog: the parameters
  // selector first, and the dialog closed with OK once it has drawn,
  // after typing `typed` into its brightness box when that is not empty;
  // otherwise a repeat with the last values. The first failing result word,
  // or 0.
  int16 Run(PspiImage& image, Rect selection, bool dialog, const std::string& typed = "");

  PspiMemory memory;
  bool handleSuite = true;  // a handle suite of HGLOBALs; none otherwise
  // Every picture displayPixels drew, as 0xRRGGBB rows of its bounds.
  std::vector<std::vector<uint32_t>> drawings;
  std::vector<int32> drawnModes;
  int loads = 0;
  int frees = 0;
  // Whether the module was gone once the last run had freed it.
  bool unloaded = false;
  // Whether the buffers of the continue lay elsewhere than those of the start.
  bool buffersMoved = false;

  // The host of the call under way, for its callbacks.
  static PspiHost* current;
  OSErr Deliver();
  OSErr Draw(const PSPixelMap* map, const VRect* source);
  void Idle(HWND dialog);

 private:
  std::string pluginPath;
  FilterRecord record{};
  PlatformData platform{};
  HandleProcs handles{};
  PspiImage* image = nullptr;
  std::vector<uint8_t> inBuffer, outBuffer;
  HWND owner = nullptr;
  int idles = 0;
  std::string typed;
  bool answered = false;

  void FillRecord(Rect selection);
  void KeepParameters();
  void CopyOutput(Rect out, int16 loPlane, int16 hiPlane);
};
