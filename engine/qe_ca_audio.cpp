// The audio file and its chunk cache.
#include "engine/qe_ca_audio.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/qe_cafile.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"

int32_t* audiostarts = nullptr;
int numaudiochunks = 0;
byte** audiosegs = nullptr;
FILE* audiohandle = nullptr;
SDMode oldsoundmode = sdm_Off;

namespace {

// Bytes in the open chunk file.
long audioFileLength = 0;

// Offset and size of a chunk; a chunk the header does not hold, or one whose
// offsets run backwards, is fatal rather than a read out of bounds. So is one
// reaching past the file's end, before anything is allocated for it.
void ChunkExtent(int chunk, int32_t& offset, int32_t& size)
{
    if (!audiostarts || chunk < 0 || chunk >= numaudiochunks)
        Quit("CA_CacheAudioChunk: audio chunk %i is not in the audio file", chunk);
    offset = audiostarts[chunk];
    const int32_t end = audiostarts[chunk + 1];
    // Compared before subtracting: a negative end would overflow the size.
    if (offset < 0 || end < offset)
        Quit("CA_CacheAudioChunk: audio chunk %i is damaged", chunk);
    if (end > audioFileLength)
        Quit("CA_CacheAudioChunk: audio chunk %i is cut short", chunk);
    size = end - offset;
}

void ReadAt(int chunk, int32_t offset, void* dest, size_t size)
{
    if (size == 0)
        return;
    if (std::fseek(audiohandle, offset, SEEK_SET) != 0 || std::fread(dest, 1, size, audiohandle) != size)
        Quit("CA_CacheAudioChunk: audio chunk %i is cut short", chunk);
}

// First effect chunk cached for a mode; -1 for sdm_Off, which owns none.
int EffectStart(SDMode mode)
{
    return mode == sdm_PC ? STARTPCSOUNDS : mode == sdm_AdLib ? STARTADLIBSOUNDS : -1;
}

void UncacheEffects(SDMode mode)
{
    int start = EffectStart(mode);
    if (start >= 0)
        for (int i = 0; i < NUMSOUNDS; ++i)
            CA_UncacheAudioChunk(start + i);
}

uint32_t Le32(const byte* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

} // namespace

void CAL_SetupAudioFile()
{
    CAL_ShutdownAudioFile();  // a second set-up starts afresh
    std::string head = std::string("audiohed.") + audioext;
    FILE* f = std::fopen(head.c_str(), "rb");
    if (!f)
        CA_CannotOpen(head.c_str());
    std::fseek(f, 0, SEEK_END);
    long bytes = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    int entries = bytes > 0 ? static_cast<int>(bytes / 4) : 0;
    if (entries < 2) {
        std::fclose(f);
        Quit("CAL_SetupAudioFile: %s holds no chunks", head.c_str());
    }
    audiostarts = static_cast<int32_t*>(std::malloc(entries * sizeof(int32_t)));
    CHECKMALLOCRESULT(audiostarts);
    std::vector<byte> raw(entries * 4);
    size_t got = std::fread(raw.data(), 1, raw.size(), f);
    std::fclose(f);
    if (got != raw.size())
        Quit("CAL_SetupAudioFile: %s is cut short", head.c_str());
    for (int i = 0; i < entries; ++i)
        audiostarts[i] = static_cast<int32_t>(Le32(&raw[i * 4]));
    numaudiochunks = entries - 1;

    audiosegs = static_cast<byte**>(std::calloc(numaudiochunks, sizeof(byte*)));
    CHECKMALLOCRESULT(audiosegs);

    std::string data = std::string("audiot.") + audioext;
    audiohandle = std::fopen(data.c_str(), "rb");
    if (!audiohandle)
        CA_CannotOpen(data.c_str());
    std::fseek(audiohandle, 0, SEEK_END);
    audioFileLength = std::max(0L, std::ftell(audiohandle));
}

void CAL_ShutdownAudioFile()
{
    // Every cached chunk goes, not only the effects: songs a caller kept
    // would otherwise outlive their table.
    for (int i = 0; i < numaudiochunks; ++i)
        CA_UncacheAudioChunk(i);
    std::free(audiosegs);
    std::free(audiostarts);
    audiosegs = nullptr;
    audiostarts = nullptr;
    numaudiochunks = 0;
    if (audiohandle)
        std::fclose(audiohandle);
    audiohandle = nullptr;
    audioFileLength = 0;
}

void CA_UncacheAudioChunk(int chunk)
{
    if (!audiosegs || chunk < 0 || chunk >= numaudiochunks)
        return;
    if (audiosegs[chunk] && chunk >= STARTADLIBSOUNDS && chunk < STARTADLIBSOUNDS + NUMSOUNDS)
        SDL_ALReleaseSound(reinterpret_cast<AdLibSound*>(audiosegs[chunk]));
    std::free(audiosegs[chunk]);
    audiosegs[chunk] = nullptr;
}

int32_t CA_CacheAudioChunk(int chunk)
{
    int32_t offset, size;
    ChunkExtent(chunk, offset, size);
    if (audiosegs[chunk])
        return size;
    byte* p = static_cast<byte*>(std::malloc(size > 0 ? size : 1));
    CHECKMALLOCRESULT(p);
    audiosegs[chunk] = p;
    ReadAt(chunk, offset, p, size);
    return size;
}

void CA_CacheAdlibSoundChunk(int chunk)
{
    int32_t offset, size;
    ChunkExtent(chunk, offset, size);
    if (audiosegs[chunk])
        return;
    if (size < ADLIBHEADERSIZE)
        Quit("CA_CacheAdlibSoundChunk: audio chunk %i is shorter than its header", chunk);
    byte head[ADLIBHEADERSIZE];
    ReadAt(chunk, offset, head, sizeof head);

    auto* sound = static_cast<AdLibSound*>(std::malloc(size));
    CHECKMALLOCRESULT(sound);
    // Never let the note count run past the chunk's bytes.
    uint32_t notes = static_cast<uint32_t>(size - ADLIBHEADERSIZE);
    sound->common.length = std::min(Le32(head), notes);
    sound->common.priority = static_cast<uint16_t>(head[4] | head[5] << 8);
    byte* inst = &sound->inst.mChar;
    std::memcpy(inst, head + 6, sizeof(Instrument));
    sound->block = head[22];
    if (notes)
        ReadAt(chunk, offset + ADLIBHEADERSIZE, sound->data(), notes);
    audiosegs[chunk] = reinterpret_cast<byte*>(sound);
}

void CA_LoadAllSounds()
{
    UncacheEffects(oldsoundmode);
    oldsoundmode = SoundMode;
    if (SoundMode == sdm_PC) {
        // SD_PlaySound reads each effect's length and priority.
        for (int i = 0; i < NUMSOUNDS; ++i)
            if (CA_CacheAudioChunk(STARTPCSOUNDS + i) < static_cast<int32_t>(sizeof(SoundCommon))) {
                CA_UncacheAudioChunk(STARTPCSOUNDS + i);
                Quit("CA_LoadAllSounds: audio chunk %i is shorter than its header", STARTPCSOUNDS + i);
            }
    } else {
        // With sound off the AdLib headers are still needed for their priorities.
        for (int i = 0; i < NUMSOUNDS; ++i)
            CA_CacheAdlibSoundChunk(STARTADLIBSOUNDS + i);
    }
}
