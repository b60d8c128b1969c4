// The tile grids of play, all indexed [x][y], and the helpers that read the
// map planes safely. Tiles outside the map are blocked; area numbers above 36
// are "no area" and never connected.
#pragma once

#include <cstdint>

#include "engine/tq_types.h"

struct objstruct;
struct statstruct;

constexpr int NUMAREAS = 37;
constexpr int AREATILE = 107;  // plane-0 code of area 0

// One tile of `actorat`: free, a small marker (a wall code, 127 for a blocking
// static or a push wall, door | 0x80) or the actor standing there.
class ActorCell {
public:
    constexpr ActorCell() = default;
    static constexpr ActorCell Marker(unsigned code) { return ActorCell(code & 0xFFFF); }
    static ActorCell Object(const objstruct* ob);

    constexpr bool isFree() const { return raw_ == 0; }
    constexpr bool isMarker() const { return raw_ != 0 && raw_ < kObjBase; }
    constexpr bool isObject() const { return raw_ >= kObjBase; }
    constexpr unsigned marker() const { return isMarker() ? raw_ : 0; }
    // The actor, or null for a free or marked tile.
    objstruct* object() const;
    // Value as the saved-game layout stores it: markers as themselves,
    // objects as 0x10000 + objlist index.
    constexpr uint32_t raw() const { return raw_; }
    static constexpr ActorCell FromRaw(uint32_t raw) { return ActorCell(raw); }

    constexpr bool operator==(const ActorCell&) const = default;

private:
    static constexpr uint32_t kObjBase = 0x10000;
    constexpr explicit ActorCell(uint32_t raw) : raw_(raw) {}
    uint32_t raw_ = 0;
};

extern byte tilemap[MAPSIZE][MAPSIZE];        // wall codes; 127 moving push wall; door | 0x80
extern ActorCell actorat[MAPSIZE][MAPSIZE];    // occupancy
extern statstruct* statat[MAPSIZE][MAPSIZE];   // the static on each tile
extern int statshapemap[MAPSIZE][MAPSIZE];     // sprite + 1 of a non-bonus static
extern int dirstatshapemap[MAPSIZE][MAPSIZE];  // the same for flat statics, negated when vertical
extern byte wallpatch[MAPSIZE][MAPSIZE];       // patch drawn over a wall
extern byte spotvis[MAPSIZE][MAPSIZE];         // tiles seen this frame (renderer)

inline bool TileInMap(int x, int y)
{
    return x >= 0 && x < MAPSIZE && y >= 0 && y < MAPSIZE;
}

// `actorat` of a tile; outside the map a blocking marker.
inline ActorCell ActorAtOrBlocked(int x, int y)
{
    return TileInMap(x, y) ? actorat[x][y] : ActorCell::Marker(1);
}

// Plane code of a tile, 0 outside the map or without a loaded plane.
word MapCode(int plane, int x, int y);
void SetMapCode(int plane, int x, int y, word code);

// Area of a plane-0 code, or NUMAREAS for a code that is no area.
inline int AreaOfCode(int code)
{
    return (code >= AREATILE && code < AREATILE + NUMAREAS) ? code - AREATILE : NUMAREAS;
}
inline int TileArea(int x, int y) { return AreaOfCode(MapCode(0, x, y)); }
inline bool IsArea(int area) { return area >= 0 && area < NUMAREAS; }
