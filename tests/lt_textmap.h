// Small maps drawn as text for the lighting tests. One character per tile,
// row y from the top, column x from the left; the rest of the 64x64 map is
// wall.
//   '#' wall        '.' open, roofed     'o' open sky (no ceiling)
//   'A' wall the view sweep sees through 'P' push wall   'd' door
//   'g' open, roofed with a see-through grating (ceiling page 2)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lighting/lt_world.h"

namespace lttest {

struct TextMap {
    uint8_t tilemap[4096] = {};     // 64 x + y
    uint8_t allowvismap[4096] = {};  // 64 x + y
    uint16_t floorceil[4096] = {};   // x + 64 y: floor texture low, ceiling high
    uint8_t pageflags[256] = {};

    explicit TextMap(const std::vector<std::string>& rows)
    {
        pageflags[2] = 1;  // page 2 has see-through texels
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) {
                char c = '#';
                if (y < int(rows.size()) && x < int(rows[y].size()))
                    c = rows[y][x];
                set(x, y, c);
            }
    }

    void set(int x, int y, char c)
    {
        const int e = 64 * x + y, l = x + 64 * y;
        tilemap[e] = 0;
        allowvismap[e] = 0;
        floorceil[l] = 0x0100 | 3;  // roofed by page 1, floor page 3
        switch (c) {
        case '#': tilemap[e] = 1; break;
        case 'A': tilemap[e] = 5; allowvismap[e] = 1; break;
        case 'P': tilemap[e] = 127; break;
        case 'd': tilemap[e] = 0x80 | 0; break;
        case 'o': floorceil[l] = 3; break;
        case 'g': floorceil[l] = 0x0200 | 3; break;
        default: break;
        }
    }

    void attach(lighting::TileTracer& t) { t.setMapData(floorceil, tilemap, pageflags, allowvismap); }
};

inline vxlib::Point2i P(int x, int y) { return vxlib::vec2i(x, y); }
inline vxlib::Point3i P3(int x, int y, int z)
{
    vxlib::Point3i p;
    p.v[0] = x;
    p.v[1] = y;
    p.v[2] = z;
    return p;
}

// A world over a text map, with two wall pages (page 1 opaque, page 2
// see-through) and three sprites. The player stands on tile (1, 1).
struct WorldFixture {
    TextMap map;
    int statshape[4096] = {};
    int dirstatshape[4096] = {};
    bool doorhorz[64] = {};
    unsigned char pages[3][4096] = {};
    unsigned char sprites[3][4096] = {};
    unsigned char* pagePtrs[4];
    unsigned char* spritePtrs[3];
    std::unique_ptr<lighting::World> world;

    explicit WorldFixture(const std::vector<std::string>& rows,
                          lighting::SunkFloor::e sunk = lighting::SunkFloor::off,
                          lighting::Persistence::DualFile* df = nullptr)
        : map(rows),
          world(std::make_unique<lighting::World>(true, df, lighting::ForceCache::off, sunk, 0.3,
                                                  lighting::MoonLight::on))
    {
        for (int i = 0; i < 3; i++) {
            pagePtrs[i] = pages[i];
            spritePtrs[i] = sprites[i];
        }
        pagePtrs[3] = pages[2] + 4096;
        attach();
    }
    void attach()
    {
        world->setMapData(P(1, 1), map.floorceil, statshape, dirstatshape, map.tilemap, map.allowvismap, doorhorz,
                          pagePtrs, map.pageflags, spritePtrs, 3, 3);
    }
    int& stat(int x, int y) { return statshape[64 * x + y]; }
    int& dirstat(int x, int y) { return dirstatshape[64 * x + y]; }
};

inline std::vector<vxlib::Point2i> listed(const lighting::TilePosSet& s)
{
    std::vector<vxlib::Point2i> v;
    for (int i = 0; i < s.count(); i++)
        v.push_back(s.at(i));
    return v;
}

inline bool contains(const lighting::TilePosSet& s, int x, int y)
{
    for (int i = 0; i < s.count(); i++)
        if (s.at(i) == P(x, y))
            return true;
    return false;
}

} // namespace lttest
