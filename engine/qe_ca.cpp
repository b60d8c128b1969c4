/*
 * Loads the game's maps and graphics from their data files and keeps the expanded results in
 * global tables. Setup reads the offset tables and validates them, so later loads can seek
 * straight to a map plane or chunk. A map plane passes through two expansions, first
 * back-references and then run-length coding, into buffers that every map shares. A graphics chunk
 * is Huffman-coded and is either kept in its own heap block or, for a full screen, drawn at once
 * and dropped. Both setup routines must run before anything is cached, and bad data ends the
 * program through Quit.
 */
#include "engine/qe_ca.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/qe_cafile.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"

// Picture sizes, indexed by chunk minus STARTPICS. Null until CAL_SetupGrFile allocates it, which
// CheckDrawableChunk allows for.
pictabletype* pictable = nullptr;

// The word that introduces a run in the map planes. It comes from the map header file, so
// CA_CacheMap needs CAL_SetupMapFile first.
word RLEWtag = 0;
// Null marks a map that the data files do not have; CA_CacheMap tests for this.
maptype* mapheaderseg[NUMMAPS];
// One expanded buffer per plane, allocated once at setup. The next CA_CacheMap overwrites the
// contents in place, so the pointers stay valid but the map data behind them changes.
word* mapsegs[MAPPLANES];
int mapon = -1;
FILE* maphandle = nullptr;
// Scratch space shared by the map and graphics loaders. Its contents last only until the next
// read; packed data over 4096 bytes goes to a local vector instead.
byte bufferseg[4096];

namespace {

constexpr int kPlaneWords = MAPSIZE * MAPSIZE;
constexpr int kPlaneBytes = kPlaneWords * 2;
// The run tag, then one 4-byte file offset per map.
constexpr size_t kMapHeaderFileSize = 2 + 4 * NUMMAPS;  // 242
constexpr size_t kMapHeaderSize = 38;

std::string mapFileName;

// Restores the read position, so it can be called on a file that is about to be read from its
// start.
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

// Reads the first `size` bytes of a small data file; a missing or short file
// ends the program.
void ReadSmallFile(const std::string& name, byte* dest, size_t size, const char* what)
{
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        CA_CannotOpen(name.c_str());
    size_t got = std::fread(dest, 1, size, f);
    std::fclose(f);
    // Only a short file is refused; bytes after the first `size` are ignored.
    if (got != size)
        Quit("%s: %s is truncated (%u of %u bytes)", name.c_str(), what, static_cast<unsigned>(got),
             static_cast<unsigned>(size));
}

// Works on any state, including before the first setup: free accepts null, and each pointer is
// cleared so a second call finds nothing to release.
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
    byte raw[kMapHeaderFileSize];
    ReadSmallFile(std::string("maphead.") + extension, raw, sizeof raw, "map header file");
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
        // The header is read as raw bytes and unpacked field by field, so padding in maptype does
        // not matter.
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
            // Checking the extents here means CA_CacheMap can seek to a plane without testing its
            // offset again. The sum is widened to long before the comparison.
            if (start < 0 || start + static_cast<long>(header->planelength[plane]) > fileSize)
                Quit("%s: plane %i of map %i lies outside the file", mapFileName.c_str(), plane, i);
        }
    }
    for (auto& plane : mapsegs) {
        plane = static_cast<word*>(std::malloc(kPlaneBytes));
        CHECKMALLOCRESULT(plane);
    }
}

// Undoes the back-reference coding. `length` is in bytes and `dest` must hold length / 2 words. A
// word whose high byte is 0xA7 or 0xA8 copies earlier output, its low byte giving the word count;
// other words are literals.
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
        // A count of zero would copy nothing, so it is used to escape real words that look like
        // tags: 0xA700 followed by the byte 0x12 yields the literal 0xA712.
        if (count == 0) {  // an escaped literal with the tag in its high byte
            need(1);
            *out++ = static_cast<word>(w | *source++);
            remaining--;
            continue;
        }
        // Distances and positions are in words of the output written so far.
        const int32_t written = static_cast<int32_t>(out - dest);
        int32_t from;
        // 0xA7 is a near copy with a one-byte distance back from the current position. 0xA8 is a
        // far copy with a word position counted from the start of the output.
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
        // Keeps the copy from starting in words not yet written, which also rules out a near
        // distance of 0. Starting inside the output is enough, because each step writes a word
        // before the next is read: with 5 words written, distance 1 and count 3 repeat the fifth
        // word three times.
        if (from < 0 || from >= written)
            Quit("%s: back-reference outside the expanded data", what);
        while (count--)
            *out++ = dest[from++];  // overlapping copies repeat
    }
}

// Expands runs of the form tag, count, value; other words are copied as they are. It stops once
// length / 2 words are written, whatever input is left. With tag 0xABCD, the words 0xABCD, 4, 7
// become 7, 7, 7, 7.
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
        // The tag has been consumed already, so a run still needs four bytes: its count and its
        // value.
        if (end - source < 4)
            Quit("%s: run-length data ends early", what);
        word count = READWORD(source);
        word value = READWORD(source);
        // Tested before writing, since the destination has exactly the size of a plane.
        if (count > outEnd - out)
            Quit("%s: a run goes past the end of the plane", what);
        for (word i = 0; i < count; i++)
            *out++ = value;
    }
}

void CA_CacheMap(int mapnum)
{
    // The null test also refuses every map before setup and after shutdown, when there are no
    // plane buffers to fill.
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
        // The size word counts itself, and 2 is subtracted from it below, so a smaller value would
        // wrap to a huge length.
        if (expanded < 2)
            Quit("%s: the expanded size %u is too small", what, expanded);
        // Rounded up so an odd size still has room for its last byte. The trailing parentheses
        // zero the buffer, which matters because CAL_TesselExpand can return before filling it;
        // the rest then reads as zeros.
        std::unique_ptr<word[]> rlew(new word[(expanded + 1) / 2]());
        CAL_TesselExpand(p, packed - 2, rlew.get(), expanded, what);
        // The expanded data starts with its own size (always 8192), skipped here.
        CA_RLEWexpand(reinterpret_cast<const byte*>(rlew.get()) + 2, expanded - 2, mapsegs[plane], kPlaneBytes,
                      RLEWtag, what);
    }
}

// ---- Graphics file -------------------------------------------------------

huffnode grhuffman[255];
// File offset of each chunk, or -1 for an absent one. Read it through GRFILEPOS, which checks the
// index.
int32_t grstarts[NUMCHUNKS];
// Expanded chunks, null while not loaded. Each block comes from malloc.
byte* grsegs[NUMCHUNKS];
FILE* grhandle = nullptr;
// Results of the last CAL_GetGrChunkLength call: the packed size without its 4-byte length prefix,
// and the expanded size.
int32_t chunkcomplen = 0;
int32_t chunkexplen = 0;

namespace {

constexpr size_t kDictionaryBytes = 255 * 4;
constexpr int kPictableBytes = NUMPICS * 4;
constexpr int kTile8Bytes = NUMTILE8 * 64;
// 320 x 200 pixels, one byte each, stored as four planes of 16000.
constexpr int kScreenBytes = 64000;
constexpr int32_t kLargestChunk = 1 << 24;  // far beyond any picture; guards the allocation

std::string grFileName;
std::string grHeadName;  // the offsets: a fault in them is named after this file
long grFileSize = 0;

// Drops the loaded chunks as well as the file, so pointers taken from grsegs or pictable must not
// be used across a new setup.
void CloseGrFile()
{
    if (grhandle)
        std::fclose(grhandle);
    grhandle = nullptr;
    for (int i = 0; i < NUMCHUNKS; i++)
        UNCACHEGRCHUNK(i);
    std::free(pictable);
    pictable = nullptr;
}

// Compressed size of a present chunk: up to the next present chunk's offset.
int32_t CompressedSize(int chunk)
{
    // Absent chunks hold no offset, so they are skipped: with offsets 100, -1, 250 the first chunk
    // is 150 bytes long. The last present entry can therefore serve only as an end mark.
    int next = chunk + 1;
    while (next < NUMCHUNKS && GRFILEPOS(next) == -1)
        next++;
    if (next == NUMCHUNKS)
        Quit("%s: chunk %i has no end offset after it", grHeadName.c_str(), chunk);
    return GRFILEPOS(next) - GRFILEPOS(chunk);
}

// Reads a present chunk's compressed bytes into the scratch buffer or `big`.
const byte* ReadChunk(int chunk, int32_t size, std::vector<byte>& big)
{
    // The result points into bufferseg or into `big`, so the caller must keep `big` alive and
    // finish with the bytes before the next read.
    byte* dest = bufferseg;
    if (size > static_cast<int32_t>(sizeof bufferseg)) {
        big.resize(size);
        dest = big.data();
    }
    if (!ReadAt(grhandle, GRFILEPOS(chunk), dest, size))
        Quit("%s: cannot read chunk %i", grFileName.c_str(), chunk);
    return dest;
}

// Reads the 4-byte length in front of the Huffman data without moving the caller's pointer;
// callers skip those bytes themselves.
int32_t ExpandedLength(int chunk, const byte* source, int32_t size)
{
    if (size < 4)
        Quit("%s: chunk %i is too short for its length", grFileName.c_str(), chunk);
    const byte* p = source;
    int32_t length = static_cast<int32_t>(READLONGWORD(p));
    if (length <= 0 || length > kLargestChunk)
        Quit("%s: chunk %i has a bad expanded length %i", grFileName.c_str(), chunk, length);
    return length;
}

// Returned by value: the temporary lives until the end of the full call, so its c_str() can be
// passed straight to CAL_HuffExpand.
std::string ChunkName(int chunk) { return grFileName + ": chunk " + std::to_string(chunk); }

// Pictures and fonts are drawn straight from their chunks: one whose bytes do
// not cover what its size or its glyph table claims ends here, not in a
// read past the block.
void CheckDrawableChunk(int chunk, const byte* data, int32_t length)
{
    if (chunk >= STARTPICS && chunk < STARTPICS + NUMPICS && pictable) {
        // A non-positive size is refused when the picture is drawn.
        const pictabletype size = pictable[chunk - STARTPICS];
        if (size.width > 0 && size.height > 0 && int64_t(size.width) * size.height > length)
            Quit("%s: chunk %i holds %i bytes, too few for its %ix%i picture", grFileName.c_str(), chunk, length,
                 size.width, size.height);
    } else if (chunk >= STARTFONT && chunk < STARTFONT + NUMFONT) {
        if (length < FontHeaderSize)
            Quit("%s: chunk %i is too short for a font (%i bytes)", grFileName.c_str(), chunk, length);
        const int height = static_cast<int16_t>(data[0] | data[1] << 8);
        if (height < 0)
            return;  // refused when the font is used
        for (int c = 0; c < 256; c++) {
            // A font starts with a 16-bit height, then 256 two-byte glyph offsets, then 256 signed
            // width bytes. A glyph at offset 800 with height 10 and width 8 needs the chunk to be
            // at least 880 bytes long; glyphs without a positive width are not checked.
            const int width = static_cast<int8_t>(data[2 + 512 + c]);
            const int32_t location = data[2 + 2 * c] | data[3 + 2 * c] << 8;
            if (width > 0 && int64_t(location) + int64_t(height) * width > length)
                Quit("%s: chunk %i: glyph %i lies outside the font", grFileName.c_str(), chunk, c);
        }
    }
}

} // namespace

int32_t GRFILEPOS(int chunk)
{
    if (chunk < 0 || chunk >= NUMCHUNKS)
        VantorAssertFail("idx < lengthof(grstarts)", __FILE__, __LINE__);
    return grstarts[chunk];
}

void CAL_SetupGrFile()
{
    CloseGrFile();
    const std::string dictName = std::string("vgadict.") + graphext;
    byte raw[kDictionaryBytes];
    ReadSmallFile(dictName, raw, sizeof raw, "huffman dictionary");
    const byte* p = raw;
    for (auto& node : grhuffman) {
        node.bit0 = READWORD(p);
        node.bit1 = READWORD(p);
        // Values below 256 are output bytes and 256 + n names node n, so 510 is the largest valid
        // one. Checking here lets CAL_HuffExpand follow links without a bounds test.
        if (node.bit0 >= 256 + 255 || node.bit1 >= 256 + 255)
            Quit("%s: a huffman node points past node 254", dictName.c_str());
    }

    grHeadName = std::string("vgahead.") + graphext;
    const std::string& headName = grHeadName;
    FILE* head = std::fopen(headName.c_str(), "rb");
    if (!head)
        CA_CannotOpen(headName.c_str());
    const long headSize = FileSize(head);
    if (!param_ignorenumchunks && headSize / 3 != NUMCHUNKS) {
        std::fclose(head);
        Quit("Draventa was not compiled for these data files:\n%s contains a wrong number of offsets (%i instead of "
             "%i)!\n\nPlease check whether you are using the right executable!\n(For mod developers: perhaps you "
             "forgot to update NUMCHUNKS?)",
             headName.c_str(), static_cast<int>(headSize / 3), NUMCHUNKS);
    }
    byte offsets[NUMCHUNKS * 3];
    size_t got = std::fread(offsets, 1, sizeof offsets, head);
    std::fclose(head);
    if (got != sizeof offsets)  // refused even under --ignorenumchunks: the rest would be undefined
        Quit("%s holds fewer than %i offsets", headName.c_str(), NUMCHUNKS);

    grFileName = std::string("vgagraph.") + graphext;
    grhandle = std::fopen(grFileName.c_str(), "rb");
    if (!grhandle)
        CA_CannotOpen(grFileName.c_str());
    grFileSize = FileSize(grhandle);
    for (int i = 0; i < NUMCHUNKS; i++) {
        // Offsets are three bytes, lowest first: 0x10, 0x02, 0x01 give 0x010210, or 66064. All
        // bits set marks an absent chunk.
        int32_t v = offsets[3 * i] | offsets[3 * i + 1] << 8 | offsets[3 * i + 2] << 16;
        grstarts[i] = v == 0xFFFFFF ? -1 : v;
        if (grstarts[i] > grFileSize)
            Quit("%s: chunk %i starts at %i, past the end of %s", headName.c_str(), i, grstarts[i],
                 grFileName.c_str());
    }
    // Offsets must not decrease, or CompressedSize would return a negative size. Equal offsets
    // pass here and give an empty chunk.
    int32_t last = 0;
    for (int i = 0; i < NUMCHUNKS; i++) {
        if (grstarts[i] == -1)
            continue;
        if (grstarts[i] < last)
            Quit("%s: chunk %i starts before the chunk ahead of it", headName.c_str(), i);
        last = grstarts[i];
    }

    if (GRFILEPOS(0) == -1)
        Quit("%s: the picture table (chunk 0) is missing", headName.c_str());
    pictable = static_cast<pictabletype*>(std::malloc(kPictableBytes));
    CHECKMALLOCRESULT(pictable);
    CAL_GetGrChunkLength(0);
    std::vector<byte> big;
    // chunkcomplen leaves out the length prefix, so 4 is added to read the whole chunk and the
    // prefix is then skipped. The output size is fixed by NUMPICS, not by the length stored in the
    // chunk.
    const byte* source = ReadChunk(0, chunkcomplen + 4, big);
    std::vector<byte> table(kPictableBytes);
    CAL_HuffExpand(source + 4, chunkcomplen, table.data(), kPictableBytes, grhuffman, ChunkName(0).c_str());
    p = table.data();
    for (int i = 0; i < NUMPICS; i++) {
        pictable[i].width = static_cast<int16_t>(READWORD(p));
        pictable[i].height = static_cast<int16_t>(READWORD(p));
    }
}

void CAL_GetGrChunkLength(int chunk)
{
    if (GRFILEPOS(chunk) < 0)
        Quit("CAL_GetGrChunkLength: chunk %i is not in %s", chunk, grFileName.c_str());
    const int32_t size = CompressedSize(chunk);
    byte raw[4];
    if (size < 4 || !ReadAt(grhandle, GRFILEPOS(chunk), raw, 4))
        Quit("%s: chunk %i is too short for its length", grFileName.c_str(), chunk);
    chunkexplen = ExpandedLength(chunk, raw, 4);
    chunkcomplen = size - 4;
}

// Walks the tree from node 254, taking the bits of each byte lowest first. If the root has bit0 =
// 65 and bit1 = 259, and node 3 has bit0 = 66, then the byte 0x02 starts with 0, 1, 0 and yields
// 65, then 66. Unused bits after the last output byte are ignored.
void CAL_HuffExpand(const byte* source, int32_t sourceBytes, byte* dest, int32_t length, const huffnode* dictionary,
                    const char* what)
{
    if (length <= 0 || !dest)
        Quit("length or dest is null!");
    const huffnode* const root = dictionary + 254;
    const huffnode* node = root;
    const byte* const end = source + sourceBytes;
    byte* const destEnd = dest + length;
    while (source < end) {
        const byte bits = *source++;
        for (int bit = 0; bit < 8; bit++) {
            const word value = (bits >> bit) & 1 ? node->bit1 : node->bit0;
            if (value < 256) {
                *dest++ = static_cast<byte>(value);
                if (dest == destEnd)
                    return;
                node = root;
            } else {
                node = dictionary + (value - 256);
            }
        }
    }
    Quit("%s: huffman data ends early", what);
}

// `sourceBytes` includes the length prefix where the chunk has one. The slot in grsegs is
// overwritten without freeing it, so it must be empty; CA_CacheGrChunk checks that.
void CAL_ExpandGrChunk(int chunk, const byte* source, int32_t sourceBytes)
{
    int32_t expanded;
    if (chunk == STARTTILE8) {
        expanded = kTile8Bytes;  // the tiles have no length of their own
    } else {
        expanded = ExpandedLength(chunk, source, sourceBytes);
        source += 4;
        sourceBytes -= 4;
    }
    std::unique_ptr<byte, decltype(&std::free)> block(static_cast<byte*>(std::malloc(expanded)), &std::free);
    CHECKMALLOCRESULT(block.get());
    CAL_HuffExpand(source, sourceBytes, block.get(), expanded, grhuffman, ChunkName(chunk).c_str());
    CheckDrawableChunk(chunk, block.get(), expanded);
    // Ownership passes to grsegs only after expansion and the drawing checks, so a rejected chunk
    // is never published there.
    grsegs[chunk] = block.release();
}

void CA_CacheGrChunk(int chunk)
{
    // Loading twice costs nothing, and an absent chunk is skipped silently, so its grsegs entry
    // stays null. CA_CacheScreen, by contrast, ends the program for an absent chunk.
    if (grsegs[chunk] || GRFILEPOS(chunk) < 0)
        return;
    const int32_t size = CompressedSize(chunk);
    std::vector<byte> big;
    const byte* source = ReadChunk(chunk, size, big);
    CAL_ExpandGrChunk(chunk, source, size);
}

void CA_CacheScreen(int chunk)
{
    if (GRFILEPOS(chunk) < 0)
        Quit("CA_CacheScreen: chunk %i is not in %s", chunk, grFileName.c_str());
    const int32_t size = CompressedSize(chunk);
    // At least one byte, so data() points at real storage even for an empty chunk, which
    // ExpandedLength then refuses.
    std::vector<byte> packed(size > 0 ? size : 1);
    if (!ReadAt(grhandle, GRFILEPOS(chunk), packed.data(), size))
        Quit("%s: cannot read chunk %i", grFileName.c_str(), chunk);
    const int32_t expanded = ExpandedLength(chunk, packed.data(), size);
    if (expanded > kScreenBytes)
        Quit("%s: chunk %i is larger than a screen (%i bytes)", grFileName.c_str(), chunk, expanded);
    // Always a full screen of zeros, so a picture that expands to less leaves the remainder in
    // colour 0 and the loop below can index all 64000 bytes.
    std::vector<byte> pic(kScreenBytes, 0);
    CAL_HuffExpand(packed.data() + 4, size - 4, pic.data(), expanded, grhuffman, ChunkName(chunk).c_str());

    SDL_Surface* surface = screen.swsurf;
    if (!surface || SDL_LockSurface(surface) < 0)
        return;
    const unsigned scale = scaleFactor;
    auto* pixels = static_cast<byte*>(surface->pixels);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            // Neighbouring pixels lie in different planes, each with 80 bytes a row. Pixel x = 5,
            // y = 2 is at 2 * 80 + 1 * 16000 + 1 = 16161.
            const byte colour = pic[y * 80 + (x % 4) * 16000 + x / 4];
            // Each pixel becomes a scale x scale block, cut off at the surface edges. At scale 3,
            // pixel (5, 2) fills columns 15 to 17 of rows 6 to 8.
            for (unsigned j = 0; j < scale; j++) {
                const unsigned sy = y * scale + j;
                if (sy >= static_cast<unsigned>(surface->h))
                    break;
                byte* row = pixels + sy * surface->pitch;
                for (unsigned i = 0; i < scale && x * scale + i < static_cast<unsigned>(surface->w); i++)
                    row[x * scale + i] = colour;
            }
        }
    SDL_UnlockSurface(surface);
}

// ---- Cache start-up ------------------------------------------------------

void CA_Startup()
{
    CAL_SetupMapFile();
    CAL_SetupGrFile();
    CAL_SetupAudioFile();
    // The plane buffers were just allocated anew, so no map is current until CA_CacheMap runs.
    mapon = -1;
}

// Can be called twice or before start-up, since both helpers skip a file that is not open.
void CA_Shutdown()
{
    CloseMapFile();
    CloseGrFile();
}
