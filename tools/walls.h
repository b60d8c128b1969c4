// Wall, floor, ceiling and door textures of the sample page file.
#pragma once

#include "tools/art.h"

namespace databuild {

// The 64x64 texture of wall page `page` (0 .. NUMWALLPAGES-1); the parallax
// skies are the last pages.
Image WallTexture(int page);

} // namespace databuild
