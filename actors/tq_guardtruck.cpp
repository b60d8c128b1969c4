// Guard trucks: parked vehicles that let guards climb out once the player is
// noticed. The wall truck is drawn on the walls round its tile; the flat
// trucks are directional sprites.
#include "actors/tq_act2.h"
#include "actors/tq_objutil.h"
#include "actors/tq_props.h"
#include "actors/tq_registrykinds.h"
#include "actors/tq_statetable.h"
#include "engine/tq_sprites.h"
#include "play/tq_game.h"
#include "play/tq_maptables.h"

// Keeps a parked truck waiting until the player is noticed, then plays its frames and lets guards
// out one at a time. The flat trucks and the wall truck have separate chains in one table: the
// flat chain has four release states, the wall chain three, and each ends in a state that does
// nothing more. Waking and releasing both advance by state id, so the same functions drive either
// chain, and the order of the rows is part of the logic. The tile code a truck was registered with
// decides its chain, placement and flags.
#define TRUCK_STEP(X, s, spr, next) X(s, 0, spr, 10, nullptr, nullptr, next, 0)
// A release state has no tics and names itself as next, so it is left only when GuardTruck_Awake
// has let a guard out and moves the truck on.
#define TRUCK_RELEASE(X, s, spr) X(s, 0, spr, 0, GuardTruck_Awake, nullptr, s, 0)

#define GUARDTRUCK_STATES(X)                                                                      \
    X(s_guardtruck1, 0, SPR_GUARDTRUCK1, 0, GuardTruck_Think, nullptr, s_guardtruck1, 0)          \
    TRUCK_STEP(X, s_guardtruck2, SPR_GUARDTRUCK2, s_guardtruck3)                                  \
    TRUCK_STEP(X, s_guardtruck3, SPR_GUARDTRUCK3, s_guardtruck3a)                                 \
    TRUCK_RELEASE(X, s_guardtruck3a, SPR_GUARDTRUCK3)                                             \
    TRUCK_STEP(X, s_guardtruck4, SPR_GUARDTRUCK4, s_guardtruck5)                                  \
    TRUCK_STEP(X, s_guardtruck5, SPR_GUARDTRUCK5, s_guardtruck5a)                                 \
    TRUCK_RELEASE(X, s_guardtruck5a, SPR_GUARDTRUCK5)                                             \
    TRUCK_STEP(X, s_guardtruck6, SPR_GUARDTRUCK6, s_guardtruck7)                                  \
    TRUCK_STEP(X, s_guardtruck7, SPR_GUARDTRUCK7, s_guardtruck8)                                  \
    TRUCK_STEP(X, s_guardtruck8, SPR_GUARDTRUCK8, s_guardtruck8a)                                 \
    TRUCK_RELEASE(X, s_guardtruck8a, SPR_GUARDTRUCK8)                                             \
    TRUCK_STEP(X, s_guardtruck9, SPR_GUARDTRUCK9, s_guardtruck10)                                 \
    TRUCK_STEP(X, s_guardtruck10, SPR_GUARDTRUCK10, s_guardtruck10a)                              \
    TRUCK_RELEASE(X, s_guardtruck10a, SPR_GUARDTRUCK10)                                           \
    X(s_guardtruck11, 0, SPR_GUARDTRUCK11, 0, nullptr, nullptr, s_guardtruck11, 0)                \
    X(s_guardtruckwall1, 0, SPR_GUARDTRUCKWALL1, 0, GuardTruck_Think, nullptr, s_guardtruckwall1, 0) \
    TRUCK_STEP(X, s_guardtruckwall2, SPR_GUARDTRUCKWALL2, s_guardtruckwall3)                      \
    TRUCK_STEP(X, s_guardtruckwall3, SPR_GUARDTRUCKWALL3, s_guardtruckwall3a)                     \
    TRUCK_RELEASE(X, s_guardtruckwall3a, SPR_GUARDTRUCKWALL3)                                     \
    TRUCK_STEP(X, s_guardtruckwall4, SPR_GUARDTRUCKWALL4, s_guardtruckwall4a)                     \
    TRUCK_RELEASE(X, s_guardtruckwall4a, SPR_GUARDTRUCKWALL4)                                     \
    TRUCK_STEP(X, s_guardtruckwall5, SPR_GUARDTRUCKWALL5, s_guardtruckwall5a)                     \
    TRUCK_RELEASE(X, s_guardtruckwall5a, SPR_GUARDTRUCKWALL5)                                     \
    X(s_guardtruckwall6, 0, SPR_GUARDTRUCKWALL6, 0, nullptr, nullptr, s_guardtruckwall6, 0)

STATE_TABLE(GUARDTRUCK_STATES)

namespace {

// The truck codes in registration order: the wall truck, the horizontal
// flat truck, the vertical one.
int actorTiles[3];

// Relies on the table's order: the state wanted must be the row right after the current one. From
// s_guardtruck1 this gives s_guardtruck2, and from s_guardtruck3a it gives s_guardtruck4. A row
// inserted between them would be entered instead.
void NextState(objstruct* ob)
{
    NewState(ob, GetStatePtr(ob->state->id + 1));
}

} // namespace

statetype* GuardTruck_States(int tile)
{
    return tile == actorTiles[0] ? &s_guardtruckwall1 : &s_guardtruck1;
}

void GuardTruck_Spawn(int tile, int tilex, int tiley)
{
    SpawnStand(en_anyactor, tilex, tiley, 0);
    objstruct* ob = newobj;
    ob->flags &= ~FL_SHOOTABLE;
    ob->u.guardtruck.usesWall = false;
    ob->u.guardtruck.dir = nodir;
    if (tile == actorTiles[0]) {
        ob->u.guardtruck.usesWall = true;
        // With its cell cleared and neither marking nor blocking, the wall truck leaves its tile
        // free, which GuardTruck_Awake needs before it can let a guard out.
        actorat[tilex][tiley] = ActorCell();
        ob->flags |= FL_NEVERMARK;
        ob->flags &= ~FL_BLOCKING;
        ob->invisible = true;
        wallactormap[tilex][tiley] = ob;
        // It backs out of the first wall found, facing away from it.
        static const struct {
            int dx, dy;
            dirtype away;
        } sides[4] = {{-1, 0, east}, {1, 0, west}, {0, -1, south}, {0, 1, north}};
        // West is tried first, then east, north and south, and any nonzero tilemap cell counts as
        // a wall. If none is found, the truck stays where it was spawned and its direction stays
        // nodir.
        for (const auto& side : sides) {
            const int x = tilex + side.dx, y = tiley + side.dy;
            if (TileInMap(x, y) && tilemap[x][y] != 0) {
                // The truck sits 0.4 of a tile from the centre, toward the wall. On tile x 10 with
                // a wall to the west, x becomes 10.5 - 0.4 = 10.1 and the direction is east.
                Object_SetPos(ob, vxlib::vec2f(tilex + 0.5 + 0.4 * side.dx, tiley + 0.5 + 0.4 * side.dy));
                ob->u.guardtruck.dir = side.away;
                break;
            }
        }
        return;
    }
    // A flat truck keeps dir at nodir, so its guards start without a set direction. Any code other
    // than the first two gets the vertical flag.
    ob->flags |= (tile == actorTiles[1] ? FL_DIR_HORIZ_MID : FL_DIR_VERT_MID) | FL_BLOCKING;
}

void GuardTruck_Think(objstruct* ob)
{
    if (GuardTruck_CheckWake(ob))
        NextState(ob);
}

// Works as for the bed, but with half the threshold and twice the chance, and without the search
// for alerted actors nearby.
bool GuardTruck_CheckWake(objstruct* ob)
{
    if (Sleeper_AlertWakes())
        return true;
    if (!Sleeper_TimerRings(ob, ob->u.guardtruck.wakeTimer, 500))
        return false;
    return Sleeper_SeesLitPlayer(ob, 128);
}

// As the think of the release states it is tried again until the tile is free. The new guard then
// stands there, so the next release state waits until he has walked off.
void GuardTruck_Awake(objstruct* ob)
{
    // The guard before has not stepped off yet.
    if (!actorat[ob->tilex][ob->tiley].isFree())
        return;
    Sleeper_ReleaseGuard(ob);
    objstruct* guard = newobj;
    // The guard starts at the truck's exact position, which for a wall truck is off the tile's
    // centre.
    guard->x = ob->x;
    guard->y = ob->y;
    guard->dir = ob->u.guardtruck.dir;
    // 0x6666 is 26214 of 65536, or 0.4 of a tile: the same offset the spawn used, so walking that
    // far away from the wall brings the guard to the tile's centre.
    if (ob->u.guardtruck.usesWall)
        guard->distance = 0x6666;
    NextState(ob);
}

// Call this for the wall truck first, then the horizontal one, then the vertical one, because the
// other functions tell them apart by their slot in actorTiles. One set of functions serves all
// three, hence the Ex hooks that are handed the tile.
AnyActor_t GuardTruck_GetAnyActor(int tile)
{
    EnterActorTile(actorTiles, tile, "No more guard truck actor tiles\n");
    AnyActor_t r{};
    r.name = "guard truck";
    r.actorStatesEx = GuardTruck_States;
    r.actorSpawnEx = GuardTruck_Spawn;
    r.actorIsHobo = true;
    r.tile = tile;
    return r;
}
