/*
 * Lowers a shade to the first shade of a run whose colours do not change on a given texture. init
 * fills the generic table first, then one table per wall page, both through calcShadeRemap; apply
 * reads the result. They share the static tables and their presence flags, and until slot 0 is
 * filled apply hands shades back unchanged.
 */
#include "lighting/tq_shade.h"

#include <algorithm>

namespace lighting {

std::vector<ShadeNearest::Table> ShadeNearest::tables;
std::vector<bool> ShadeNearest::present;

void ShadeNearest::calcShadeRemap(const ShadeColorMap& map, int tableInd,
                                  const std::vector<unsigned char>& cols)
{
    if (tableInd < -1)
        return;
    const size_t slot = static_cast<size_t>(tableInd + 1);
    if (tables.size() <= slot) {
        tables.resize(slot + 1);
        present.resize(slot + 1, false);
    }
    Table& t = tables[slot];
    present[slot] = true;
    t[0] = 0;
    unsigned char s = 0;
    // s holds the start of the current run: if the colours in cols change at shades 5 and 9 alone,
    // 5 to 8 map to 5 and 9 upward to 9. With cols empty, everything maps to 0.
    for (int i = 1; i < 256; i++) {
        for (unsigned char c : cols) {
            if (map[i][c] != map[i - 1][c]) {
                s = static_cast<unsigned char>(i);
                break;
            }
        }
        t[i] = s;
    }
}

void ShadeNearest::init(const ShadeColorMap& map, unsigned char** pmpagearr, int numtex)
{
    if (initialised())
        return;

    std::vector<unsigned char> cols(256);
    for (int c = 0; c < 256; c++)
        cols[c] = static_cast<unsigned char>(c);
    calcShadeRemap(map, -1, cols);

    for (int t = 0; t < numtex && pmpagearr; t++) {
        bool used[256] = {};
        const unsigned char* page = pmpagearr[t];
        const unsigned char* next = pmpagearr[t + 1];
        const long size = (page && next && next > page) ? long(next - page) : 0;
        const long n = std::min<long>(size, 4096);
        for (long i = 0; i < n; i++)
            used[page[i]] = true;
        // An absent or short page has no texels of its own there: colour 0,
        // never the bytes of the page after it.
        if (n < 4096)
            used[0] = true;
        cols.clear();
        for (int c = 0; c < 256; c++)
            if (used[c])
                cols.push_back(static_cast<unsigned char>(c));
        calcShadeRemap(map, t, cols);
    }
}

unsigned char ShadeNearest::apply(unsigned char shade, unsigned short tex)
{
    // Texture 3 reads slot 4; texture 256 reads the generic slot 0.
    const size_t slot = tex >= 256 ? 0 : size_t(tex) + 1;
    if (slot < present.size() && present[slot])
        return tables[slot][shade];
    return initialised() ? tables[0][shade] : shade;
}

} // namespace lighting
