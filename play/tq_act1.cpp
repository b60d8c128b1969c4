// Static objects, doors, push walls and the targets of wall switches.
#include "play/tq_act1.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "actors/tq_act2.h"
#include "engine/qe_pm.h"
#include "engine/tq_main.h"
#include "engine/tq_quit.h"
#include "vxlib/vx_box.h"
#include "play/tq_areas.h"
#include "play/tq_extrastate.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

namespace {

constexpr int kBlockMarker = 127;       // actorat of a blocking static
constexpr fixed kHalfSize = 0x5800;  // the player's and actors' half size

fixed TileCentre(int tile)
{
    return fixed(tile << TILESHIFT) + 0x8000;
}

bool IsTreasure(tq_stat_t kind)
{
    return kind == bo_goldbars || kind == bo_cross || kind == bo_chalice || kind == bo_bible
        || kind == bo_crown || kind == bo_fullheal;
}

bool HaveFreeStatic()
{
    return std::any_of(statobjlist, laststatobj, [](const statobj_t& s) { return s.shapenum == -1; });
}

// Takes a static record (the first free one below the mark, else the one at
// the mark) and fills what every static takes from its row. Records beyond
// the mark hold an earlier level's data, so every record taken is cleared.
statobj_t* TakeStaticRecord(int type, int tilex, int tiley)
{
    statobj_t* spot = laststatobj;
    for (statobj_t* s = statobjlist; s < laststatobj; ++s) {
        if (s->shapenum == -1) {
            spot = s;
            break;
        }
    }
    if (spot == laststatobj)
        ++laststatobj;
    *spot = statobj_t{};

    const StatInfo_t& row = statinfo[type];
    spot->type = type;
    spot->shapenum = row.picnum;
    spot->tilex = uint8_t(tilex);
    spot->tiley = uint8_t(tiley);
    spot->visspot = &spotvis[tilex][tiley];
    spot->anim = row.anim;
    spot->damagedpicnum = row.damagedpicnum;
    spot->damagedsnd = row.damagedsnd;
    spot->hitmaskpicnum = row.hitmaskpicnum;
    spot->hostageActorId = row.hostageActorId;
    spot->blockproj = row.blockproj;
    // A dropped item lies in its tile's area too: a cleared record would claim area 0.
    spot->areanumber = uint8_t(TileArea(tilex, tiley));
    return spot;
}

// Level set-up counts treasures and hostages; a static that breaks into
// another form is the same thing and is not counted again.
statobj_t* SpawnStaticRow(int tilex, int tiley, int type, bool countTotals)
{
    if (!TileInMap(tilex, tiley) || tilemap[tilex][tiley] != 0)
        return nullptr;
    int code = MapCode(1, tilex, tiley);

    if (type < 0)
        type = spr_to_statinfo_type[SPR_KEYGREEN] + (-type - 1);
    if (type < 0 || type >= NUMSTATINFO - 1)
        return nullptr;
    const StatInfo_t& row = statinfo[type];

    if (laststatobj >= statobjlist + MAXSTATS - 1 && !HaveFreeStatic())
        Quit("Too many static objects!\n");
    statobj_t* spot = TakeStaticRecord(type, tilex, tiley);

    switch (row.type) {
    case none:
        spot->flags = 0;
        break;
    case block:
        actorat[tilex][tiley] = ActorCell::Marker(kBlockMarker);
        spot->flags = 0;
        break;
    case bo_clip2:
        spot->flags = 0;
        break;
    default:
        if (IsTreasure(row.type) && countTotals && !loadedgame)
            ++gamestate.treasuretotal;
        spot->flags = FL_BONUS;
        spot->itemnumber = uint8_t(row.type);
        break;
    }

    spot->flags |= row.specialFlags;
    spot->prox = row.prox;
    spot->allowsight = row.allowsight;
    spot->tile = code;

    InitStaticLight(spot, tilex, tiley, type);
    spot->hitBox = statstruct::Box3f{};
    if (row.type == block)
        InitStaticHitBox(spot);

    if ((spot->flags & FL_HOSTAGE) && countTotals && !loadedgame) {
        bool conveyor = gamestate.mapon == AssemblyLineConstants::level
            && (MapCode(2, tilex, tiley) & 0xFF) == AssemblyLineConstants::floorTile
            && spot->hostageActorId != 0;
        if (!conveyor)
            ++gamestate.hostagetotal;
    }

    statat[tilex][tiley] = spot;
    if (spot->flags & FL_BONUS)
        return spot;
    if (spot->flags & FL_DIR_MASK) {
        int v = spot->shapenum + 1;
        dirstatshapemap[tilex][tiley] = (spot->flags & FL_DIR_VERT_FLAG) ? -v : v;
    } else {
        statshapemap[tilex][tiley] = spot->shapenum + 1;
    }
    return spot;
}

} // namespace

// ---- Static objects ------------------------------------------------------

statobj_t statobjlist[MAXSTATS];
statobj_t* laststatobj = statobjlist;
int spr_to_statinfo_type[NUMSPRITES];

void InitStaticList()
{
    laststatobj = statobjlist;
    for (int i = 0; statinfo[i].picnum != -1; ++i)
        spr_to_statinfo_type[statinfo[i].picnum] = i;
}

statobj_t* SpawnStatic(int tilex, int tiley, int type)
{
    return SpawnStaticRow(tilex, tiley, type, true);
}

statobj_t* PlaceItemType(int itemtype, int tilex, int tiley)
{
    if (!TileInMap(tilex, tiley))
        return nullptr;
    if (statobj_t* there = statat[tilex][tiley]) {
        if (itemtype < bo_key1 || itemtype > bo_key4)
            return nullptr;
        RemoveStatic(tilex, tiley, there);
    }
    if (objstruct* ob = actorat[tilex][tiley].object(); ob && ob->tile == 326)
        return nullptr;

    int type = 0;
    while (statinfo[type].type != itemtype) {
        if (statinfo[type].picnum == -1)
            Quit("PlaceItemType: couldn't find type!");
        ++type;
    }
    const StatInfo_t& row = statinfo[type];

    if (!HaveFreeStatic() && laststatobj == statobjlist + MAXSTATS)
        return nullptr;
    statobj_t* spot = TakeStaticRecord(type, tilex, tiley);
    spot->flags = row.specialFlags | FL_BONUS;
    spot->itemnumber = uint8_t(row.type);

    InitStaticLight(spot, tilex, tiley, type);
    spot->hitBox = statstruct::Box3f{};
    statat[tilex][tiley] = spot;
    return spot;
}

statobj_t* RemoveStatic(int tilex, int tiley, statobj_t* statptr)
{
    LT_DeleteLight(statptr->lightId);
    bool inMap = TileInMap(tilex, tiley);
    if (inMap) {
        statat[tilex][tiley] = nullptr;
        statshapemap[tilex][tiley] = 0;
        dirstatshapemap[tilex][tiley] = 0;
    }
    *statptr = statobj_t{};
    statptr->shapenum = -1;

    statobj_t* result = statptr + 1;
    if (statptr == laststatobj - 1) {
        --laststatobj;
        result = nullptr;
    }
    // The block marker goes with the static whichever way the mark moved.
    if (inMap && actorat[tilex][tiley] == ActorCell::Marker(kBlockMarker))
        actorat[tilex][tiley] = ActorCell();
    return result;
}

void DamageStatic(int tilex, int tiley, statobj_t* statptr, int heightoff)
{
    int16_t pic = statptr->damagedpicnum;
    if (pic <= 0)
        return;
    if (pic == SPR_GLASS_BROKEN && heightoff < 0)
        pic = SPR_GLASS_BROKENLOWER;

    int row = 0;
    while (statinfo[row].picnum != -1
        && !(statinfo[row].picnum == pic && statinfo[row].specialFlags == statptr->flags))
        ++row;
    if (statinfo[row].picnum == -1)
        return;

    if (statptr->damagedsnd != 0)
        PlaySoundLocGlobal(statptr->damagedsnd, TileCentre(tilex), TileCentre(tiley), 0);
    RemoveStatic(tilex, tiley, statptr);
    SpawnStaticRow(tilex, tiley, row, false);
}

bool StaticHitBoxFromShape(const uint8_t* shape, size_t size, uint32_t flags,
    statstruct::Box3f& box)
{
    box = statstruct::Box3f{};
    int minx = 64, maxx = 0, miny = 64, maxy = 0;
    const bool read = PMShape::ForEachPost(shape, size, [&](int x, int start, int end) {
        start = std::clamp(start, 0, 64);
        end = std::clamp(end, 0, 64);
        if (start < end) {
            minx = std::min(minx, x);
            maxx = std::max(maxx, x);
            miny = std::min(miny, start);
            maxy = std::max(maxy, end - 1);
        }
    });
    if (!read)
        return false;
    if (!(minx < maxx && miny < maxy))
        return false;

    double r = (maxx - minx) / 64.0 / 2.0;
    double z0 = 1.0 - maxy / 64.0, z1 = 1.0 - miny / 64.0;
    if (flags == FL_DIR_HORIZ_MID)
        box = vxlib::box3f(vxlib::vec3(0.5 - r, 0.4, z0), vxlib::vec3(0.5 + r, 0.6, z1));
    else if (flags == FL_DIR_VERT_MID)
        box = vxlib::box3f(vxlib::vec3(0.4, 0.5 - r, z0), vxlib::vec3(0.6, 0.5 + r, z1));
    else
        box = vxlib::box3f(vxlib::vec3(0.5 - r, 0.5 - r, z0), vxlib::vec3(0.5 + r, 0.5 + r, z1));
    return true;
}

void InitStaticHitBox(statobj_t* statptr)
{
    // A negative mask (rows 65 and 66) names no sprite: use the static's own.
    int pic = statptr->hitmaskpicnum > 0 ? statptr->hitmaskpicnum : statptr->shapenum;
    statptr->hitBox = statstruct::Box3f{};
    // A data set without that sprite page gives no box rather than a quit.
    int page = PMSpriteStart + pic;
    if (!PMPages || pic < 0 || page >= PMSoundStart)
        return;
    StaticHitBoxFromShape(PM_GetPage(page), PM_GetPageSize(page), statptr->flags,
        statptr->hitBox);
}

void InitStaticLight(statobj_t* statptr, int tilex, int tiley, int type)
{
    statptr->lightId = 0;
    LT_Light_Predef_t predef = statinfo[type].lightPredef;
    if (predef == LT_LIGHT_PREDEF_NONE)
        return;
    if (LT_SpawnWorldLight(0.0, 0.0, tilex, tiley, MapCode(1, tilex, tiley), true))
        return;
    statptr->lightId = LT_SpawnLightPredef(TileCentre(tilex), TileCentre(tiley), predef);
    if (LT_Light_t* light = LT_GetLightById(statptr->lightId))
        light->state.electric = false;
}

void InvokeStatThink(statobj_t* statptr)
{
    if (statptr->type >= 0 && statptr->type < NUMSTATINFO && statinfo[statptr->type].think)
        statinfo[statptr->type].think(statptr);
}

vxlib::Point2f GetStatObjPos(statobj_t* statptr)
{
    return vxlib::vec2(statptr->tilex + 0.5, statptr->tiley + 0.5);
}

void T_Smuggler(statobj_t* statptr)
{
    statptr->prox.enabled = gamestate.coins >= 10 && gamestate.armor < 100;
}

void T_StrobeCeilingLight(statobj_t* statptr)
{
    statptr->shapenum = SPR_CEIL_LIGHT_1;
    int c = (gamestate.TimeCount / 10) % 5;
    int p = (gamestate.PrevLoopTimeCount / 10) % 5;
    if (c == 0 && p != 0) {
        int id = LT_SpawnLightPredef(TileCentre(statptr->tilex), TileCentre(statptr->tiley),
            LT_LIGHT_PREDEF_FADE_DOWN);
        if (LT_Light_t* light = LT_GetLightById(id))
            light->state.electric = true;
    }
    statptr->shapenum = int16_t(statptr->shapenum + c);
}

void TurnOffAssemblyLine()
{
    SetFloorTexScroll(0, 0, 0, 0);
    for (objtype* ob = player->next; ob; ob = ob->next) {
        if (ob->flags & FL_HOSTAGE) {
            ob->u.assembly.moving = false;
            HealthMeter_DeleteBar(ob->healthMeterBarId);
        }
    }
}

// ---- Doors -----------------------------------------------------------------

doorobj_t doorobjlist[MAXDOORS];
doorobj_t* lastdoorobj = doorobjlist;
int16_t doornum;
uint16_t doorposition[MAXDOORS];
bool doorhorz[MAXDOORS];

namespace {

constexpr uint16_t kDoorOpen = 0xFFFF;

ActorCell DoorMarker(int door)
{
    return ActorCell::Marker(unsigned(door) | 0x80);
}

// The areas on the door's two sides (east or north first); NUMAREAS for a
// side that is no area or lies outside the map.
void DoorSides(const doorobj_t& d, int& side1, int& side2)
{
    if (d.vertical) {
        side1 = TileArea(d.tilex + 1, d.tiley);
        side2 = TileArea(d.tilex - 1, d.tiley);
    } else {
        side1 = TileArea(d.tilex, d.tiley - 1);
        side2 = TileArea(d.tilex, d.tiley + 1);
    }
}

void ChangeDoorConnection(int door, int delta)
{
    int a1, a2;
    DoorSides(doorobjlist[door], a1, a2);
    if (!IsArea(a1) || !IsArea(a2))
        return;
    areaconnect[a1][a2] = uint8_t(areaconnect[a1][a2] + delta);
    areaconnect[a2][a1] = uint8_t(areaconnect[a2][a1] + delta);
    if (IsArea(player->areanumber))
        ConnectAreas();
}

bool ValidDoor(int door)
{
    return door >= 0 && door < doornum;
}

// An actor on (x, y) whose edge at `coord` + `offset` reaches the door line.
bool NeighbourReaches(int x, int y, bool alongX, fixed offset, int doorLine)
{
    objstruct* ob = ActorAtOrBlocked(x, y).object();
    if (!ob)
        return false;
    fixed c = alongX ? ob->x : ob->y;
    return ((c + offset) >> TILESHIFT) == doorLine;
}

void DoorOpen(int door)
{
    doorobj_t& d = doorobjlist[door];
    if (d.switchoperated)
        return;
    // Held at the top so that a door kept from closing for minutes cannot wrap
    // its 16-bit timer and stop trying.
    d.ticcount = int16_t(std::min(d.ticcount + tics, 0x7FFF));
    if (d.ticcount >= gamestate.ticscale * 300)
        CloseDoor(door);
}

void DoorOpening(int door)
{
    doorobj_t& d = doorobjlist[door];
    if (doorposition[door] == 0) {
        ChangeDoorConnection(door, +1);
        int a1, a2;
        DoorSides(d, a1, a2);
        if (AreaConnectedToPlayer(a1))
            PlaySoundLocGlobal(OPENDOORSND, TileCentre(d.tilex), TileCentre(d.tiley), 0);
    }
    int scale = gamestate.ticscale > 0 ? gamestate.ticscale : 1;
    // Wider than the 16-bit position so that a long frame cannot wrap it.
    int32_t pos = int32_t(doorposition[door]) + SunkFloor::moveSpeed((tics << 10) / scale);
    if (pos >= kDoorOpen) {
        doorposition[door] = kDoorOpen;
        d.ticcount = 0;
        d.action = dr_open;
        actorat[d.tilex][d.tiley] = ActorCell();
    } else {
        doorposition[door] = uint16_t(pos);
    }
}

void DoorClosing(int door)
{
    doorobj_t& d = doorobjlist[door];
    if (actorat[d.tilex][d.tiley] != DoorMarker(door)
        || (camobj && camobj->tilex == d.tilex && camobj->tiley == d.tiley)
        || DoorCheckBody(door)) {
        OpenDoor(door);
        return;
    }
    int32_t pos = int32_t(doorposition[door]) - SunkFloor::moveSpeed(tics << 10);
    if (pos <= 0) {
        doorposition[door] = 0;
        d.action = dr_closed;
        ChangeDoorConnection(door, -1);
    } else {
        doorposition[door] = uint16_t(pos);
    }
}

} // namespace

void InitDoorList()
{
    std::memset(areabyplayer, 0, sizeof(areabyplayer));
    std::memset(areaconnect, 0, sizeof(areaconnect));
    lastdoorobj = doorobjlist;
    doornum = 0;
}

void SpawnDoor(int tilex, int tiley, bool vertical, int lock)
{
    if (doornum == MAXDOORS)
        Quit("64+ doors on level!");
    if (!TileInMap(tilex, tiley))
        return;
    doorposition[doornum] = 0;
    doorhorz[doornum] = !vertical;
    doorobj_t& d = *lastdoorobj;
    d.tilex = uint8_t(tilex);
    d.tiley = uint8_t(tiley);
    d.vertical = vertical;
    d.lock = door_t(lock);
    d.action = dr_closed;
    d.ticcount = 0;
    d.switchoperated = false;

    actorat[tilex][tiley] = DoorMarker(doornum);
    tilemap[tilex][tiley] = uint8_t(doornum | 0x80);
    // The door tile takes the area of its west or north neighbour.
    if (vertical)
        SetMapCode(0, tilex, tiley, MapCode(0, tilex - 1, tiley));
    else
        SetMapCode(0, tilex, tiley, MapCode(0, tilex, tiley - 1));

    ++doornum;
    ++lastdoorobj;
}

void OpenDoor(int door)
{
    if (!ValidDoor(door))
        return;
    if (doorobjlist[door].action == dr_open)
        doorobjlist[door].ticcount = 0;
    else
        doorobjlist[door].action = dr_opening;
}

void CloseDoor(int door)
{
    if (!ValidDoor(door))
        return;
    doorobj_t& d = doorobjlist[door];
    int tx = d.tilex, ty = d.tiley;
    if (!actorat[tx][ty].isFree() || (player->tilex == tx && player->tiley == ty))
        return;

    if (d.vertical) {
        if (player->tiley == ty
            && (((player->x + kHalfSize) >> TILESHIFT) == tx
                || ((player->x - kHalfSize) >> TILESHIFT) == tx))
            return;
        if (NeighbourReaches(tx - 1, ty, true, kHalfSize, tx)
            || NeighbourReaches(tx + 1, ty, true, -kHalfSize, tx))
            return;
    } else {
        if (player->tilex == tx
            && (((player->y + kHalfSize) >> TILESHIFT) == ty
                || ((player->y - kHalfSize) >> TILESHIFT) == ty))
            return;
        if (NeighbourReaches(tx, ty - 1, false, kHalfSize, ty)
            || NeighbourReaches(tx, ty + 1, false, -kHalfSize, ty))
            return;
    }
    if (DoorCheckBody(door))
        return;

    if (AreaConnectedToPlayer(TileArea(tx, ty)))
        PlaySoundLocGlobal(CLOSEDOORSND, TileCentre(tx), TileCentre(ty), 0);
    d.action = dr_closing;
    actorat[tx][ty] = DoorMarker(door);
}

void MoveDoors()
{
    if (gamestate.victoryflag)
        return;
    for (int door = 0; door < doornum; ++door) {
        switch (doorobjlist[door].action) {
        case dr_open:
            DoorOpen(door);
            break;
        case dr_closed:
            if (DoorCheckBody(door))
                OpenDoor(door);
            break;
        case dr_opening:
            DoorOpening(door);
            break;
        case dr_closing:
            DoorClosing(door);
            break;
        }
    }
}

bool CanOperateDoor(int door, vxlib_Str_s& reason)
{
    reason.v[0] = '\0';
    if (!ValidDoor(door))
        return false;
    const doorobj_t& d = doorobjlist[door];
    if (d.lock >= dr_lock1 && d.lock <= dr_lock5) {
        int key = d.lock - 1;
        if (!HaveKey(key) && !(HaveKey(key_skeleton) && d.lock != dr_lock5)) {
            std::snprintf(reason.v, sizeof(reason.v), "Find the %s key to open this door!\n",
                keytypeinfos[key].name);
            return false;
        }
    } else if (d.switchoperated) {
        std::snprintf(reason.v, sizeof(reason.v), "This door is switch operated!\n");
        return false;
    }
    if (gamestate.blocked_area != 0) {
        int a1, a2;
        DoorSides(d, a1, a2);
        int blocked = gamestate.blocked_area;
        if ((a1 == blocked || a2 == blocked) && player->areanumber != blocked) {
            std::snprintf(reason.v, sizeof(reason.v), "You cannot open this door!\n");
            return false;
        }
    }
    return true;
}

void OperateDoor(int door)
{
    if (!ValidDoor(door))
        return;
    vxlib_Str_s reason;
    if (!CanOperateDoor(door, reason)) {
        if (doorobjlist[door].action == dr_closed
            && GetMessage(reason.v, MSG_LAST, false, MsgQId::normal))
            SD_PlaySound(NOWAYSND);
        return;
    }
    switch (doorobjlist[door].action) {
    case dr_closed:
    case dr_closing:
        OpenDoor(door);
        break;
    case dr_open:
    case dr_opening:
        CloseDoor(door);
        break;
    }
}

bool GetDoorLock(int tilex, int tiley, door_t& lock)
{
    if (!TileInMap(tilex, tiley) || !(tilemap[tilex][tiley] & 0x80))
        return false;
    int door = tilemap[tilex][tiley] & 0x7F;
    if (!ValidDoor(door))
        return false;
    lock = doorobjlist[door].lock;
    return true;
}

bool DoorCheckBody(int door)
{
    return esWorld.queryDeadEnemyInSpot(doorobjlist[door].tilex, doorobjlist[door].tiley);
}

// ---- Push walls and switch targets ----------------------------------------

uint16_t pwallstate;
uint16_t pwallpos;
uint16_t pwallx, pwally;
uint8_t pwalldir;
uint8_t pwalltile;
uint8_t pwallpatch;
const int dirs[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

void PushWall(int checkx, int checky, int dir)
{
    if (pwallstate != 0 || !TileInMap(checkx, checky) || tilemap[checkx][checky] == 0)
        return;
    if (dir < 0 || dir > 3)
        return;
    int dx = checkx + dirs[dir][0], dy = checky + dirs[dir][1];
    if (!ActorAtOrBlocked(dx, dy).isFree()) {
        SD_PlaySound(NOWAYSND);
        return;
    }
    byte oldtile = tilemap[checkx][checky];
    tilemap[dx][dy] = oldtile;
    actorat[dx][dy] = ActorCell::Marker(oldtile);

    ++gamestate.secretcount;
    pwallx = uint16_t(checkx);
    pwally = uint16_t(checky);
    pwalldir = uint8_t(dir);
    pwallstate = 1;
    pwallpos = 0;
    pwalltile = oldtile;
    pwallpatch = wallpatch[checkx][checky];
    tilemap[checkx][checky] = 127;
    tilemap[dx][dy] = 127;

    SetMapCode(1, checkx, checky, 0);
    SetMapCode(0, checkx, checky, MapCode(0, player->tilex, player->tiley));
    SD_PlaySound(PUSHWALLSND);
}

void MovePWalls()
{
    if (pwallstate == 0)
        return;
    int oldblock = pwallstate / 128;
    pwallstate = uint16_t(pwallstate + tics);
    if (pwallstate / 128 != oldblock) {
        // The wall has crossed into its next tile.
        tilemap[pwallx][pwally] = 0;
        actorat[pwallx][pwally] = ActorCell();
        SetMapCode(0, pwallx, pwally, word(player->areanumber + AREATILE));

        int dx = dirs[pwalldir][0], dy = dirs[pwalldir][1];
        if (pwallstate >= 512) {
            pwallstate = 0;
            int ax = pwallx + dx, ay = pwally + dy;
            if (TileInMap(ax, ay)) {
                tilemap[ax][ay] = pwalltile;
                wallpatch[ax][ay] = pwallpatch;
            }
            return;
        }

        pwallx = uint16_t(pwallx + dx);
        pwally = uint16_t(pwally + dy);
        int ax = pwallx + dx, ay = pwally + dy;
        int px0 = (player->x - kHalfSize) >> TILESHIFT, px1 = (player->x + kHalfSize) >> TILESHIFT;
        int py0 = (player->y - kHalfSize) >> TILESHIFT, py1 = (player->y + kHalfSize) >> TILESHIFT;
        bool inPlayerBox = ax >= px0 && ax <= px1 && ay >= py0 && ay <= py1;
        if (!ActorAtOrBlocked(ax, ay).isFree() || inPlayerBox) {
            pwallstate = 0;
            tilemap[pwallx][pwally] = pwalltile;
            wallpatch[pwallx][pwally] = pwallpatch;
            return;
        }
        actorat[ax][ay] = ActorCell::Marker(pwalltile);
        tilemap[ax][ay] = 127;
        wallpatch[ax][ay] = 0;
    }
    pwallpos = uint16_t((pwallstate / 2) % 64);
}

bool GetSwitchTargetPos(int x, int y, vxlib::Point2i& pos, dirtype& dir)
{
    static uint8_t visited[MAPSIZE][MAPSIZE];
    std::memset(visited, 0, sizeof(visited));
    dir = nodir;
    vxlib::Point2i step;

    if (gamestate.mapon == AssemblyLineConstants::level
        && MapCode(1, x, y) == AssemblyLineConstants::switchModifier) {
        pos = vxlib::vec2(x, y);
        return true;
    }

    int cx = x, cy = y;
    bool start = true;
    while (TileInMap(cx, cy)) {
        if (visited[cx][cy])
            return false;
        visited[cx][cy] = 1;

        int code = MapCode(1, cx, cy);
        if (code >= 90 && code <= 97) {
            dir = dirtype(code - 90);
            step = dirtypeinfos[dir].move;
        } else if (start) {
            return false;
        }
        if (!start) {
            door_t lock;
            if (code == 98
                || (GetDoorLock(cx, cy, lock) && !(lock >= dr_lock1 && lock <= dr_lock5))) {
                pos = vxlib::vec2(cx, cy);
                return true;
            }
        }
        start = false;
        cx += step[0];
        cy += step[1];
    }
    return false;
}

std::vector<SwitchTarget> GetSwitchChain(int x, int y)
{
    std::vector<SwitchTarget> chain;
    if (!TileInMap(x, y))
        return chain;
    static bool visited[MAPSIZE][MAPSIZE];
    std::memset(visited, 0, sizeof visited);
    visited[x][y] = true;
    SwitchTarget target;
    int cx = x, cy = y;
    while (GetSwitchTargetPos(cx, cy, target.pos, target.dir)) {
        cx = target.pos[0];
        cy = target.pos[1];
        if (!TileInMap(cx, cy) || visited[cx][cy])
            break;
        visited[cx][cy] = true;
        chain.push_back(target);
    }
    return chain;
}
