// Our own declarations of the Photoshop filter plug-in API records, as hosts
// lay them out on 32-bit and 64-bit Windows. Portable: no <windows.h>, so the
// engine and the preview model build natively on Linux over the same layout.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
// Callbacks on 32-bit Windows must agree on who clears the stack; 64-bit Windows has one ordinary
// convention, so the macro is empty there.
#define PSAPI __cdecl
#else
#define PSAPI
#endif

typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;

// Hosts return a single byte; declaring it wider would read garbage.
typedef unsigned char Boolean;
// Signed 16 bits hold the result codes below, down to -30101.
typedef int16 OSErr;
typedef uint32 OSType;
// 16.16 fixed point: the upper 16 bits are the whole part, so 0x18000 is 1.5.
typedef int32 Fixed;
typedef char* Ptr;
// A pointer to a pointer to the data. Both levels can be null, which is why ParametersOf tests
// each before using the block.
typedef char** Handle;
typedef uint32 DescriptorKeyID;
typedef uint32 DescriptorTypeID;
// The struct is left incomplete, so the plug-in can hold the pointer and hand it back to the host
// but cannot look inside.
typedef struct PIOpaqueReadDescriptor* PIReadDescriptor;
typedef struct PIOpaqueWriteDescriptor* PIWriteDescriptor;

// Four-character code: the first character is the most significant byte.
constexpr uint32 FourCharCode(const char (&code)[5]) {
  // Going through uint8_t first keeps a character above 0x7F from sign-extending over the higher
  // bytes. The array size of 5 admits four characters plus the terminator; "long" gives
  // 0x6C6F6E67.
  return (uint32(uint8_t(code[0])) << 24) | (uint32(uint8_t(code[1])) << 16) |
         (uint32(uint8_t(code[2])) << 8) | uint32(uint8_t(code[3]));
}

// Vertical comes first, so for an image size v is the height and h the width, as WholeImage uses
// them.
struct Point {
  int16 v;
  int16 h;
};

// The order is top, left, bottom, right, and brace initialisers depend on it. Bottom and right are
// exclusive: a rectangle with top equal to bottom holds no rows. Sides are 16-bit, so no
// coordinate exceeds 32767.
struct Rect {
  int16 top;
  int16 left;
  int16 bottom;
  int16 right;
};

// The same order of sides as Rect but with 32-bit coordinates; the two cannot be cast to each
// other.
struct VRect {
  int32 top;
  int32 left;
  int32 bottom;
  int32 right;
};

struct RGBColor {
  uint16 red;
  uint16 green;
  uint16 blue;
};

typedef unsigned char FilterColor[4];

struct PlugInMonitor {
  Fixed gamma;
  Fixed redX, redY;
  Fixed greenX, greenY;
  Fixed blueX, blueY;
  Fixed whiteX, whiteY;
  Fixed ambient;
};

// An intptr_t has the width of a window handle on both targets, which keeps the Windows headers
// out of this one.
struct PlatformData {
  intptr_t hwnd;
};

typedef unsigned char Str255[256];

// A singly linked list through next; rowBytes and colBytes are the steps between rows and between
// columns of maskData.
struct PSPixelMask {
  PSPixelMask* next;
  void* maskData;
  int32 rowBytes;
  int32 colBytes;
  int32 maskDescription;
};

// Describes pixels to be shown through displayPixels. The three strides are independent, so
// interleaved and planar data both fit: interleaved 8-bit RGB has colBytes 3 and planeBytes 1.
struct PSPixelMap {
  int32 version;
  VRect bounds;
  int32 imageMode;
  int32 rowBytes;
  int32 colBytes;
  int32 planeBytes;
  void* baseAddr;
  PSPixelMask* mat;
  PSPixelMask* masks;
  int32 maskPhaseRow;
  int32 maskPhaseCol;
};

// A nonzero answer means the user wants to stop.
typedef Boolean(PSAPI* TestAbortProc)(void);
typedef void(PSAPI* ProgressProc)(int32 done, int32 total);
typedef OSErr(PSAPI* AdvanceStateProc)(void);
typedef OSErr(PSAPI* DisplayPixelsProc)(const PSPixelMap* source, const VRect* srcRect,
                                        int32 dstRow, int32 dstCol, void* platformContext);
// These callbacks are kept as plain pointers: they fill their slots with the right width but
// cannot be called without a proper type.
typedef void* HostProc;
typedef void* ProcessEventProc;
typedef void* GetPropertyProc;
typedef void* ColorServicesProc;

typedef Handle(PSAPI* NewPIHandleProc)(int32 size);
typedef void(PSAPI* DisposePIHandleProc)(Handle h);
typedef int32(PSAPI* GetPIHandleSizeProc)(Handle h);
typedef OSErr(PSAPI* SetPIHandleSizeProc)(Handle h, int32 newSize);
// Returns the address of the handle's data, to be used until the matching unlock.
typedef Ptr(PSAPI* LockPIHandleProc)(Handle h, Boolean moveHigh);
typedef void(PSAPI* UnlockPIHandleProc)(Handle h);
typedef void(PSAPI* RecoverSpaceProc)(int32 size);
typedef void(PSAPI* DisposeRegularHandlePIHandleProc)(Handle h);

// The order of the members is the contract with the host: swapping two pointers would still
// compile to the same size, yet call the wrong routine.
struct HandleProcs {
  int16 handleProcsVersion;
  int16 numHandleProcs;
  NewPIHandleProc newProc;
  DisposePIHandleProc disposeProc;
  GetPIHandleSizeProc getSizeProc;
  SetPIHandleSizeProc setSizeProc;
  LockPIHandleProc lockProc;
  UnlockPIHandleProc unlockProc;
  RecoverSpaceProc recoverSpaceProc;
  DisposeRegularHandlePIHandleProc disposeRegularHandleProc;
};

typedef PIReadDescriptor(PSAPI* OpenReadDescriptorProc)(Handle descriptor,
                                                         DescriptorKeyID* keyArray);
typedef OSErr(PSAPI* CloseReadDescriptorProc)(PIReadDescriptor reader);
// Fetches one key per call and returns zero once none is left, so it suits a loop condition.
typedef Boolean(PSAPI* GetKeyProc)(PIReadDescriptor reader, DescriptorKeyID* key,
                                   DescriptorTypeID* type, int32* flags);
typedef OSErr(PSAPI* GetIntegerProc)(PIReadDescriptor reader, int32* value);
typedef void* OtherReadProc;

// Two 16-bit words and 18 pointers. The slots without a typed signature must stay, since the host
// fills the table by position.
struct ReadDescriptorProcs {
  int16 readDescriptorProcsVersion;
  int16 numReadDescriptorProcs;
  OpenReadDescriptorProc openReadDescriptorProc;
  CloseReadDescriptorProc closeReadDescriptorProc;
  GetKeyProc getKeyProc;
  GetIntegerProc getIntegerProc;
  OtherReadProc getFloatProc;
  OtherReadProc getUnitFloatProc;
  OtherReadProc getBooleanProc;
  OtherReadProc getTextProc;
  OtherReadProc getAliasProc;
  OtherReadProc getEnumeratedProc;
  OtherReadProc getClassProc;
  OtherReadProc getSimpleReferenceProc;
  OtherReadProc getObjectProc;
  OtherReadProc getCountProc;
  OtherReadProc getStringProc;
  OtherReadProc getPinnedIntegerProc;
  OtherReadProc getPinnedFloatProc;
  OtherReadProc getPinnedUnitFloatProc;
};

typedef PIWriteDescriptor(PSAPI* OpenWriteDescriptorProc)(void);
// The finished descriptor comes back through newDescriptor, while the return value carries the
// error code.
typedef OSErr(PSAPI* CloseWriteDescriptorProc)(PIWriteDescriptor writer, Handle* newDescriptor);
typedef OSErr(PSAPI* PutIntegerProc)(PIWriteDescriptor writer, DescriptorKeyID key, int32 value);
typedef void* OtherWriteProc;

// Two 16-bit words and 16 pointers, again matched by position.
struct WriteDescriptorProcs {
  int16 writeDescriptorProcsVersion;
  int16 numWriteDescriptorProcs;
  OpenWriteDescriptorProc openWriteDescriptorProc;
  CloseWriteDescriptorProc closeWriteDescriptorProc;
  PutIntegerProc putIntegerProc;
  OtherWriteProc putFloatProc;
  OtherWriteProc putUnitFloatProc;
  OtherWriteProc putBooleanProc;
  OtherWriteProc putTextProc;
  OtherWriteProc putAliasProc;
  OtherWriteProc putEnumeratedProc;
  OtherWriteProc putClassProc;
  OtherWriteProc putSimpleReferenceProc;
  OtherWriteProc putObjectProc;
  OtherWriteProc putCountProc;
  OtherWriteProc putStringProc;
  OtherWriteProc putScopedClassProc;
  OtherWriteProc putScopedObjectProc;
};

// The three 16-bit words leave 2 bytes of padding before descriptor, which therefore starts at 8
// on both targets.
struct PIDescriptorParameters {
  int16 descriptorParametersVersion;
  int16 playInfo;
  int16 recordInfo;
  Handle descriptor;
  WriteDescriptorProcs* writeDescriptorProcs;
  ReadDescriptorProcs* readDescriptorProcs;
};

// Declared outside the packed region below, so it keeps natural alignment, unlike FilterRecord.
struct AboutRecord {
  void* platformData;
  void* sSPBasic;
  void* plugInRef;
  char reserved[244];
};

// Packed to 4 on every platform, as hosts compile it; on x64 this differs
// from natural alignment.
#pragma pack(push, 4)
struct FilterRecord {
  int32 serialNumber;
  TestAbortProc abortProc;
  ProgressProc progressProc;
  Handle parameters;
  Point imageSize;
  // A count, whereas the plane fields below hold indices: RequestArea asks for the last plane as
  // planes - 1.
  int16 planes;
  // May be reversed or reach outside the image as far as this code is concerned; FilterAreaInImage
  // sorts and clips it before use.
  Rect filterRect;
  RGBColor background;
  RGBColor foreground;
  int32 maxSpace;
  int32 bufferSpace;
  // The rectangles and plane ranges are the plug-in's request; the data pointers and row strides
  // are the host's answer to it.
  Rect inRect;
  int16 inLoPlane;
  // Inclusive: three planes are asked for as 0 to 2.
  int16 inHiPlane;
  Rect outRect;
  int16 outLoPlane;
  int16 outHiPlane;
  void* inData;
  // The step in bytes from one row to the next, which may be larger than the pixels of a row need.
  int32 inRowBytes;
  void* outData;
  int32 outRowBytes;
  Boolean isFloating;
  Boolean haveMask;
  Boolean autoMask;
  Rect maskRect;
  void* maskData;
  int32 maskRowBytes;
  FilterColor backColor;
  FilterColor foreColor;
  OSType hostSig;
  HostProc hostProc;
  // One of the plugInMode values; BytesPerSample derives the sample width from it.
  int16 imageMode;
  Fixed imageHRes;
  Fixed imageVRes;
  Point floatCoord;
  Point wholeSize;
  PlugInMonitor monitor;
  void* platformData;
  void* bufferProcs;
  void* resourceProcs;
  ProcessEventProc processEvent;
  DisplayPixelsProc displayPixels;
  HandleProcs* handleProcs;
  Boolean supportsDummyChannels;
  Boolean supportsAlternateLayouts;
  int16 wantLayout;
  int16 filterCase;
  int16 dummyPlaneValue;
  void* premiereHook;
  AdvanceStateProc advanceState;
  Boolean supportsAbsolute;
  Boolean wantsAbsolute;
  GetPropertyProc getPropertyObsolete;
  Boolean cannotUndo;
  Boolean supportsPadding;
  int16 inputPadding;
  int16 outputPadding;
  int16 maskPadding;
  char samplingSupport;
  char reservedByte;
  // 16.16 fixed point, so full resolution is FixedOne and a plain 1 would be a tiny fraction.
  Fixed inputRate;
  Fixed maskRate;
  ColorServicesProc colorServices;
  int16 inLayerPlanes;
  int16 inTransparencyMask;
  int16 inLayerMasks;
  int16 inInvertedLayerMasks;
  int16 inNonLayerPlanes;
  int16 outLayerPlanes;
  int16 outTransparencyMask;
  int16 outLayerMasks;
  int16 outInvertedLayerMasks;
  int16 outNonLayerPlanes;
  int16 absLayerPlanes;
  int16 absTransparencyMask;
  int16 absLayerMasks;
  int16 absInvertedLayerMasks;
  int16 absNonLayerPlanes;
  int16 inPreDummyPlanes;
  int16 inPostDummyPlanes;
  int16 outPreDummyPlanes;
  int16 outPostDummyPlanes;
  int32 inColumnBytes;
  int32 inPlaneBytes;
  int32 outColumnBytes;
  int32 outPlaneBytes;
  void* imageServicesProcs;
  void* propertyProcs;
  int16 inTileHeight;
  int16 inTileWidth;
  Point inTileOrigin;
  int16 absTileHeight;
  int16 absTileWidth;
  Point absTileOrigin;
  int16 outTileHeight;
  int16 outTileWidth;
  Point outTileOrigin;
  int16 maskTileHeight;
  int16 maskTileWidth;
  Point maskTileOrigin;
  PIDescriptorParameters* descriptorParameters;
  Str255* errorString;
  void* channelPortProcs;
  void* documentInfo;
  void* sSPBasic;
  void* plugInRef;
  int32 depth;
  Handle iCCprofileData;
  int32 iCCprofileSize;
  int32 canUseICCProfiles;
  int32 hasImageScrap;
  void* bigDocumentData;
  PIDescriptorParameters* input3DScene;
  PIDescriptorParameters* output3DScene;
  Boolean createNewLayer;
  Handle iCCWorkingProfileData;
  int32 iCCWorkingProfileSize;
  int64 bufferSpace64;
  int64 maxSpace64;
  Boolean allowOverrangeColors;
  // These bytes bring the record to 486 on 32-bit and 606 on 64-bit, which the packing of 4 rounds
  // up to 488 and 608.
  char reserved[45];
};
#pragma pack(pop)

// Selectors.
enum : int16 {
  // The values are fixed by the host interface. A filter run goes from prepare through start and
  // continue to finish, and about stands apart from it.
  filterSelectorAbout = 0,
  filterSelectorParameters = 1,
  filterSelectorPrepare = 2,
  filterSelectorStart = 3,
  filterSelectorContinue = 4,
  filterSelectorFinish = 5,
};

// Image modes.
enum : int16 {
  plugInModeBitmap = 0,
  plugInModeGrayScale = 1,
  plugInModeIndexedColor = 2,
  plugInModeRGBColor = 3,
  plugInModeCMYKColor = 4,
  plugInModeHSLColor = 5,
  plugInModeHSBColor = 6,
  plugInModeMultichannel = 7,
  plugInModeDuotone = 8,
  plugInModeLabColor = 9,
  // This mode and the next are the ones BytesPerSample counts as 2 bytes per sample.
  plugInModeGray16 = 10,
  plugInModeRGB48 = 11,
  plugInModeLab48 = 12,
  plugInModeCMYK64 = 13,
  plugInModeDeepMultichannel = 14,
  plugInModeDuotone16 = 15,
};

// Result codes.
enum : int16 {
  // Zero is success and the errors are negative; all fit the 16-bit result word that SetResultWord
  // writes.
  noErr = 0,
  memFullErr = -108,
  userCanceledErr = -128,
  errMissingParameter = -1715,
  filterBadParameters = -30100,
  filterBadMode = -30101,
};

// Scripting.
enum : int16 {
  plugInDialogDontDisplay = 0,
  plugInDialogDisplay = 1,
  plugInDialogSilent = 2,
};
enum : int16 {
  plugInDialogOptional = 0,
  plugInDialogRequired = 1,
  plugInDialogNone = 2,
};
constexpr DescriptorTypeID typeInteger = FourCharCode("long");

// The host's view of 1.0 in 16.16 fixed point.
constexpr Fixed FixedOne = 0x10000;

#include "PluginApiLayout.h"
