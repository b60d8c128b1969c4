/*
 * Defines the tile grids of play and the guarded access to actors and map planes. An occupied cell
 * keeps an offset into `objlist` instead of a pointer, and object() turns it back. The grids are
 * indexed [x][y], but a plane is stored row by row, hence y * MAPSIZE + x.
 */
#include "play/tq_maptables.h"

#include "engine/qe_ca.h"
#include "engine/tq_quit.h"
#include "play/tq_state.h"

byte tilemap[MAPSIZE][MAPSIZE];
ActorCell actorat[MAPSIZE][MAPSIZE];
statstruct* statat[MAPSIZE][MAPSIZE];
int statshapemap[MAPSIZE][MAPSIZE];
int dirstatshapemap[MAPSIZE][MAPSIZE];
byte wallpatch[MAPSIZE][MAPSIZE];
byte spotvis[MAPSIZE][MAPSIZE];

ActorCell ActorCell::Object(const objstruct* ob)
{
    VX_ASSERT(ob >= objlist && ob < objlist + MAXACTORS);
    return ActorCell(kObjBase + uint32_t(ob - objlist));
}

objstruct* ActorCell::object() const
{
    // A cell made by FromRaw can carry an index past the list.
    if (!isObject() || raw_ - kObjBase >= uint32_t(MAXACTORS))
        return nullptr;
    return &objlist[raw_ - kObjBase];
}

word MapCode(int plane, int x, int y)
{
    if (!TileInMap(x, y) || plane < 0 || plane > 2 || !mapsegs[plane])
        return 0;
    return mapsegs[plane][y * MAPSIZE + x];
}

void SetMapCode(int plane, int x, int y, word code)
{
    if (TileInMap(x, y) && plane >= 0 && plane <= 2 && mapsegs[plane])
        mapsegs[plane][y * MAPSIZE + x] = code;
}
