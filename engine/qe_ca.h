// Cache manager: the map, graphics and audio files and their loaded chunks.
#pragma once

#include <cstdint>

struct pictabletype {
    int16_t width, height;
};

// Picture sizes from graphics chunk 0; null until the graphics file is set up
// (Quit reads this to know whether the graphics are loaded).
extern pictabletype* pictable;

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
// The three planes of the current map, 64 x 64 words each, entry y * 64 + x:
// plane 0 walls and areas, plane 1 objects, plane 2 floor and ceiling pages.
extern uint16_t* mapsegs[3];
