#include "engine/qe_ca.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/qe_cafile.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"

pictabletype* pictable = nullptr;

word RLEWtag = 0;
maptype* mapheaderseg[NUMMAPS];
word* mapsegs[MAPPLANES];
int mapon = -1;
FILE* maphandle = nullptr;
byte bufferseg[4096];

namespace {

constexpr int kPlaneWords = MAPSIZE * MAPSIZE;
constexpr int kPlaneBytes = kPlaneWords * 2;
constexpr size_t kMapHeaderFileSize = 2 + 4 * NUMMAPS;  // 242
constexpr size_t kMapHeaderSize = 38;

std::string mapFileName;

long FileSize(FILE* f)
{
    long here = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return size;
}

// Reads `n` bytes at `offset` of `f`; false when the file has fewer.
bool ReadAt(FILE* f, long offset, void* dest, size_t n)
{
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(dest, 1, n, f) == n;
}

void CloseMapFile()
{
    if (maphandle)
        std::fclose(maphandle);
    maphandle = nullptr;
    for (auto& h : mapheaderseg) {
        std::free(h);
        h = nullptr;
    }
    for (auto& p : mapsegs) {
        std::free(p);
        p = nullptr;
    }
}

} // namespace

// ---- Map files -----------------------------------------------------------

void CAL_SetupMapFile()
{
    CloseMapFile();
    const std::string headName = std::string("maphead.") + extension;
    FILE* head = std::fopen(headName.c_str(), "rb");
    if (!head)
        CA_CannotOpen(headName.c_str());
    byte raw[kMapHeaderFileSize];
    size_t got = std::fread(raw, 1, sizeof raw, head);
    std::fclose(head);
    if (got != sizeof raw)
        Quit("%s: map header file is truncated (%u of %u bytes)", headName.c_str(), static_cast<unsigned>(got),
             static_cast<unsigned>(sizeof raw));
    const byte* p = raw;
    RLEWtag = READWORD(p);

    mapFileName = std::string("gamemaps.") + extension;
    maphandle = std::fopen(mapFileName.c_str(), "rb");
    if (!maphandle)
        CA_CannotOpen(mapFileName.c_str());
    const long fileSize = FileSize(maphandle);
    for (int i = 0; i < NUMMAPS; i++) {
        int32_t pos = static_cast<int32_t>(READLONGWORD(p));
        if (pos < 0)
            continue;  // map absent
        byte h[kMapHeaderSize];
        if (pos + static_cast<long>(kMapHeaderSize) > fileSize || !ReadAt(maphandle, pos, h, sizeof h))
            Quit("%s: header of map %i at %i lies past the end of the file", mapFileName.c_str(), i, pos);
        auto* header = static_cast<maptype*>(std::malloc(sizeof(maptype)));
        CHECKMALLOCRESULT(header);
        mapheaderseg[i] = header;
        const byte* q = h;
        for (int32_t& start : header->planestart)
            start = static_cast<int32_t>(READLONGWORD(q));
        for (uint16_t& length : header->planelength)
            length = READWORD(q);
        header->width = READWORD(q);
        header->height = READWORD(q);
        std::memcpy(header->name, q, sizeof header->name);
        for (int plane = 0; plane < MAPPLANES; plane++) {
            int32_t start = header->planestart[plane];
            if (start < 0 || start + static_cast<long>(header->planelength[plane]) > fileSize)
                Quit("%s: plane %i of map %i lies outside the file", mapFileName.c_str(), plane, i);
        }
    }
    for (auto& plane : mapsegs) {
        plane = static_cast<word*>(std::malloc(kPlaneBytes));
        CHECKMALLOCRESULT(plane);
    }
}

void CAL_TesselExpand(const byte* source, size_t sourceBytes, word* dest, int32_t length, const char* what)
{
    const byte* const end = source + sourceBytes;
    auto need = [&](size_t n) {
        if (static_cast<size_t>(end - source) < n)
            Quit("%s: compressed data ends early", what);
    };
    const int32_t total = length / 2;
    int32_t remaining = total;
    word* out = dest;
    while (remaining > 0) {
        need(2);
        word w = READWORD(source);
        word tag = w >> 8, count = w & 0xFF;
        if (tag != 0xA7 && tag != 0xA8) {
            *out++ = w;
            remaining--;
            continue;
        }
        if (count == 0) {  // an escaped literal with the tag in its high byte
            need(1);
            *out++ = static_cast<word>(w | *source++);
            remaining--;
            continue;
        }
        // Distances and positions are in words of the output written so far.
        const int32_t written = static_cast<int32_t>(out - dest);
        int32_t from;
        if (tag == 0xA7) {
            need(1);
            from = written - *source++;
        } else {
            need(2);
            from = READWORD(source);
        }
        remaining -= count;
        if (remaining < 0)
            return;  // kept: a copy past the expected size ends the expansion
        if (from < 0 || from >= written)
            Quit("%s: back-reference outside the expanded data", what);
        while (count--)
            *out++ = dest[from++];  // overlapping copies repeat
    }
}

void CA_RLEWexpand(const byte* source, size_t sourceBytes, word* dest, int32_t length, word rlewtag,
                   const char* what)
{
    const byte* const end = source + sourceBytes;
    word* out = dest;
    word* const outEnd = dest + length / 2;
    while (out < outEnd) {
        if (end - source < 2)
            Quit("%s: run-length data ends early", what);
        word w = READWORD(source);
        if (w != rlewtag) {
            *out++ = w;
            continue;
        }
        if (end - source < 4)
            Quit("%s: run-length data ends early", what);
        word count = READWORD(source);
        word value = READWORD(source);
        if (count > outEnd - out)
            Quit("%s: a run goes past the end of the plane", what);
        for (word i = 0; i < count; i++)
            *out++ = value;
    }
}

void CA_CacheMap(int mapnum)
{
    if (mapnum < 0 || mapnum >= NUMMAPS || !mapheaderseg[mapnum])
        Quit("CA_CacheMap: map %i is not in %s", mapnum, mapFileName.c_str());
    mapon = mapnum;
    const maptype* header = mapheaderseg[mapnum];
    char what[64];
    for (int plane = 0; plane < MAPPLANES; plane++) {
        std::snprintf(what, sizeof what, "%s: map %i plane %i", mapFileName.c_str(), mapnum, plane);
        const size_t packed = header->planelength[plane];
        std::vector<byte> big;
        byte* source = bufferseg;
        if (packed > sizeof bufferseg) {
            big.resize(packed);
            source = big.data();
        }
        if (!ReadAt(maphandle, header->planestart[plane], source, packed))
            Quit("%s: cannot read the packed data", what);
        if (packed < 2)
            Quit("%s: compressed data ends early", what);
        const byte* p = source;
        const word expanded = READWORD(p);
        if (expanded < 2)
            Quit("%s: the expanded size %u is too small", what, expanded);
        std::unique_ptr<word[]> rlew(new word[(expanded + 1) / 2]());
        CAL_TesselExpand(p, packed - 2, rlew.get(), expanded, what);
        // The expanded data starts with its own size (always 8192), skipped here.
        CA_RLEWexpand(reinterpret_cast<const byte*>(rlew.get()) + 2, expanded - 2, mapsegs[plane], kPlaneBytes,
                      RLEWtag, what);
    }
}

// ---- Cache start-up ------------------------------------------------------

void CA_Startup()
{
    CAL_SetupMapFile();
    CAL_SetupAudioFile();
    mapon = -1;
}

void CA_Shutdown()
{
    CloseMapFile();
}
