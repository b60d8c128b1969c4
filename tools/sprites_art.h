// Sprite pictures of the sample page file: 64x64, colour 255 where empty.
#pragma once

#include "tools/art.h"

namespace databuild {

// Draws sprite `shape` into `img` (64x64, filled with 255 first); false when
// the sample set leaves this shape absent.
bool SpriteArt(int shape, Image& img);

} // namespace databuild
