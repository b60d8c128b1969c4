/*
 * Reads the page file into memory, checks its header and lays its pages out in one zero-filled
 * block. PM_Startup drops any earlier load, reads the offset and length tables, places and copies
 * the pages, and only then expands the sprite pages, because that step goes through the page table
 * just built. Page pointers lead straight into the shared block, so they last until PM_Shutdown,
 * which PM_Startup also calls. The expanded sprite images are a separate allocation, released at
 * the next load. Header values that do not fit the file end the program through Quit.
 */
#include "engine/qe_pm.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/qe_cafile.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"

int ChunksInFile = 0;
int PMSpriteStart = 0;
int PMSoundStart = 0;
bool PMSoundInfoPagePadded = false;

uint32_t PMPageDataSize = 0;
byte* PMPageData = nullptr;
byte** PMPages = nullptr;

byte** PMSprites = nullptr;
uint32_t PMGeneration = 0;
byte pmpageflagsarr[256];

namespace {

// Zero bytes kept after the last page, so that a texture read of 4096 bytes
// from any page start (even a short or absent page) stays inside the block.
constexpr uint32_t kTextureSlack = 4096;

// One block holds every sprite image; PMSprites points into it.
byte* spriteImages = nullptr;
int spriteCount = 0;

std::string pageFileName;

// Builds the value from single bytes, low byte first, so the host's byte order and odd addresses
// do not matter.
uint16_t Get16(const byte* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The top byte is widened to unsigned before its shift, since 128 or more shifted by 24 does not
// fit a signed int.
uint32_t Get32(const byte* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

std::vector<byte> ReadWholeFile(const std::string& name)
{
    FILE* file = std::fopen(name.c_str(), "rb");
    if (!file)
        CA_CannotOpen(name.c_str());
    std::vector<byte> data;
    byte chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        data.insert(data.end(), chunk, chunk + n);
    std::fclose(file);
    return data;
}

void FreeSprites()
{
    std::free(spriteImages);
    std::free(PMSprites);
    spriteImages = nullptr;
    PMSprites = nullptr;
    spriteCount = 0;
}

// A post list walk that stays inside the sprite's page; any field pointing
// outside it ends the program naming the file and the sprite.
void ExpandSprite(int shapenum, const byte* page, uint32_t size, byte* image)
{
    // Must come before the header check, which would reject an empty page as too short.
    if (size == 0)
        return;  // absent sprite: nothing but background
    auto bad = [&](const char* what) {
        Quit("%s: sprite %i %s", pageFileName.c_str(), shapenum, what);
    };
    if (size < 4)
        bad("is shorter than its header");
    int leftpix = Get16(page);
    int rightpix = Get16(page + 2);
    if (leftpix > rightpix || rightpix > 63)
        bad("has columns outside 0..63");
    int columns = rightpix - leftpix + 1;
    // Two 16-bit words, then one 16-bit offset a column: columns 10 to 12 need 4 + 2 * 3 = 10
    // bytes.
    if (4 + 2u * columns > size)
        bad("has a column table past its page");
    for (int x = leftpix; x <= rightpix; x++) {
        uint32_t post = Get16(page + 4 + 2 * (x - leftpix));
        for (;;) {
            // Only the end word is checked here, because a closing 0 may be the last two bytes of
            // the page; a real post needs all six.
            if (post + 2 > size)
                bad("has a post list past its page");
            int16_t endv = static_cast<int16_t>(Get16(page + post));
            if (endv == 0)
                break;
            if (post + 6 > size)
                bad("has a post list past its page");
            // The source offset is relative to row 0, not to the post's first row, so it may be
            // negative: texels at page offset 8 for a post starting at row 20 are stored with base
            // -12.
            int base = static_cast<int16_t>(Get16(page + post + 2));
            int start = static_cast<int16_t>(Get16(page + post + 4)) / 2;
            int end = endv / 2;
            // Stored rows are doubled: start 40 and end 80 give rows 20 to 39, as the end is
            // exclusive. An empty post, start equal to end, passes and copies nothing.
            if (start < 0 || end > 64 || start > end)
                bad("has a post outside rows 0..63");
            // The first test together with start <= end keeps base + end from being negative, so
            // the cast in the second is exact.
            if (base + start < 0 || static_cast<uint32_t>(base + end) > size)
                bad("has a post outside its page");
            std::memcpy(image + x * 64 + start, page + base + start, end - start);
            post += 6;
        }
    }
}

// The end entry at index ChunksInFile is refused too. After PM_Shutdown the count is 0, so no page
// number passes.
void CheckPage(int page, const char* who)
{
    if (page < 0 || page >= ChunksInFile)
        Quit("%s: Tried to access illegal page: %i", who, page);
}

} // namespace

void PM_Startup()
{
    PM_Shutdown();
    FreeSprites();
    pageFileName = std::string("vswap.") + extension;
    const std::vector<byte> file = ReadWholeFile(pageFileName);
    const uint32_t fileSize = static_cast<uint32_t>(file.size());
    const char* name = pageFileName.c_str();

    if (fileSize < 6)
        Quit("%s: page file is truncated (%u bytes)", name, fileSize);
    int chunks = Get16(&file[0]);
    int spriteStart = Get16(&file[2]);
    int soundStart = Get16(&file[4]);
    // These orderings keep the sprite range inside the page tables, and at least one page must
    // exist for the last-page handling below.
    if (chunks == 0 || spriteStart > soundStart || soundStart > chunks)
        Quit("%s: bad page counts (%i pages, sprites from %i, sounds from %i)", name, chunks, spriteStart,
             soundStart);
    // Six bytes of counts, then a 4-byte offset and a 2-byte length for each page: 100 pages need
    // 606 bytes.
    const uint32_t headerSize = 6 + 6u * chunks;
    if (headerSize > fileSize)
        Quit("%s: page file is truncated (%u bytes, header needs %u)", name, fileSize, headerSize);

    // One spare entry: the file size, so the last page runs to the end of the file.
    std::vector<uint32_t> offsets(chunks + 1);
    std::vector<uint16_t> lengths(chunks);
    for (int i = 0; i < chunks; i++) {
        offsets[i] = Get32(&file[6 + 4 * i]);
        lengths[i] = Get16(&file[6 + 4 * chunks + 2 * i]);
    }
    offsets[chunks] = fileSize;

    uint32_t dataStart = 0;
    // Offset 0 marks an absent page, so the data begins at the first non-zero offset.
    for (int i = 0; i < chunks && !dataStart; i++)
        dataStart = offsets[i];
    if (!dataStart)
        dataStart = fileSize;
    for (int i = 0; i < chunks; i++) {
        if (offsets[i] && (offsets[i] < dataStart || offsets[i] >= fileSize))
            Quit("Illegal page offset for page %i: %u (filesize: %u)", i, offsets[i], fileSize);
    }

    // Place every page: sprite pages and the last page start at even positions.
    std::vector<uint32_t> position(chunks + 1), size(chunks, 0);
    uint32_t pos = 0;
    bool infoPadded = false;
    for (int i = 0; i < chunks; i++) {
        // A page due at 4097 moves to 4098. The pad then counts towards the page before it, as
        // PM_GetPageSize measures from start to start.
        if ((i >= spriteStart && i < soundStart) || i == chunks - 1) {
            if (pos & 1) {
                pos++;
                if (i == chunks - 1)
                    infoPadded = true;
            }
        }
        // Set before absent pages are skipped, so they too get a usable start, with size 0.
        position[i] = pos;
        if (!offsets[i])
            continue;
        // The gap to the next offset gives the size. When the next page is absent there is no such
        // offset, and the length table is used instead.
        uint32_t next = offsets[i + 1];
        if (next) {
            if (next < offsets[i])
                Quit("%s: page %i ends before it starts (offset %u, next page at %u)", name, i, offsets[i], next);
            size[i] = next - offsets[i];
        } else {
            size[i] = lengths[i];
            // Written as a subtraction so that it cannot wrap; the offset was already checked to
            // be below the file size.
            if (size[i] > fileSize - offsets[i])
                Quit("%s: page %i runs past the end of the file", name, i);
        }
        pos += size[i];
    }
    position[chunks] = pos;

    // The pages and their pads; for a file without gaps this is its size
    // from the first page on plus the pads.
    const uint32_t dataSize = pos;
    // calloc supplies the zeros for the pads and the slack, which nothing writes later.
    PMPageData = static_cast<byte*>(std::calloc(dataSize + kTextureSlack, 1));
    CHECKMALLOCRESULT(PMPageData);
    PMPages = static_cast<byte**>(std::malloc((chunks + 1) * sizeof(byte*)));
    CHECKMALLOCRESULT(PMPages);
    PMPageDataSize = dataSize;
    // The counts must be set before the sprite loop: PM_ShapeToImage and PM_GetPageSize check
    // against them.
    ChunksInFile = chunks;
    PMSpriteStart = spriteStart;
    PMSoundStart = soundStart;
    PMSoundInfoPagePadded = infoPadded;
    for (int i = 0; i < chunks; i++) {
        PMPages[i] = PMPageData + position[i];
        if (size[i])
            std::memcpy(PMPages[i], &file[offsets[i]], size[i]);
    }
    PMPages[chunks] = PMPageData + position[chunks];

    spriteCount = soundStart - spriteStart;
    // With no sprites one entry is still allocated, since a request for zero bytes may return null
    // and look like a failure.
    PMSprites = static_cast<byte**>(std::calloc(spriteCount ? spriteCount : 1, sizeof(byte*)));
    CHECKMALLOCRESULT(PMSprites);
    spriteImages = static_cast<byte*>(std::malloc(static_cast<size_t>(spriteCount ? spriteCount : 1) * 4096));
    CHECKMALLOCRESULT(spriteImages);
    for (int i = 0; i < spriteCount; i++) {
        PMSprites[i] = spriteImages + static_cast<size_t>(i) * 4096;
        PM_ShapeToImage(i, PMSprites[i], 255);
    }

    std::memset(pmpageflagsarr, 0, sizeof pmpageflagsarr);
    for (int i = 0; i < 256 && i < chunks; i++) {
        // Limited to the page's own size, so a short page is not judged by the bytes of the page
        // after it.
        uint32_t n = std::min<uint32_t>(4096, PM_GetPageSize(i));
        if (std::memchr(PMPages[i], 255, n))
            pmpageflagsarr[i] |= 1;
    }
}

void PM_Shutdown()
{
    // Counts even when nothing was loaded, so the first PM_Startup already moves it to 1.
    PMGeneration++;
    std::free(PMPages);
    std::free(PMPageData);
    PMPages = nullptr;
    PMPageData = nullptr;
    PMPageDataSize = 0;
    ChunksInFile = 0;
}

byte* PM_GetPage(int page)
{
    CheckPage(page, "PM_GetPage");
    return PMPages[page];
}

uint32_t PM_GetPageSize(int page)
{
    CheckPage(page, "PM_GetPageSize");
    // Works for the last page as well, thanks to the end entry.
    return static_cast<uint32_t>(PMPages[page + 1] - PMPages[page]);
}

// Needs loaded pages, as PMPages is null after PM_Shutdown.
byte* PM_GetEnd() { return PMPages[ChunksInFile]; }

void PM_ShapeToImage(int shapenum, byte* image, byte background)
{
    // Posts cover only part of the image, so the background goes in first; `image` must have room
    // for all 4096 bytes.
    std::memset(image, background, 4096);
    int page = PMSpriteStart + shapenum;
    if (shapenum < 0 || page >= PMSoundStart)
        Quit("PM_ShapeToImage: Tried to access illegal sprite: %i", shapenum);
    ExpandSprite(shapenum, PMPages[page], PM_GetPageSize(page), image);
}
