// Cache manager: the map, graphics and audio files and their loaded chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/tq_types.h"

struct pictabletype {
    int16_t width, height;
};

// Picture sizes from graphics chunk 0; null until the graphics file is set up
// (Quit reads this to know whether the graphics are loaded).
extern pictabletype* pictable;

// ---- Map files -----------------------------------------------------------

constexpr int NUMMAPS = 60;
constexpr int MAPPLANES = 3;

// A map's 38-byte header in the map file.
struct maptype {
    int32_t planestart[MAPPLANES];   // file offset of each plane's packed data
    uint16_t planelength[MAPPLANES]; // packed size of each plane in bytes
    uint16_t width, height;
    char name[16];
};

extern word RLEWtag;                     // the run-length tag word of the map header file
extern maptype* mapheaderseg[NUMMAPS];   // header of each map; null for absent maps
extern word* mapsegs[MAPPLANES];         // the current map's planes, 64x64 words, row by row
extern int mapon;                        // the map last cached; -1 before the first
extern FILE* maphandle;                  // the map file, open for the whole run
extern byte bufferseg[4096];             // scratch for packed data of up to 4096 bytes

void CAL_SetupMapFile();
void CA_CacheMap(int mapnum);

// The two map decompressions. `length` is the expanded size in bytes; the
// source is `sourceBytes` long and no read or write leaves either buffer.
// Both report a damaged stream through Quit, naming `what`.
void CAL_TesselExpand(const byte* source, size_t sourceBytes, word* dest, int32_t length, const char* what);
void CA_RLEWexpand(const byte* source, size_t sourceBytes, word* dest, int32_t length, word rlewtag,
                   const char* what);

// Read a little-endian value at `p` and step past it.
inline word READWORD(const byte*& p)
{
    word v = static_cast<word>(p[0] | p[1] << 8);
    p += 2;
    return v;
}
inline uint32_t READLONGWORD(const byte*& p)
{
    uint32_t v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    p += 4;
    return v;
}

// ---- Cache start-up ------------------------------------------------------

void CA_Startup();
void CA_Shutdown();

// PLACEHOLDER: declared for start-up until the graphics file lands.
// Loads a graphics chunk; no effect when it is cached already or absent.
void CA_CacheGrChunk(int chunk);
// Frees a cached graphics chunk and marks it absent.
void CA_UnCacheGrChunk(int chunk);
// Draws a full-screen picture into the screen buffer.
void CA_CacheScreen(int chunk);

// The audio file belongs to the sound module (engine/qe_ca_audio.cpp).
void CAL_SetupAudioFile();
