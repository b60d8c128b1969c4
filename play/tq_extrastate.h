// Extra per-level state kept outside the fixed actor record.
#pragma once

#include "engine/tq_types.h"

namespace ExtraState {

// PLACEHOLDER: only the dead-enemy spots so far; the per-object records,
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

    bool deadEnemyInSpot[MAPSIZE][MAPSIZE] = {};
};

} // namespace ExtraState

extern ExtraState::World esWorld;
