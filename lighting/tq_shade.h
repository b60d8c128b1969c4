// Nearest-shade remapping: lowers a shade to the smallest shade that looks the
// same on a texture, so refinement stops when only invisible steps change.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lighting {

class ShadeNearest {
public:
    using Table = std::array<unsigned char, 256>;
    using ShadeColorMap = unsigned char[256][256];

    // Builds the generic table and one per wall page, once per run; later
    // calls do nothing. pmpagearr holds numtex + 1 page starts (the page
    // file's layout: the entry after a page is where the next one begins), so
    // a page's size is the distance to the next entry.
    static void init(const ShadeColorMap& shadeColorMap, unsigned char** pmpagearr, int numtex);

    // Table tableInd (-1 generic, else a texture page) for the colours cols.
    static void calcShadeRemap(const ShadeColorMap& shadeColorMap, int tableInd,
                               const std::vector<unsigned char>& cols);

    // Shade remapped for texture tex; 256 and above, or a texture without a
    // table, use the generic table; with no table at all the shade is returned as is.
    static unsigned char apply(unsigned char shade, unsigned short tex);

    static bool initialised() { return !present.empty() && present[0]; }

private:
    // Slot 0 is the generic table, slot t + 1 the table of texture page t.
    static std::vector<Table> tables;
    static std::vector<bool> present;
};

} // namespace lighting
