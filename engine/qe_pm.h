// Page file: walls, sprites and digitised sounds.
#pragma once

#include <cstddef>
#include <cstdint>

// Address of sprite page `shapenum` (PMSpriteStart + shapenum).
uint8_t* PM_GetSprite(int shapenum);
// Bytes of that page as stored in the file; 0 for an absent page.
size_t PM_GetSpriteSize(int shapenum);
