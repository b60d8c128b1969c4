// The window frame among the 8x8 tiles: text windows are framed with tiles
// 0..7 (corners 0, 2, 5, 7; edges 1 top, 6 bottom, 3 left, 4 right).
#include <algorithm>

#include "tools/grfile.h"

namespace databuild {

Image WindowFrameTile(int tile)
{
    using GamePal::Shade;
    using GamePal::Steel;
    // Which outer sides the tile has: top, bottom, left, right.
    static const bool sides[8][4] = {
        {true, false, true, false}, {true, false, false, false}, {true, false, false, true},
        {false, false, true, false}, {false, false, false, true}, {false, true, true, false},
        {false, true, false, false}, {false, true, false, true},
    };
    const bool* s = sides[tile];
    Image img(8, 8, 0);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            // Distance into the band from the nearest outer side; light
            // falls from the top left.
            int d = 8;
            bool lit = true;
            const int dist[4] = {y, 7 - y, x, 7 - x};
            for (int i = 0; i < 4; i++)
                if (s[i] && dist[i] < d) {
                    d = dist[i];
                    lit = i == 0 || i == 2;
                }
            uint8_t c;
            switch (d) {
            case 0: c = Shade(Steel, 1); break;
            case 1: c = Shade(Steel, lit ? 13 : 4); break;
            case 5: c = Shade(Steel, lit ? 4 : 12); break;
            case 6: c = Shade(GamePal::Gold, 10); break;
            case 7: c = Shade(Steel, 2); break;
            default: c = Shade(Steel, lit ? 9 : 6); break;
            }
            img.at(x, y) = c;
        }
    return img;
}

} // namespace databuild
