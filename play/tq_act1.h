// Static objects, doors, push walls and the targets of wall switches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/qe_sd.h"
#include "engine/tq_sprites.h"
#include "engine/tq_types.h"
#include "lighting/lt_lights.h"
#include "play/tq_enums.h"
#include "vxlib/vx_vec.h"
#include "vxlib/vx_misc.h"

// ---- Static objects ------------------------------------------------------

// The kind of a statinfo row.
enum tq_stat_t : int32_t {
    none, block,
    bo_gibs, bo_fexo, bo_firstaid, bo_banana, bo_berries1, bo_berries2,
    bo_berries3, bo_coconuts1, bo_coconuts2, bo_goldbars, bo_fruit1, bo_fruit2,
    bo_fruit3, bo_fruit4, bo_fruit5, bo_fruit6, bo_fruit7, bo_fruit8, bo_fruit9,
    bo_key1, bo_key2, bo_key3, bo_key4, bo_cross, bo_chalice, bo_bible,
    bo_crown, bo_clip, bo_clip2, bo_machinegun, bo_chaingun, bo_miniskelbin,
    bo_miniskelbinammo, bo_dartgun, bo_dartgunammo, bo_waterbottle,
    bo_fullheal, bo_25clip, bo_tarvok, bo_ammobelt, bo_stickyarrow,
    bo_stickyarrowammo, bo_trashcanlid, bo_sewerlid, bo_enemymg,
    bo_enemypistol, bo_kalvornammo, bo_oxygentank, bo_veltranepuddle,
    bo_veltranefood, bo_dronearrow, bo_dronearrowammo,
};

struct statanimperiod_t {
    int32_t value, rangeStart, rangeEnd;
};

struct statanim_t {
    uint8_t frames;           // frames following the row's sprite; 0 = still
    statanimperiod_t period;  // 0: cycle for ever
    int32_t tics;             // running counter (renderer)
};

struct statprox_t {
    bool enabled;
    fixed dist;
    int16_t shapenum[2];  // far, near
};

struct statstruct;
typedef void (*statthink_t)(statstruct*);

struct statstruct {
    typedef vxlib::PointPair<double, 3> Box3f;

    int32_t type;  // statinfo row
    uint8_t tilex, tiley;
    int16_t shapenum;  // -1 = free record
    uint8_t* visspot;  // the tile's spotvis entry
    uint32_t flags;
    uint8_t itemnumber;  // bonus kind
    statanim_t anim;
    uint8_t drawpri;
    int32_t lightId;
    statthink_t think_deprecated;
    statprox_t prox;
    uint8_t blend;
    fixed scalefactor;
    int16_t damagedpicnum;  // 0 or less: unbreakable
    soundnames damagedsnd;
    int16_t hitmaskpicnum;  // 0: the static's own sprite
    uint8_t useactorxy;
    fixed actorx, actory;
    int32_t hostageActorId;
    bool allowsight;
    bool blockproj;
    int32_t tile;        // plane-1 code at spawn; 0 for a dropped item
    uint8_t areanumber;  // 0-36; 37 = no area
    Box3f hitBox;        // tile-local, z 0 floor to 1 ceiling; zero = none
};
typedef statstruct statobj_t;

static_assert(std::is_trivially_copyable_v<statstruct>);

struct StatInfo_t {
    int16_t picnum;  // -1 ends the table
    tq_stat_t type;
    uint32_t specialFlags;
    statanim_t anim;
    LT_Light_Predef_t lightPredef;
    statthink_t think;
    statprox_t prox;
    bool lightElectric;
    int16_t damagedpicnum;
    soundnames damagedsnd;
    int16_t hitmaskpicnum;
    int32_t hostageActorId;
    bool allowsight;
    bool blockproj;
};

constexpr int MAXSTATS = 2500;
constexpr int NUMSTATINFO = 276;  // 275 kinds and the end row

extern statobj_t statobjlist[MAXSTATS];
extern statobj_t* laststatobj;  // one past the highest record handed out
extern const StatInfo_t statinfo[NUMSTATINFO];
extern int spr_to_statinfo_type[NUMSPRITES];

void InitStaticList();
statobj_t* SpawnStatic(int tilex, int tiley, int type);
statobj_t* PlaceItemType(int itemtype, int tilex, int tiley);
statobj_t* RemoveStatic(int tilex, int tiley, statobj_t* statptr);
void DamageStatic(int tilex, int tiley, statobj_t* statptr, int heightoff);
void InitStaticHitBox(statobj_t* statptr);
void InitStaticLight(statobj_t* statptr, int tilex, int tiley, int type);
void InvokeStatThink(statobj_t* statptr);
vxlib::Point2f GetStatObjPos(statobj_t* statptr);
void T_Smuggler(statobj_t* statptr);
void T_StrobeCeilingLight(statobj_t* statptr);
void TurnOffAssemblyLine();

// The hit box of a compiled sprite shape (the page file's layout) of `size`
// bytes; false and a zero box when the shape has no two-dimensional opaque
// part or is damaged.
bool StaticHitBoxFromShape(const uint8_t* shape, size_t size, uint32_t flags,
    statstruct::Box3f& box);

namespace AssemblyLineConstants {
enum e {
    switchModifier = 99,
    level = 12,
    floorTile = 141,
    numTiles = 8,
    totalSeconds = 120,
    ledSeconds = 114,
    secondsPerTile = 15,
    hostageHitPoints = 300,
    healthMeterHostageTileX = 57,
    healthMeterHostageTileY = 3,
};
}

// ---- Doors -----------------------------------------------------------------

enum door_t : uint8_t {
    dr_normal, dr_lock1, dr_lock2, dr_lock3, dr_lock4, dr_lock5,
    dr_elevator, dr_door, dr_sewer, dr_max
};

enum dooraction_t : uint8_t { dr_open, dr_closed, dr_opening, dr_closing };

struct doorstruct {
    uint8_t tilex, tiley;
    boolean vertical;  // along the y axis: passed east-west
    door_t lock;
    dooraction_t action;
    int16_t ticcount;  // tics spent fully open
    boolean switchoperated;
};
typedef doorstruct doorobj_t;

static_assert(std::is_trivially_copyable_v<doorstruct>);

constexpr int MAXDOORS = 64;

extern doorobj_t doorobjlist[MAXDOORS];
extern doorobj_t* lastdoorobj;
extern int16_t doornum;
extern uint16_t doorposition[MAXDOORS];  // 0 closed .. 0xFFFF open
extern bool doorhorz[MAXDOORS];

void InitDoorList();
void SpawnDoor(int tilex, int tiley, bool vertical, int lock);
void MoveDoors();
void OperateDoor(int door);
bool CanOperateDoor(int door, vxlib_Str_s& reason);
void OpenDoor(int door);
void CloseDoor(int door);
bool GetDoorLock(int tilex, int tiley, door_t& lock);
bool DoorCheckBody(int door);

// ---- Push walls and switch targets ----------------------------------------

enum { di_north, di_east, di_south, di_west };

extern uint16_t pwallstate;  // 0: none moving, else tics since the push
extern uint16_t pwallpos;    // 1/64 tiles into the next tile
extern uint16_t pwallx, pwally;
extern uint8_t pwalldir;
extern uint8_t pwalltile;
extern uint8_t pwallpatch;
extern const int dirs[4][2];

void PushWall(int checkx, int checky, int dir);
void MovePWalls();
bool GetSwitchTargetPos(int x, int y, vxlib::Point2i& pos, dirtype& dir);

// One target of a wall switch and the direction of the last arrow before it.
struct SwitchTarget {
    vxlib::Point2i pos;
    dirtype dir;
};
// What the wall switch on (x, y) drives, in chain order: GetSwitchTargetPos
// from the switch, then from each target found. A tile met before (an arrow
// cycle, a target that answers itself, the switch) ends the chain.
std::vector<SwitchTarget> GetSwitchChain(int x, int y);

// ---- Field lists for the saved-game writer (see gametype) ----------------

template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, statstruct>
void VisitFields(R& s, F&& f)
{
    f("type", s.type); f("tilex", s.tilex); f("tiley", s.tiley);
    f("shapenum", s.shapenum); f("visspot", s.visspot); f("flags", s.flags);
    f("itemnumber", s.itemnumber); f("anim", s.anim); f("drawpri", s.drawpri);
    f("lightId", s.lightId); f("think_deprecated", s.think_deprecated);
    f("prox", s.prox); f("blend", s.blend); f("scalefactor", s.scalefactor);
    f("damagedpicnum", s.damagedpicnum); f("damagedsnd", s.damagedsnd);
    f("hitmaskpicnum", s.hitmaskpicnum); f("useactorxy", s.useactorxy);
    f("actorx", s.actorx); f("actory", s.actory); f("hostageActorId", s.hostageActorId);
    f("allowsight", s.allowsight); f("blockproj", s.blockproj); f("tile", s.tile);
    f("areanumber", s.areanumber); f("hitBox", s.hitBox);
}

template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, doorstruct>
void VisitFields(R& d, F&& f)
{
    f("tilex", d.tilex); f("tiley", d.tiley); f("vertical", d.vertical);
    f("lock", d.lock); f("action", d.action); f("ticcount", d.ticcount);
    f("switchoperated", d.switchoperated);
}

template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, statanim_t>
void VisitFields(R& a, F&& f)
{
    f("frames", a.frames); f("period.value", a.period.value);
    f("period.rangeStart", a.period.rangeStart); f("period.rangeEnd", a.period.rangeEnd);
    f("tics", a.tics);
}

template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, statprox_t>
void VisitFields(R& p, F&& f)
{
    f("enabled", p.enabled); f("dist", p.dist); f("shapenum", p.shapenum);
}
