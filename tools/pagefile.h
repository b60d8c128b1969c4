// The page file as the builder assembles it: walls, sprites, sounds and the
// sound information page.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/art.h"

namespace databuild {

struct PageSet {
    int spriteStart = 0;
    int soundStart = 0;
    std::vector<std::vector<uint8_t>> pages;  // an empty page is written as absent (offset 0)
};

// A sprite picture in the post format: leftpix, rightpix, column offsets,
// post lists and the pixels they point at.
std::vector<uint8_t> EncodeSprite(const Image& img);

// The digitised sounds of the sample set, unsigned 8-bit at 7042 Hz.
std::vector<std::vector<uint8_t>> SampleSounds();

// Every page of the sample "vswap." file, in page order.
PageSet SamplePages();

// The file image of a page set: counts, offsets, lengths, then the pages.
std::vector<uint8_t> PageFileBytes(const PageSet& set);

} // namespace databuild
