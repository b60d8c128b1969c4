// Pictures, latches and fonts drawn into the screen buffer.
#pragma once

void VH_Startup();
// Copies the screen buffer onto the video surface and shows it.
void VH_UpdateScreen();
// Draws cached picture `chunknum` at (x rounded down to 8, y), 320x200 space.
void VWB_DrawPic(int x, int y, int chunknum);
// Converts the tiles and latched pictures into surfaces.
void LoadLatchMem();
