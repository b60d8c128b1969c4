// Cache manager: the map, graphics and audio files and their loaded chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/gfx_chunks.h"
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

// ---- Graphics file -------------------------------------------------------

// One node of the graphics huffman tree: a value below 256 is an output byte,
// 256 or more is node (value - 256). Node 254 is the root.
struct huffnode {
    word bit0, bit1;
};

extern huffnode grhuffman[255];      // the dictionary from "vgadict."
extern int32_t grstarts[NUMCHUNKS];  // chunk offsets in "vgagraph."; -1 for absent chunks
extern byte* grsegs[NUMCHUNKS];      // cached chunks (malloc'd); null until cached
extern FILE* grhandle;               // the graphics data file, open for the whole run
extern int32_t chunkcomplen;         // set by CAL_GetGrChunkLength
extern int32_t chunkexplen;

void CAL_SetupGrFile();
int32_t GRFILEPOS(int chunk);
void CAL_GetGrChunkLength(int chunk);
void CA_CacheGrChunk(int chunk);
void CAL_ExpandGrChunk(int chunk, const byte* source, int32_t sourceBytes);
// Expands `length` bytes from `sourceBytes` of huffman bits; running out of
// bits is reported through Quit naming `what`.
void CAL_HuffExpand(const byte* source, int32_t sourceBytes, byte* dest, int32_t length, const huffnode* dictionary,
                    const char* what);
// Draws full-screen planar picture `chunk` onto the screen buffer.
void CA_CacheScreen(int chunk);

// Frees a cached chunk and marks it absent.
inline void UNCACHEGRCHUNK(int chunk)
{
    std::free(grsegs[chunk]);
    grsegs[chunk] = nullptr;
}

// ---- Cache start-up ------------------------------------------------------

void CA_Startup();
void CA_Shutdown();

// The audio file belongs to the sound module (engine/qe_ca_audio.cpp).
void CAL_SetupAudioFile();
