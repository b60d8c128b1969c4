// The audio file: a header of chunk offsets ("audiohed.") and the chunks
// ("audiot."): PC-speaker effects, AdLib effects, then the songs.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/qe_sd.h"
#include "engine/tq_types.h"

constexpr int NUMSOUNDS = 81;          // effects with chunks of their own
constexpr int STARTPCSOUNDS = 0;
constexpr int STARTADLIBSOUNDS = 81;
constexpr int STARTDIGISOUNDS = 162;
constexpr int STARTMUSIC = 243;
constexpr int ADLIBHEADERSIZE = 23;    // common header, instrument and block

// Chunk offsets from the header plus the end; null until set up.
extern int32_t* audiostarts;
// Chunks in the header.
extern int numaudiochunks;
// One pointer per chunk, null until cached (malloc'd; AdLib chunks hold an AdLibSound).
extern byte** audiosegs;
// The open chunk file.
extern FILE* audiohandle;
// The sound mode whose effects are cached.
extern SDMode oldsoundmode;

// Loads the header and opens the chunk file (fatal when missing).
void CAL_SetupAudioFile();
// Frees every cached chunk and the tables, closes the file; for CA_Shutdown.
void CAL_ShutdownAudioFile();
// Caches a chunk whole; its size in bytes.
int32_t CA_CacheAudioChunk(int chunk);
// Caches an AdLib effect chunk, filling its header field by field.
void CA_CacheAdlibSoundChunk(int chunk);
// Frees the effects of the old mode and caches those of SoundMode.
void CA_LoadAllSounds();
// Frees one cached chunk.
void CA_UncacheAudioChunk(int chunk);
