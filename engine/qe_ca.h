// Cache manager: the map, graphics and audio files and their loaded chunks.
#pragma once

#include <cstdint>

struct pictabletype {
    int16_t width, height;
};

// Picture sizes from graphics chunk 0; null until the graphics file is set up
// (Quit reads this to know whether the graphics are loaded).
extern pictabletype* pictable;

#include "engine/tq_types.h"

// Chunks of the graphics file.
constexpr int NUMCHUNKS = 206;
// Loaded graphics chunks; null until cached.
extern byte* grsegs[NUMCHUNKS];

// Maps the map header can name.
constexpr int NUMMAPS = 60;

void CA_Startup();
void CA_Shutdown();
// Loads a graphics chunk; no effect when it is cached already or absent.
void CA_CacheGrChunk(int chunk);
// Frees a cached graphics chunk and marks it absent.
void CA_UnCacheGrChunk(int chunk);
// Draws a full-screen picture into the screen buffer.
void CA_CacheScreen(int chunk);
