// Page manager: the page file of wall textures, sprites and digitised sounds,
// loaded whole at start-up and kept in memory until shut-down.
#pragma once

#include <cstdint>

#include "engine/tq_types.h"

extern int ChunksInFile;    // number of pages in the page file
extern int PMSpriteStart;   // first sprite page
extern int PMSoundStart;    // first digitised-sound page; the last page is the sound information page
extern bool PMSoundInfoPagePadded;  // the sound information page was moved by one pad byte

extern uint32_t PMPageDataSize;  // bytes of PMPageData (pages plus alignment pads)
extern byte* PMPageData;         // every page, one after another
extern byte** PMPages;           // ChunksInFile + 1 page starts; the last is the end of the data

extern byte** PMSprites;         // one 64x64 column-major image per sprite page, background 255
extern byte pmpageflagsarr[256]; // bit 0: the page's first 4096 bytes hold colour 255

void PM_Startup();
void PM_Shutdown();

byte* PM_GetPage(int page);
uint32_t PM_GetPageSize(int page);
byte* PM_GetEnd();

// A wall page: 64x64 texels, column-major (texel (u, v) at u * 64 + v).
// At least 4096 bytes are always readable from it, even for a short or absent page.
inline byte* PM_GetTexture(int page) { return PM_GetPage(page); }
inline byte* PM_GetSprite(int shapenum) { return PM_GetPage(PMSpriteStart + shapenum); }
// Bytes of sprite page `shapenum` as stored in the file; 0 for an absent page.
inline uint32_t PM_GetSpriteSize(int shapenum) { return PM_GetPageSize(PMSpriteStart + shapenum); }
inline byte* PM_GetSound(int n) { return PM_GetPage(PMSoundStart + n); }

// Expands sprite `shapenum` into a 4096-byte column-major image over `background`.
void PM_ShapeToImage(int shapenum, byte* image, byte background);
