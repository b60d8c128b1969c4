// The graphics file as the builder assembles it: every chunk's expanded bytes,
// a huffman dictionary fitted to them, and the header of offsets.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/art.h"

namespace databuild {

// Expanded contents of every chunk (0 .. ENUMEND-1); empty for an absent chunk.
std::vector<std::vector<uint8_t>> SampleGraphicsChunks();

// The picture of chunk `chunk` (STARTPICS .. STARTPICS + NUMPICS - 1).
Image PictureArt(int chunk);

// A sunken panel of the status-bar pictures, in bar pixels; the game draws
// its field pictures inside them (the quiver, at columns 98..129, covers the
// bar from top to bottom instead).
struct StatusField {
    int x, y, w, h;
    const char* label;  // printed above the panel; null for none
};
const std::vector<StatusField>& StatusBarFields();

// Tile `tile` (0..7) of the text-window frame.
Image WindowFrameTile(int tile);

// A proportional font chunk: height, 256 glyph offsets, 256 widths, glyphs.
std::vector<uint8_t> FontChunk(bool bold);

struct Huffman {
    std::array<uint16_t, 255 * 2> nodes{};  // bit0, bit1 per node; node 254 the root
    std::array<std::vector<bool>, 256> codes;
};

// A tree over all 256 byte values weighted by how often `chunks` use them.
Huffman BuildHuffman(const std::vector<std::vector<uint8_t>>& chunks);
std::vector<uint8_t> HuffCompress(const std::vector<uint8_t>& bytes, const Huffman& tree);

struct GraphicsFiles {
    std::vector<uint8_t> dict, head, data;
};

// The three files for `chunks`; chunk TILE8 is stored without a length.
GraphicsFiles GraphicsFileBytes(const std::vector<std::vector<uint8_t>>& chunks);

} // namespace databuild
