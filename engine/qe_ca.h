// Cache manager: the map, graphics and audio files and their loaded chunks.
#pragma once

#include <cstdint>

struct pictabletype {
    int16_t width, height;
};

// Picture sizes from graphics chunk 0; null until the graphics file is set up
// (Quit reads this to know whether the graphics are loaded).
extern pictabletype* pictable;
