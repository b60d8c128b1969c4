/*
 * Builds the graphics data in memory and writes it as three files that depend on one another.
 * Chunk contents are collected first, because one huffman tree is fitted to the byte counts of all
 * chunks together; each chunk is then compressed separately with that tree. The dictionary holds
 * the tree, the header the start of each chunk in the data. A chunk is known by its index
 * throughout, so an absent one keeps its place.
 */
#include <algorithm>
#include <queue>

#include "engine/gfx_chunks.h"
#include "tools/bytes.h"
#include "tools/databuild.h"
#include "tools/grfile.h"

namespace databuild {

Huffman BuildHuffman(const std::vector<std::vector<uint8_t>>& chunks)
{
    std::array<uint64_t, 256> weight;
    weight.fill(1);  // every byte value gets a leaf, so the tree has exactly 255 nodes
    for (const auto& chunk : chunks)
        for (uint8_t b : chunk)
            weight[b]++;
    // Entries: weight, then an id that keeps the build repeatable; values
    // below 256 are leaves, 256 + n is node n.
    using Item = std::pair<uint64_t, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    for (int v = 0; v < 256; v++)
        queue.push({weight[v], v});
    Huffman tree;
    // Each pass takes two items off the queue and puts one back, so 256 leaves need 255 merges and
    // node 254 is the root. With no input all weights are 1: leaves 0 and 1 join as node 0, queued
    // as 256 with weight 2.
    for (int node = 0; node < 255; node++) {
        Item a = queue.top();
        queue.pop();
        Item b = queue.top();
        queue.pop();
        tree.nodes[2 * node] = static_cast<uint16_t>(a.second);
        tree.nodes[2 * node + 1] = static_cast<uint16_t>(b.second);
        queue.push({a.first + b.first, 256 + node});
    }
    // Codes by walking down from the root (the last node made).
    std::vector<std::pair<int, std::vector<bool>>> todo{{254, {}}};
    while (!todo.empty()) {
        // This has to be a copy, because pop_back destroys the entry.
        auto [node, path] = todo.back();
        todo.pop_back();
        for (int bit = 0; bit < 2; bit++) {
            auto code = path;
            code.push_back(bit);
            int value = tree.nodes[2 * node + bit];
            if (value < 256)
                tree.codes[value] = code;
            else
                todo.push_back({value - 256, code});
        }
    }
    return tree;
}

std::vector<uint8_t> HuffCompress(const std::vector<uint8_t>& bytes, const Huffman& tree)
{
    std::vector<uint8_t> out;
    // Starting at 8 makes the first bit open a byte, and empty input gives empty output. Code bits
    // 1, 0, 1 fill bits 0 to 2 and make 5; unused high bits stay zero.
    int used = 8;
    for (uint8_t b : bytes)
        for (bool bit : tree.codes[b]) {
            if (used == 8) {
                out.push_back(0);
                used = 0;
            }
            if (bit)
                out.back() |= 1 << used;  // least significant bit first
            used++;
        }
    return out;
}

GraphicsFiles GraphicsFileBytes(const std::vector<std::vector<uint8_t>>& chunks)
{
    const Huffman tree = BuildHuffman(chunks);
    GraphicsFiles files;
    Bytes dict, head, data;
    for (uint16_t v : tree.nodes)
        dict.u16(v);
    for (int i = 0; i < NUMCHUNKS; i++) {
        const std::vector<uint8_t> none;
        const auto& chunk = i < static_cast<int>(chunks.size()) ? chunks[i] : none;
        // One offset past the last chunk records where the data ends.
        if (i == ENUMEND) {
            head.u24(static_cast<uint32_t>(data.size()));
            break;
        }
        if (chunk.empty()) {
            // Offsets are 24 bits wide and this value marks absence, so real offsets must stay
            // below it.
            head.u24(0xFFFFFF);
            continue;
        }
        head.u24(static_cast<uint32_t>(data.size()));
        // The expanded length goes ahead of the compressed bits, since padding in the last byte
        // hides where they end.
        if (i != STARTTILE8)
            data.u32(static_cast<uint32_t>(chunk.size()));
        data.append(HuffCompress(chunk, tree));
    }
    files.dict = dict.data;
    files.head = head.data;
    files.data = data.data;
    return files;
}

std::vector<uint8_t> FontChunk(bool bold)
{
    const int height = 10;  // a blank row above the 7 rows, two below
    Bytes font;
    font.u16(height);
    std::vector<uint8_t> widths(256, 0);
    std::vector<uint8_t> glyphs;
    std::vector<uint16_t> location(256, 0);
    // Glyph offsets count from the start of the chunk, after 2 + 512 + 256 = 770 bytes of tables.
    // Characters outside 32..126 keep offset and width 0.
    const size_t base = 2 + 256 * 2 + 256;
    for (int c = 32; c <= 126; c++) {
        const uint8_t* g = Glyph5x7(static_cast<char>(c));
        auto inkAt = [&](int row, int col) {
            return row >= 0 && row < 7 && col >= 0 && col < 5 && (g[row] & (0x10 >> col));
        };
        // Proportional: each glyph as wide as its ink, then one column of space.
        int first = 5, last = -1;
        for (int row = 0; row < 7; row++)
            for (int col = 0; col < 5; col++)
                if (inkAt(row, col)) {
                    first = std::min(first, col);
                    last = std::max(last, col);
                }
        if (last < 0) {
            first = 0;
            last = 2;  // the space
        }
        // Ink in columns 1 to 3 gives width 4, or 5 in bold.
        const int w = last - first + 1 + (bold ? 1 : 0) + 1;
        widths[c] = static_cast<uint8_t>(w);
        location[c] = static_cast<uint16_t>(base + glyphs.size());
        for (int y = 0; y < height; y++)
            for (int x = 0; x < w; x++) {
                int row = y - 1, col = x + first;
                // Bold combines the glyph with itself moved one column right; the range checks in
                // inkAt make the padding rows and columns blank.
                bool ink = inkAt(row, col) || (bold && inkAt(row, col - 1));
                glyphs.push_back(ink && x < w - 1 ? 15 : 0);
            }
    }
    for (uint16_t l : location)
        font.u16(l);
    for (uint8_t w : widths)
        font.u8(w);
    font.append(glyphs);
    return font.data;
}

std::vector<std::vector<uint8_t>> SampleGraphicsChunks()
{
    std::vector<std::vector<uint8_t>> chunks(ENUMEND);
    Bytes table;
    // Sizes are added in picture order, so entry c - STARTPICS describes chunk c.
    for (int c = STARTPICS; c < STARTPICS + NUMPICS; c++) {
        Image pic = PictureArt(c);
        table.u16(pic.w);
        table.u16(pic.h);
        chunks[c] = pic.planar();
    }
    chunks[STRUCTPIC] = table.data;
    chunks[STARTFONT] = FontChunk(false);
    chunks[STARTFONT1] = FontChunk(true);  // the menu font
    // The 8x8 tiles: window borders and fills, planar per tile.
    std::vector<uint8_t> tiles;
    for (int t = 0; t < NUMTILE8; t++) {
        Image tile(8, 8, GamePal::Shade(GamePal::Steel, 4 + t % 6));
        if (t % 9 < 4)
            tile.frame(0, 0, 8, 8, GamePal::Shade(GamePal::Steel, 11));
        if (t % 9 == 4)
            tile.rect(0, 0, 8, 2, GamePal::Shade(GamePal::Gold, 11));
        for (int i = 0; i < 8; i++)
            tile.set(i, (i + t) % 8, GamePal::Shade(GamePal::Steel, 2 + t % 3));
        // The first eight tiles are replaced whole by the window frame.
        if (t < 8)
            tile = WindowFrameTile(t);
        auto bytes = tile.planar();
        tiles.insert(tiles.end(), bytes.begin(), bytes.end());
    }
    chunks[TILE8] = tiles;
    // Palettes: the game palette in 6-bit components.
    std::vector<uint8_t> palette;
    // Division rounds down: 255 becomes 63 and 128 becomes 31.
    for (const auto& c : GamePal::table)
        for (uint8_t v : {c.r, c.g, c.b})
            palette.push_back(static_cast<uint8_t>(v * 63 / 255));
    chunks[TITLEPALETTE] = palette;
    chunks[ORVELGUYSPALETTE] = palette;
    return chunks;
}

} // namespace databuild

// Key 30 runs this before the lightmaps writer at 90, which sets up maps in the data set already
// written.
DATABUILD_WRITER(graphics, 30)
{
    const auto files = databuild::GraphicsFileBytes(databuild::SampleGraphicsChunks());
    return databuild::WriteFile(ctx.outDir, "vgadict.qvd", files.dict) &&
           databuild::WriteFile(ctx.outDir, "vgahead.qvd", files.head) &&
           databuild::WriteFile(ctx.outDir, "vgagraph.qvd", files.data);
}
