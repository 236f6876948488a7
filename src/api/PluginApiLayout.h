// Offsets of the host records as hosts lay them out; a mismatch here means a
// plug-in that reads the wrong field on a real host.
#pragma once

#include <cstddef>

// The pointer size picks the expected column, so one table serves both targets and a wrong offset
// stops the build. The types must be complete, which is why PluginApi.h includes this header at
// its very end.
#define PS_LAYOUT(type, field, x86, x64) \
  static_assert(offsetof(type, field) == (sizeof(void*) == 4 ? (x86) : (x64)), \
                #type "." #field " is not where hosts put it")
// The size check also catches tail padding and members appended after the last checked offset.
#define PS_SIZE(type, x86, x64) \
  static_assert(sizeof(type) == (sizeof(void*) == 4 ? (x86) : (x64)), #type " has the wrong size")

static_assert(sizeof(Boolean) == 1 && sizeof(OSErr) == 2, "narrow host types");
PS_SIZE(Point, 4, 4);
PS_SIZE(Rect, 8, 8);
PS_SIZE(VRect, 16, 16);
PS_SIZE(RGBColor, 6, 6);
// Ten Fixed values of 4 bytes each.
PS_SIZE(PlugInMonitor, 40, 40);

PS_LAYOUT(FilterRecord, serialNumber, 0, 0);
// Offset 4 on 64-bit as well holds only because of the packing; natural alignment would move this
// pointer to 8.
PS_LAYOUT(FilterRecord, abortProc, 4, 4);
// From here the columns part: the pointer before takes 4 bytes on 32-bit and 8 on 64-bit, giving 8
// and 12.
PS_LAYOUT(FilterRecord, progressProc, 8, 12);
PS_LAYOUT(FilterRecord, parameters, 12, 20);
PS_LAYOUT(FilterRecord, imageSize, 16, 28);
PS_LAYOUT(FilterRecord, planes, 20, 32);
// Rect consists of 16-bit members, so it follows planes directly without being aligned to 4.
PS_LAYOUT(FilterRecord, filterRect, 22, 34);
PS_LAYOUT(FilterRecord, background, 30, 42);
PS_LAYOUT(FilterRecord, foreground, 36, 48);
// The colour before ends at 42 and 54, and the 32-bit field is moved up to the next multiple of 4,
// 44 and 56.
PS_LAYOUT(FilterRecord, maxSpace, 44, 56);
PS_LAYOUT(FilterRecord, bufferSpace, 48, 60);
PS_LAYOUT(FilterRecord, inRect, 52, 64);
PS_LAYOUT(FilterRecord, inLoPlane, 60, 72);
PS_LAYOUT(FilterRecord, inHiPlane, 62, 74);
PS_LAYOUT(FilterRecord, outRect, 64, 76);
PS_LAYOUT(FilterRecord, outLoPlane, 72, 84);
PS_LAYOUT(FilterRecord, outHiPlane, 74, 86);
PS_LAYOUT(FilterRecord, inData, 76, 88);
// The gap between the columns widens by 4 with each pointer passed: it was 12 at inData and is 16
// here.
PS_LAYOUT(FilterRecord, inRowBytes, 80, 96);
PS_LAYOUT(FilterRecord, outData, 84, 100);
PS_LAYOUT(FilterRecord, outRowBytes, 88, 108);
PS_LAYOUT(FilterRecord, isFloating, 92, 112);
PS_LAYOUT(FilterRecord, haveMask, 93, 113);
PS_LAYOUT(FilterRecord, autoMask, 94, 114);
// Three single bytes end at 95 and 115; one byte of padding brings the rectangle to an even
// offset.
PS_LAYOUT(FilterRecord, maskRect, 96, 116);
PS_LAYOUT(FilterRecord, maskData, 104, 124);
PS_LAYOUT(FilterRecord, maskRowBytes, 108, 132);
PS_LAYOUT(FilterRecord, backColor, 112, 136);
PS_LAYOUT(FilterRecord, foreColor, 116, 140);
PS_LAYOUT(FilterRecord, hostSig, 120, 144);
PS_LAYOUT(FilterRecord, hostProc, 124, 148);
PS_LAYOUT(FilterRecord, imageMode, 128, 156);
// The 16-bit mode before leaves 2 bytes of padding on both targets.
PS_LAYOUT(FilterRecord, imageHRes, 132, 160);
PS_LAYOUT(FilterRecord, imageVRes, 136, 164);
PS_LAYOUT(FilterRecord, floatCoord, 140, 168);
PS_LAYOUT(FilterRecord, wholeSize, 144, 172);
PS_LAYOUT(FilterRecord, monitor, 148, 176);
// The 40 bytes of the monitor record precede it: 148 + 40 = 188 and 176 + 40 = 216.
PS_LAYOUT(FilterRecord, platformData, 188, 216);
PS_LAYOUT(FilterRecord, bufferProcs, 192, 224);
PS_LAYOUT(FilterRecord, resourceProcs, 196, 232);
PS_LAYOUT(FilterRecord, processEvent, 200, 240);
PS_LAYOUT(FilterRecord, displayPixels, 204, 248);
PS_LAYOUT(FilterRecord, handleProcs, 208, 256);
PS_LAYOUT(FilterRecord, supportsDummyChannels, 212, 264);
PS_LAYOUT(FilterRecord, supportsAlternateLayouts, 213, 265);
PS_LAYOUT(FilterRecord, wantLayout, 214, 266);
PS_LAYOUT(FilterRecord, filterCase, 216, 268);
PS_LAYOUT(FilterRecord, dummyPlaneValue, 218, 270);
PS_LAYOUT(FilterRecord, premiereHook, 220, 272);
PS_LAYOUT(FilterRecord, advanceState, 224, 280);
PS_LAYOUT(FilterRecord, supportsAbsolute, 228, 288);
PS_LAYOUT(FilterRecord, wantsAbsolute, 229, 289);
// Two bytes of padding follow the two flags. On 64-bit 292 is a multiple of 4 but not of 8, again
// a result of the packing.
PS_LAYOUT(FilterRecord, getPropertyObsolete, 232, 292);
PS_LAYOUT(FilterRecord, cannotUndo, 236, 300);
PS_LAYOUT(FilterRecord, supportsPadding, 237, 301);
PS_LAYOUT(FilterRecord, inputPadding, 238, 302);
PS_LAYOUT(FilterRecord, outputPadding, 240, 304);
PS_LAYOUT(FilterRecord, maskPadding, 242, 306);
PS_LAYOUT(FilterRecord, samplingSupport, 244, 308);
PS_LAYOUT(FilterRecord, reservedByte, 245, 309);
// The two single bytes before end at 246 and 310, so 2 bytes of padding follow them.
PS_LAYOUT(FilterRecord, inputRate, 248, 312);
PS_LAYOUT(FilterRecord, maskRate, 252, 316);
PS_LAYOUT(FilterRecord, colorServices, 256, 320);
// Fifteen 16-bit counts run from here without gaps, 30 bytes in all, so the dummy plane counts
// begin at 290 and 358.
PS_LAYOUT(FilterRecord, inLayerPlanes, 260, 328);
PS_LAYOUT(FilterRecord, inTransparencyMask, 262, 330);
PS_LAYOUT(FilterRecord, inLayerMasks, 264, 332);
PS_LAYOUT(FilterRecord, inInvertedLayerMasks, 266, 334);
PS_LAYOUT(FilterRecord, inNonLayerPlanes, 268, 336);
PS_LAYOUT(FilterRecord, outLayerPlanes, 270, 338);
PS_LAYOUT(FilterRecord, outTransparencyMask, 272, 340);
PS_LAYOUT(FilterRecord, outLayerMasks, 274, 342);
PS_LAYOUT(FilterRecord, outInvertedLayerMasks, 276, 344);
PS_LAYOUT(FilterRecord, outNonLayerPlanes, 278, 346);
PS_LAYOUT(FilterRecord, absLayerPlanes, 280, 348);
PS_LAYOUT(FilterRecord, absTransparencyMask, 282, 350);
PS_LAYOUT(FilterRecord, absLayerMasks, 284, 352);
PS_LAYOUT(FilterRecord, absInvertedLayerMasks, 286, 354);
PS_LAYOUT(FilterRecord, absNonLayerPlanes, 288, 356);
PS_LAYOUT(FilterRecord, inPreDummyPlanes, 290, 358);
PS_LAYOUT(FilterRecord, inPostDummyPlanes, 292, 360);
PS_LAYOUT(FilterRecord, outPreDummyPlanes, 294, 362);
PS_LAYOUT(FilterRecord, outPostDummyPlanes, 296, 364);
// The four dummy plane counts end at 298 and 366, and the 32-bit strides start at the next
// multiple of 4.
PS_LAYOUT(FilterRecord, inColumnBytes, 300, 368);
PS_LAYOUT(FilterRecord, inPlaneBytes, 304, 372);
PS_LAYOUT(FilterRecord, outColumnBytes, 308, 376);
PS_LAYOUT(FilterRecord, outPlaneBytes, 312, 380);
PS_LAYOUT(FilterRecord, imageServicesProcs, 316, 384);
PS_LAYOUT(FilterRecord, propertyProcs, 320, 392);
// Four tile groups follow, each a height, a width and an origin of 8 bytes together; 32 bytes
// later come 356 and 432.
PS_LAYOUT(FilterRecord, inTileHeight, 324, 400);
PS_LAYOUT(FilterRecord, inTileWidth, 326, 402);
PS_LAYOUT(FilterRecord, inTileOrigin, 328, 404);
PS_LAYOUT(FilterRecord, absTileHeight, 332, 408);
PS_LAYOUT(FilterRecord, absTileWidth, 334, 410);
PS_LAYOUT(FilterRecord, absTileOrigin, 336, 412);
PS_LAYOUT(FilterRecord, outTileHeight, 340, 416);
PS_LAYOUT(FilterRecord, outTileWidth, 342, 418);
PS_LAYOUT(FilterRecord, outTileOrigin, 344, 420);
PS_LAYOUT(FilterRecord, maskTileHeight, 348, 424);
PS_LAYOUT(FilterRecord, maskTileWidth, 350, 426);
PS_LAYOUT(FilterRecord, maskTileOrigin, 352, 428);
PS_LAYOUT(FilterRecord, descriptorParameters, 356, 432);
PS_LAYOUT(FilterRecord, errorString, 360, 440);
PS_LAYOUT(FilterRecord, channelPortProcs, 364, 448);
PS_LAYOUT(FilterRecord, documentInfo, 368, 456);
PS_LAYOUT(FilterRecord, sSPBasic, 372, 464);
PS_LAYOUT(FilterRecord, plugInRef, 376, 472);
PS_LAYOUT(FilterRecord, depth, 380, 480);
// A pointer after a 32-bit field: 484 on 64-bit, where natural alignment would give 488.
PS_LAYOUT(FilterRecord, iCCprofileData, 384, 484);
PS_LAYOUT(FilterRecord, iCCprofileSize, 388, 492);
PS_LAYOUT(FilterRecord, canUseICCProfiles, 392, 496);
PS_LAYOUT(FilterRecord, hasImageScrap, 396, 500);
PS_LAYOUT(FilterRecord, bigDocumentData, 400, 504);
PS_LAYOUT(FilterRecord, input3DScene, 404, 512);
PS_LAYOUT(FilterRecord, output3DScene, 408, 520);
PS_LAYOUT(FilterRecord, createNewLayer, 412, 528);
// The single flag before takes 4 bytes with its padding, on both targets.
PS_LAYOUT(FilterRecord, iCCWorkingProfileData, 416, 532);
PS_LAYOUT(FilterRecord, iCCWorkingProfileSize, 420, 540);
// The 64-bit integers have the same width on both targets, so the gap between the columns stays at
// 120 from here to the end.
PS_LAYOUT(FilterRecord, bufferSpace64, 424, 544);
PS_LAYOUT(FilterRecord, maxSpace64, 432, 552);
PS_LAYOUT(FilterRecord, allowOverrangeColors, 440, 560);
PS_LAYOUT(FilterRecord, reserved, 441, 561);
// The last array ends at 441 + 45 = 486 and 561 + 45 = 606; rounding to the alignment of 4 gives
// these sizes.
PS_SIZE(FilterRecord, 488, 608);

// The records from here on are not packed, so 64-bit pointers sit at multiples of 8.
PS_LAYOUT(AboutRecord, platformData, 0, 0);
PS_LAYOUT(AboutRecord, sSPBasic, 4, 8);
PS_LAYOUT(AboutRecord, plugInRef, 8, 16);
PS_LAYOUT(AboutRecord, reserved, 12, 24);
// On 64-bit 24 + 244 = 268 is rounded up to 272 because the record holds pointers.
PS_SIZE(AboutRecord, 256, 272);

PS_LAYOUT(HandleProcs, handleProcsVersion, 0, 0);
PS_LAYOUT(HandleProcs, numHandleProcs, 2, 2);
// The two 16-bit words fill 4 bytes; 64-bit adds 4 more of padding before the first pointer.
PS_LAYOUT(HandleProcs, newProc, 4, 8);
PS_LAYOUT(HandleProcs, disposeProc, 8, 16);
PS_LAYOUT(HandleProcs, getSizeProc, 12, 24);
PS_LAYOUT(HandleProcs, setSizeProc, 16, 32);
PS_LAYOUT(HandleProcs, lockProc, 20, 40);
PS_LAYOUT(HandleProcs, unlockProc, 24, 48);
PS_LAYOUT(HandleProcs, recoverSpaceProc, 28, 56);
PS_LAYOUT(HandleProcs, disposeRegularHandleProc, 32, 64);
// Eight pointers after the header: 4 + 8 * 4 = 36 and 8 + 8 * 8 = 72.
PS_SIZE(HandleProcs, 36, 72);

PS_LAYOUT(PIDescriptorParameters, descriptorParametersVersion, 0, 0);
PS_LAYOUT(PIDescriptorParameters, playInfo, 2, 2);
PS_LAYOUT(PIDescriptorParameters, recordInfo, 4, 4);
PS_LAYOUT(PIDescriptorParameters, descriptor, 8, 8);
PS_LAYOUT(PIDescriptorParameters, writeDescriptorProcs, 12, 16);
PS_LAYOUT(PIDescriptorParameters, readDescriptorProcs, 16, 24);
PS_SIZE(PIDescriptorParameters, 20, 32);

PS_LAYOUT(ReadDescriptorProcs, readDescriptorProcsVersion, 0, 0);
PS_LAYOUT(ReadDescriptorProcs, numReadDescriptorProcs, 2, 2);
PS_LAYOUT(ReadDescriptorProcs, openReadDescriptorProc, 4, 8);
PS_LAYOUT(ReadDescriptorProcs, closeReadDescriptorProc, 8, 16);
PS_LAYOUT(ReadDescriptorProcs, getKeyProc, 12, 24);
PS_LAYOUT(ReadDescriptorProcs, getIntegerProc, 16, 32);
// Checking the last slot covers the number of untyped ones between: seventeen pointers precede it,
// so 4 + 17 * 4 = 72 and 8 + 17 * 8 = 144.
PS_LAYOUT(ReadDescriptorProcs, getPinnedUnitFloatProc, 72, 144);
PS_SIZE(ReadDescriptorProcs, 76, 152);

PS_LAYOUT(WriteDescriptorProcs, writeDescriptorProcsVersion, 0, 0);
PS_LAYOUT(WriteDescriptorProcs, numWriteDescriptorProcs, 2, 2);
PS_LAYOUT(WriteDescriptorProcs, openWriteDescriptorProc, 4, 8);
PS_LAYOUT(WriteDescriptorProcs, closeWriteDescriptorProc, 8, 16);
PS_LAYOUT(WriteDescriptorProcs, putIntegerProc, 12, 24);
// Fifteen pointers precede this one: 4 + 15 * 4 = 64 and 8 + 15 * 8 = 128.
PS_LAYOUT(WriteDescriptorProcs, putScopedObjectProc, 64, 128);
PS_SIZE(WriteDescriptorProcs, 68, 136);

PS_LAYOUT(PSPixelMap, version, 0, 0);
PS_LAYOUT(PSPixelMap, bounds, 4, 4);
PS_LAYOUT(PSPixelMap, imageMode, 20, 20);
PS_LAYOUT(PSPixelMap, rowBytes, 24, 24);
PS_LAYOUT(PSPixelMap, colBytes, 28, 28);
PS_LAYOUT(PSPixelMap, planeBytes, 32, 32);
// The fields before end at 36, which suits a 4-byte pointer; on 64-bit the pointer moves on to 40.
PS_LAYOUT(PSPixelMap, baseAddr, 36, 40);
PS_LAYOUT(PSPixelMap, mat, 40, 48);
PS_LAYOUT(PSPixelMap, masks, 44, 56);
PS_LAYOUT(PSPixelMap, maskPhaseRow, 48, 64);
PS_LAYOUT(PSPixelMap, maskPhaseCol, 52, 68);
PS_SIZE(PSPixelMap, 56, 72);

PS_LAYOUT(PSPixelMask, next, 0, 0);
PS_LAYOUT(PSPixelMask, maskData, 4, 8);
PS_LAYOUT(PSPixelMask, rowBytes, 8, 16);
PS_LAYOUT(PSPixelMask, colBytes, 12, 20);
PS_LAYOUT(PSPixelMask, maskDescription, 16, 24);
// On 64-bit the last field ends at 28, and the pointers in the record round the size up to 32.
PS_SIZE(PSPixelMask, 20, 32);

PS_SIZE(PlatformData, 4, 8);

#undef PS_LAYOUT
#undef PS_SIZE
