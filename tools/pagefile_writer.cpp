/*
 * Builds the page file in memory and writes it out in one go. Walls, sprites and sounds are
 * gathered in that order into one page list, whose indexes at each boundary become the start
 * numbers in the header. Sprites are first packed into posts, sounds are cut into pieces, and the
 * table describing the sounds goes last. Offsets are worked out only once the list is complete.
 */
#include <algorithm>
#include <cmath>

#include "engine/tq_sprites.h"
#include "tools/bytes.h"
#include "tools/databuild.h"
#include "tools/digisounds.h"
#include "tools/pagefile.h"
#include "tools/sprites_art.h"
#include "tools/walls.h"

namespace databuild {

std::vector<uint8_t> EncodeSprite(const Image& img)
{
    int left = 64, right = -1;
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++)
            if (img.at(x, y) != GamePal::Hole) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Without this reset the column count would be -64; with it, the single column's list is just
    // the zero terminator.
    if (right < 0)
        left = right = 0;  // an empty sprite: one column without posts
    const int columns = right - left + 1;

    Bytes head, pixels, posts;
    head.u16(left);
    head.u16(right);
    const size_t pixelStart = 4 + 2 * columns;
    std::vector<std::vector<int>> runs(columns);  // start, end pairs per column
    for (int x = left; x <= right; x++)
        for (int y = 0; y < 64;) {
            if (img.at(x, y) == GamePal::Hole) {
                y++;
                continue;
            }
            int start = y;
            while (y < 64 && img.at(x, y) != GamePal::Hole)
                pixels.u8(img.at(x, y++));
            runs[x - left].push_back(start);
            runs[x - left].push_back(y);
        }
    // Posts follow all the pixels, so their offsets are known only after the scan above has
    // finished.
    const size_t postStart = pixelStart + pixels.size();
    size_t pixelAt = pixelStart;
    for (int c = 0; c < columns; c++) {
        head.u16(static_cast<unsigned>(postStart + posts.size()));
        for (size_t r = 0; r < runs[c].size(); r += 2) {
            int start = runs[c][r], end = runs[c][r + 1];
            posts.u16(end * 2);
            // The offset is biased by the start row, so adding a row number gives its pixel. With
            // pixels at 6 and a run starting at row 10 it is -4, stored modulo 65536.
            posts.u16(static_cast<unsigned>(static_cast<int>(pixelAt) - start));
            posts.u16(start * 2);
            // This walk must match the order in which the scan appended pixels: by column, then
            // downward.
            pixelAt += end - start;
        }
        posts.u16(0);
    }
    head.append(pixels.data);
    head.append(posts.data);
    return head.data;
}

std::vector<std::vector<uint8_t>> SampleSounds()
{
    return DigiPageSounds();  // made by the digitised-sound writer
}

PageSet SamplePages()
{
    PageSet set;
    for (int page = 0; page < NUMWALLPAGES; page++)
        set.pages.push_back(WallTexture(page).columns());
    set.spriteStart = static_cast<int>(set.pages.size());
    Image img;
    // A shape without art still takes an empty page, so later shapes keep their numbers.
    for (int shape = 0; shape < NUMSPRITES; shape++)
        set.pages.push_back(SpriteArt(shape, img) ? EncodeSprite(img) : std::vector<uint8_t>());
    set.soundStart = static_cast<int>(set.pages.size());
    Bytes info;
    for (const auto& sound : SampleSounds()) {
        info.u16(static_cast<unsigned>(set.pages.size() - set.soundStart));
        info.u16(static_cast<unsigned>(sound.size() & 0xFFFF));
        // A sound of 10000 bytes gives pages of 4096, 4096 and 1808.
        for (size_t at = 0; at < sound.size(); at += 4096)
            set.pages.emplace_back(sound.begin() + at, sound.begin() + std::min(sound.size(), at + 4096));
    }
    set.pages.push_back(info.data);
    return set;
}

std::vector<uint8_t> PageFileBytes(const PageSet& set)
{
    const size_t n = set.pages.size();
    Bytes out;
    out.u16(static_cast<unsigned>(n));
    out.u16(set.spriteStart);
    out.u16(set.soundStart);
    // Six header bytes, then four of offset and two of length per page: with 3 pages the data
    // starts at 24.
    uint32_t at = static_cast<uint32_t>(6 + 6 * n);
    for (const auto& page : set.pages) {
        out.u32(page.empty() ? 0 : at);
        at += static_cast<uint32_t>(page.size());
    }
    for (const auto& page : set.pages)
        out.u16(static_cast<unsigned>(page.size() & 0xFFFF));
    for (const auto& page : set.pages)
        out.append(page);
    return out.data;
}

} // namespace databuild

DATABUILD_WRITER(pagefile, 10)
{
    return databuild::WriteFile(ctx.outDir, "vswap.qvd", databuild::PageFileBytes(databuild::SamplePages()));
}
