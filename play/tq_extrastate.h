// Extra per-level state kept outside the fixed actor record.
#pragma once

#include <map>
#include <vector>

#include "engine/tq_types.h"

namespace ExtraState {

namespace StickyMode {
enum e : int32_t { timed = 0, proximity = 1, remote = 2 };
}

// A sticky arrow's record, the player's (arrows fired, mode chosen) or an
// actor's (the arrows stuck to it).
struct ObjSticky {
    int targetOid = 0;       // the actor the arrow sticks to; 0 none
    std::vector<int> oids;   // object indexes, by whose record this is
    bool detonate = false;   // the arrow is to go off
    StickyMode::e mode = StickyMode::timed;
    double timeElapsed = 0.0;

    void addOid(int oid) { oids.push_back(oid); }
    void releaseOid(int oid);
};

// PLACEHOLDER: only the sticky part; the ninja and drone parts come with their code.
struct Obj {
    ObjSticky sticky;

    void releaseOid(int oid) { sticky.releaseOid(oid); }
};

// PLACEHOLDER: the per-object records and the dead-enemy spots so far; the
// container counts, blinking lights and camp alert join it with their code.
class World {
public:
    void removeObj(int oid);
    void setDeadEnemyInSpot(int x, int y)
    {
        if (x >= 0 && x < MAPSIZE && y >= 0 && y < MAPSIZE)
            deadEnemyInSpot[x][y] = true;
    }
    bool queryDeadEnemyInSpot(int x, int y) const
    {
        return x >= 0 && x < MAPSIZE && y >= 0 && y < MAPSIZE && deadEnemyInSpot[x][y];
    }

    std::map<int, Obj> objs;  // by 0-based objlist index; looked up with [] on demand
    bool deadEnemyInSpot[MAPSIZE][MAPSIZE] = {};
};

} // namespace ExtraState

extern ExtraState::World esWorld;
