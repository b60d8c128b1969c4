// Pictures, latches and fonts drawn into the screen buffer in the 320x200
// layout, and the presentation of the finished buffer.
#pragma once

#include <SDL.h>
#include <cstdint>

#include "engine/tq_types.h"

// A proportional font chunk as it lies in the graphics file: the height, then
// each character's glyph offset (from the chunk start) and width; a glyph is
// `height` rows of `width` bytes, non-zero bytes are ink.
struct fontstruct {
    int16_t height;
    int16_t location[256];
    int8_t width[256];
};
constexpr int FontHeaderSize = 2 + 2 * 256 + 256;

// Latch slots: 0 the 8x8 tiles, 1 unused, 2 + (c - 101) picture chunk c.
constexpr int NUMLATCHPICS = 200;

// Text state of the proportional printer; fonts are chunk 1 + fontnumber.
extern int fontnumber;
extern byte fontcolor, backcolor;
inline void SETFONTCOLOR(int foreground, int background)
{
    fontcolor = byte(foreground);
    backcolor = byte(background);
}
extern int px, py;  // where the next string is drawn, 320x200 layout

// Written by LoadLatchMem; null where no latch is made.
extern SDL_Surface* latchpics[NUMLATCHPICS];

// Fizzle-fade register: bits of the screen height, and the taps of the
// register as wide as the width's and the height's bits together (17..25).
extern unsigned rndbits_y, rndmask;

void VH_Startup();
// Copies the screen buffer onto the video surface and shows it.
void VH_UpdateScreen();

// Draws cached picture `chunknum` at (x rounded down to 8, y), 320x200 space.
void VWB_DrawPic(int x, int y, int chunknum);
// The same at a screen position.
void VWB_DrawPicScaledCoord(int scx, int scy, int chunknum);
// Tile `tile` of the tile latch at (x, y), 320x200 space.
void VWB_DrawTile8(int x, int y, int tile);
void VWB_Bar(int x, int y, int width, int height, int color);
// Lines from the first to the second coordinate inclusive.
void VWB_Hlin(int x1, int x2, int y, int color);
void VWB_Vlin(int y1, int y2, int x, int color);

// The latch of picture chunk `picnum` (latchpics[picnum - 99]).
SDL_Surface* LatchedPic(unsigned picnum);
// Latched picture chunk `picnum` (101..185) at (x * 8, y) in 320x200 space,
// or at screen position (scx * 8, scy); a picture not latched ends the game.
void LatchDrawPic(unsigned x, unsigned y, unsigned picnum);
void LatchDrawPicScaledCoord(unsigned scx, unsigned scy, unsigned picnum);

// Width (sum of glyph widths) and height of `string` in the current font.
void VW_MeasurePropString(const char* string, word* width, word* height);
// Draws `string` at (px, py) in fontcolor, ink only; px advances.
void VWB_DrawPropString(const char* string);

// Converts the tiles and latched pictures into surfaces.
void LoadLatchMem();
