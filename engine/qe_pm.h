// Page manager: the page file of wall textures, sprites and digitised sounds,
// loaded whole at start-up and kept in memory until shut-down.
#pragma once

#include <cstddef>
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
// Moves on whenever the pages and sprite images are freed (a reload frees them
// first): what was learnt from their texels before holds only while it stays.
extern uint32_t PMGeneration;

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

// Reading a compiled sprite shape of `size` bytes in place: leftpix and
// rightpix, one offset a column to its post list; a post is three 16-bit
// words (end row x 2, 0 ends the list; source offset; start row x 2).
namespace PMShape {

inline int Word(const byte* p) { return p[0] | p[1] << 8; }

// The first and last column; false for a header or column table that does
// not fit the shape or columns outside 0..63.
inline bool Columns(const byte* shape, size_t size, int& left, int& right)
{
    if (!shape || size < 4)
        return false;
    left = Word(shape);
    right = Word(shape + 2);
    return left <= right && right <= 63 && size >= 4 + 2 * size_t(right - left + 1);
}

// fn(start, end) for each post of column x (left..right), rows as stored; a
// post list that runs off the shape ends there.
template <typename F>
void ForEachPostInColumn(const byte* shape, size_t size, int left, int x, F&& fn)
{
    for (size_t post = size_t(Word(shape + 4 + 2 * (x - left))); post + 2 <= size; post += 6) {
        const int end = int16_t(Word(shape + post)) / 2;
        if (end == 0 || post + 6 > size)
            return;
        fn(int16_t(Word(shape + post + 4)) / 2, end);
    }
}

// fn(x, start, end) for every post; false when the header does not read.
template <typename F>
bool ForEachPost(const byte* shape, size_t size, F&& fn)
{
    int left, right;
    if (!Columns(shape, size, left, right))
        return false;
    for (int x = left; x <= right; ++x)
        ForEachPostInColumn(shape, size, left, x, [&](int start, int end) { fn(x, start, end); });
    return true;
}

} // namespace PMShape
