// Page file: wall textures, sprites and digitised sounds, loaded whole.
#pragma once

#include <cstddef>
#include <cstdint>

void PM_Startup();
void PM_Shutdown();

// Address of sprite page `shapenum` (PMSpriteStart + shapenum).
uint8_t* PM_GetSprite(int shapenum);
// Bytes of that page as stored in the file; 0 for an absent page.
size_t PM_GetSpriteSize(int shapenum);
