// The object list and the actor state machine.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/audiosnd.h"
#include "engine/tq_types.h"
#include "play/tq_enums.h"
#include "vxlib/vx_vec.h"

namespace vxlib {
class Model;
}

struct objstruct;
typedef objstruct objtype;
typedef void (*statefunc)(objstruct* ob);
typedef int (*shapefunc)(objstruct* ob);

// One state of an actor's state table; static data, never freed.
struct statestruct {
    int32_t id;        // number in the state index, how saved games name it
    int16_t rotate;    // 0 one picture; else by viewing angle (2: pain mode)
    int16_t shapenum;  // sprite (+ sproffset); -1: take it from temp1
    int16_t tictime;   // tics before ticscale; 0 = no duration
    statefunc think;   // every frame
    statefunc action;  // once when the time is up
    statestruct* next;
    int32_t flags;     // FL_ bits added while drawn in this state
    shapefunc getshape;
    double lightVal;   // strength of the object's own light (FL_STATELIGHT)
    vxlib::Model* modelPtr;
};
typedef statestruct statetype;

enum activetype : int32_t { ac_no, ac_yes, ac_allways };

enum : uint32_t {
    FL_NONE = 0,
    FL_SHOOTABLE = 0x1,
    FL_BONUS = 0x2,
    FL_NEVERMARK = 0x4,
    FL_VISABLE = 0x8,
    FL_ATTACKMODE = 0x10,
    FL_FIRSTATTACK = 0x20,
    FL_AMBUSH = 0x40,
    FL_NONMARK = 0x80,
    FL_FULLBRIGHT = 0x100,
    FL_DIR_NONE = 0,
    FL_DIR_HORIZ_MID = 0x200,
    FL_DIR_HORIZ_FW = 0x400,
    FL_DIR_HORIZ_BW = 0x600,
    FL_DIR_VERT_MID = 0xA00,
    FL_DIR_VERT_FW = 0xC00,
    FL_DIR_VERT_BW = 0xE00,
    FL_DIR_POS_MID = 0x200,
    FL_DIR_POS_FW = 0x400,
    FL_DIR_POS_BW = 0x600,
    FL_DIR_POS_MASK = 0x600,
    FL_DIR_VERT_FLAG = 0x800,
    FL_DIR_MASK = 0xE00,
    FL_BLOCKING = 0x1000,
    FL_BURNPLAYER = 0x2000,
    FL_ANYANGLE = 0x4000,
    FL_HOSTAGE = 0x8000,
    FL_NOPROJHIT = 0x10000,
    FL_UNBLOCKPLAYER = 0x20000,
    FL_KILLSTAT = 0x40000,
    FL_PROJHITSHAPE = 0x80000,
    FL_ALWAYSPROJHITSHAPE = 0x100000,
    FL_SPECIALPLAYERDIE = 0x200000,
    FL_STATELIGHT = 0x200000,
    FL_ACTIVECINMODE = 0x400000,
    FL_ALERTEDBYKILL = 0x800000,
    FL_DODGEFLEE = 0x1000000,
    FL_SNOOZE = 0x2000000,
    FL_WEAPONPICKUP = 0x4000000,
    FL_CHOPPERINFLIGHT = 0x8000000,
    FL_FLOAT = 0x10000000,
    FL_DRUVEKCHASE = 0x20000000,
    FL_CANNOTOPENDOORS = 0x40000000,
};

// The arrow kinds the bow fires; the weapon table names one per slot.
namespace SkelbinProjVariant {
enum e : int32_t { arrow, roseArrow, tripleArrow, fireArrow, dart, stickyArrow, droneArrow, max };
}
// The members of this enumeration belong to the companion code.
namespace CorvaneVoiceType {
enum e : int32_t {
    idleTooLong, burnTooLong, gasTooLong, dairy, toilet, niceShot, atm, mugged, hostageSaved, thanks,
    heartBeat, muchBetter, gasGunPickup, empGunPickup, skelbinPickup, miniSkelbinPickup, taserPickup,
    nice, femaleHostageSaved, copSaved, lidProtect, dirtyToilet, pimpWhoreUsed,
    last  // the count, also no type
};
}

struct objphystype {
    vxlib::Point3f a, v;
};

struct projhittype {
    bool hitWall;
    vxlib::Point2i wallPos;
};

struct GasProjectile_t { fixed targetDist, targetHeight, dist; };
struct LegRopeProjectile_t { fixed dist; };
struct MiniSkelbinProj_t {};
struct DartGunProj_t { int32_t cloudTics, cloudDamageTics; };
struct SkelbinProjectile_t {
    int32_t state;
    fixed dist, targetDist, targetHeight;
    bool flatTrajectory;
    SkelbinProjVariant::e variant;
    fixed startX, startY;
    int16_t startFineAngle, startFineAnglePlayer;
    bool reveal;
    union {
        MiniSkelbinProj_t miniSkelbinProj;
        DartGunProj_t dartGunProj;
    } u;
};
struct EmpProjectile_t {};
struct hookerobjdata { bool pimpAuthorized, flashedTits; };
struct hoboobjdata { int32_t wakeTimer; };
struct TrashCanLidProjectile_t { fixed dist; };
struct TaserRingObjData_t { int32_t dropTics; };
struct FlameProj_t { int32_t cloudTics, cloudDamageTics; };
struct FlameSpark_t { double timeElapsed; };
struct pruvekobjdata { vxlib::Point2i hostagePos; };
struct playerobjdata {
    vxlib::Point2i hitWalls[2];
    int32_t numHitWalls;
    int32_t corvaneVoiceObjNum;
    int32_t nextWaveTics, waveTics;
    int32_t waveStrength;
    int32_t arrowHeldTics;
};
struct guardbedobjdata { int32_t wakeTimer; };
struct guardtruckobjdata { int32_t wakeTimer; dirtype dir; bool usesWall; };
struct stickyobjdata { vxlib::Point2f leg; };

// Every class's data side by side (not overlapping: one object may use several).
struct objclassdata {
    GasProjectile_t gasProjectile;
    LegRopeProjectile_t legropeProjectile;
    SkelbinProjectile_t skelbinProjectile;
    EmpProjectile_t empProjectile;
    hookerobjdata hooker;
    hoboobjdata hobo;
    TrashCanLidProjectile_t trashCanLidProjectile;
    TaserRingObjData_t taserRing;
    FlameProj_t flameProj;
    FlameSpark_t flameSpark;
    struct { bool holdsChain; double regenTimer; int32_t ammoObjNum; } grendahl;
    struct { bool sever; } chainLink;
    struct { int32_t totalTics; int32_t targetObjNum, corvaneObjNum; } remoteCamera;
    pruvekobjdata pruvek;
    struct { int16_t lastHp, phases; bool cinPlayed; SkelbinProjVariant::e skelbinProjVariant; } druvek;
    playerobjdata player;
    struct { bool forceFieldOn; int32_t fieldTics; } ombrelFielded;
    struct { bool moving; } assembly;
    struct {
        bool gotDamage;
        damagetype dmgtype;
        int32_t damagePoints;
        bool gotThrust;
        fixed thrustSpeed;
        int32_t idleTics;
        int32_t damageCount[10];
        int32_t damageTics[10];
        double shotDistSq;
        int32_t typeEnabledMask, typeReceivedMask;
        int32_t listenChannelReceived[23];
        int32_t listenChannel;
        CorvaneVoiceType::e listenForType;
    } corvanevoice;
    struct { int32_t livesLeft; } gravmudspawn;
    struct { fixed lastPx, lastPy; } portal;
    guardbedobjdata guardbed;
    guardtruckobjdata guardtruck;
    struct {} pig;
    struct { double angularPos, angularVel; bool isAnim; double distMoved; int32_t animFrame, animStartStateId; } tinbarrel;
    struct { bool elevated; double levelSecs; } chopperboss;
    struct { int32_t tilesMoved; double height, totalTime; } ninja;
    stickyobjdata sticky;
};

// Removal hooks are kept by number so that saved games can store them.
enum RemoveHookId : int32_t {
    RH_NONE = 0,
    RH_COUNT
};

// The actor record. Plain data: saved games write it field by field with
// `state` as its id, links as indexes and `onRemove` as its number.
struct objstruct {
    int32_t id;  // objlist index + 1; 0 = free
    activetype active;
    int16_t ticcount;
    int16_t ticscale;
    classtype obclass;
    statetype* state;  // null marks the object for removal
    uint32_t flags;
    int32_t distance;
    dirtype dir;
    fixed x, y;
    word tilex, tiley;
    byte areanumber;
    int16_t viewx;
    word viewheight;
    fixed transx, transy;
    int16_t angle;
    int16_t fineangle;
    double pitchangle;
    int16_t hitpoints, starthitpoints;
    int32_t speed;
    int16_t sproffset;
    word tile;
    int32_t minactordist;
    fixed heightoff;
    int32_t statetics;
    fixed actorsize;
    byte drawpri;
    byte blend;
    fixed scalefactor;
    int32_t lightId;
    int32_t healthMeterBarId;
    int32_t projShooter;
    fixed projSize;
    objphystype phys;
    int32_t remoteCameraObjNum;
    projhittype projHit;
    damagetype killdmgtype;
    int32_t hitSound;
    int32_t soundPosChannel;
    int32_t endLevelMsgName;
    int32_t flameDeathTics;
    bool invisible;
    int32_t dualShots;
    int32_t dropWeaponStateId;
    vxlib::Point2i pushMove;
    objclassdata u;
    RemoveHookId onRemove;
    int16_t temp1, temp2;
    int16_t hidden;
    objstruct* next;
    objstruct* prev;
};

static_assert(std::is_trivially_copyable_v<objstruct>);

constexpr int MAXACTORS = 2500;

extern objtype objlist[MAXACTORS];  // slot i holds object number i + 1
extern int objcount;                // slots in use
extern int lastobjindex;            // index of the list's tail
extern objtype* newobj;             // the record of the last GetNewActor
extern objtype* player;             // objlist[0] during play
extern objtype* camobj;             // the view's object: the player or a flown camera

extern statetype s_removeobj;  // removes its object at its next run
extern statetype s_dummyobj;   // for objects that only carry data

// The hook of a removal-hook number; null for none or a number out of range.
statefunc RemoveHookFn(RemoveHookId id);

void InitActorList();
int GetNewActor();
void RemoveObj(objtype* gone);
void NewState(objtype* ob, statetype* state);
void SpawnNewObj(unsigned tilex, unsigned tiley, statetype* state);
void DoActor(objtype* ob);
// One pass of every live actor along the list, player first. Removal-safe:
// an actor that removes itself or its successor does not cut the pass short,
// and actors spawned during the pass run in it.
void DoActors();

extern int notargetmode;  // debug: actors never notice the player

// ---- Line of sight -----------------------------------------------------------

namespace LineGoal {
// How statics on the line count: shots and sight by their pictures' texels,
// sight passes glass and fences, projectiles stop on a fence's whole square.
enum e : int32_t { shoot = 0, sight = 1, proj = 2 };
}

struct statstruct;

// Nothing blocks the line from `ob` to `target` (null: the view object).
bool CheckLine(objtype* ob, LineGoal::e lineGoal, objtype* target = nullptr);
// The segment p-p2 passes the static's picture; when it does not, `hitT`
// (0-1 along the segment) and `hitPlane` (the picture's plane) say where.
// A record with `useactorxy` stands for an actor's sprite at (actorx, actory).
bool CheckLineStatObj(vxlib::Point3f p, vxlib::Point3f p2, statstruct* statptr, double& hitT,
                      vxlib::PointPair3f& hitPlane, LineGoal::e lineGoal);
// The actor sees the view object now.
bool CheckSight(objtype* ob);
// `check` lies in the half of the plane that `ob` faces.
bool CheckSightDir(objtype* ob, objtype* check);

// ---- Sighting, damage and death ----------------------------------------------

// A waiting actor's per-frame test; true on the frame it turns to chase.
bool SightPlayer(objtype* ob);
// Puts the actor into its chase.
void FirstSighting(objtype* ob);
// A boss's sighting: its shout over the whole level, its chase at `speed`.
void EnterBossChase(objtype* ob, soundnames sound, statetype* chase, int32_t speed);
void DamageActor(objtype* ob, int damage, damagetype dmgtype);
void KillActor(objtype* ob, int dmgtype);
void FlameActor(objtype* ob);
void DeleteActorLight(objtype* ob);
// A chasing actor on a bonus item may take it.
void CheckItemPickup(objtype* ob);
// Offered an item kind by GetBonus; true when the actor takes it.
bool PickupItem(objtype* ob, unsigned char itemnumber);

// Field list in declaration order for the saved-game writer (see gametype).
template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, objstruct>
void VisitFields(R& o, F&& f)
{
    f("id", o.id); f("active", o.active); f("ticcount", o.ticcount);
    f("ticscale", o.ticscale); f("obclass", o.obclass); f("state", o.state);
    f("flags", o.flags); f("distance", o.distance); f("dir", o.dir);
    f("x", o.x); f("y", o.y); f("tilex", o.tilex); f("tiley", o.tiley);
    f("areanumber", o.areanumber); f("viewx", o.viewx); f("viewheight", o.viewheight);
    f("transx", o.transx); f("transy", o.transy); f("angle", o.angle);
    f("fineangle", o.fineangle); f("pitchangle", o.pitchangle);
    f("hitpoints", o.hitpoints); f("starthitpoints", o.starthitpoints);
    f("speed", o.speed); f("sproffset", o.sproffset); f("tile", o.tile);
    f("minactordist", o.minactordist); f("heightoff", o.heightoff);
    f("statetics", o.statetics); f("actorsize", o.actorsize); f("drawpri", o.drawpri);
    f("blend", o.blend); f("scalefactor", o.scalefactor); f("lightId", o.lightId);
    f("healthMeterBarId", o.healthMeterBarId); f("projShooter", o.projShooter);
    f("projSize", o.projSize); f("phys", o.phys);
    f("remoteCameraObjNum", o.remoteCameraObjNum); f("projHit", o.projHit);
    f("killdmgtype", o.killdmgtype); f("hitSound", o.hitSound);
    f("soundPosChannel", o.soundPosChannel); f("endLevelMsgName", o.endLevelMsgName);
    f("flameDeathTics", o.flameDeathTics); f("invisible", o.invisible);
    f("dualShots", o.dualShots); f("dropWeaponStateId", o.dropWeaponStateId);
    f("pushMove", o.pushMove); f("u", o.u); f("onRemove", o.onRemove);
    f("temp1", o.temp1); f("temp2", o.temp2); f("hidden", o.hidden);
    f("next", o.next); f("prev", o.prev);
}

// The per-class data flattened to its leaves, in declaration order. The empty
// records (EMP projectile, pig, the mini arrow's part of the union) have none.
template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, objclassdata>
void VisitFields(R& u, F&& f)
{
    f("gasProjectile.targetDist", u.gasProjectile.targetDist);
    f("gasProjectile.targetHeight", u.gasProjectile.targetHeight);
    f("gasProjectile.dist", u.gasProjectile.dist);
    f("legropeProjectile.dist", u.legropeProjectile.dist);
    f("skelbinProjectile.state", u.skelbinProjectile.state);
    f("skelbinProjectile.dist", u.skelbinProjectile.dist);
    f("skelbinProjectile.targetDist", u.skelbinProjectile.targetDist);
    f("skelbinProjectile.targetHeight", u.skelbinProjectile.targetHeight);
    f("skelbinProjectile.flatTrajectory", u.skelbinProjectile.flatTrajectory);
    f("skelbinProjectile.variant", u.skelbinProjectile.variant);
    f("skelbinProjectile.startX", u.skelbinProjectile.startX);
    f("skelbinProjectile.startY", u.skelbinProjectile.startY);
    f("skelbinProjectile.startFineAngle", u.skelbinProjectile.startFineAngle);
    f("skelbinProjectile.startFineAnglePlayer", u.skelbinProjectile.startFineAnglePlayer);
    f("skelbinProjectile.reveal", u.skelbinProjectile.reveal);
    f("skelbinProjectile.u.dartGunProj.cloudTics", u.skelbinProjectile.u.dartGunProj.cloudTics);
    f("skelbinProjectile.u.dartGunProj.cloudDamageTics", u.skelbinProjectile.u.dartGunProj.cloudDamageTics);
    f("hooker.pimpAuthorized", u.hooker.pimpAuthorized);
    f("hooker.flashedTits", u.hooker.flashedTits);
    f("hobo.wakeTimer", u.hobo.wakeTimer);
    f("trashCanLidProjectile.dist", u.trashCanLidProjectile.dist);
    f("taserRing.dropTics", u.taserRing.dropTics);
    f("flameProj.cloudTics", u.flameProj.cloudTics);
    f("flameProj.cloudDamageTics", u.flameProj.cloudDamageTics);
    f("flameSpark.timeElapsed", u.flameSpark.timeElapsed);
    f("grendahl.holdsChain", u.grendahl.holdsChain);
    f("grendahl.regenTimer", u.grendahl.regenTimer);
    f("grendahl.ammoObjNum", u.grendahl.ammoObjNum);
    f("chainLink.sever", u.chainLink.sever);
    f("remoteCamera.totalTics", u.remoteCamera.totalTics);
    f("remoteCamera.targetObjNum", u.remoteCamera.targetObjNum);
    f("remoteCamera.corvaneObjNum", u.remoteCamera.corvaneObjNum);
    f("pruvek.hostagePos", u.pruvek.hostagePos);
    f("druvek.lastHp", u.druvek.lastHp);
    f("druvek.phases", u.druvek.phases);
    f("druvek.cinPlayed", u.druvek.cinPlayed);
    f("druvek.skelbinProjVariant", u.druvek.skelbinProjVariant);
    f("player.hitWalls", u.player.hitWalls);
    f("player.numHitWalls", u.player.numHitWalls);
    f("player.corvaneVoiceObjNum", u.player.corvaneVoiceObjNum);
    f("player.nextWaveTics", u.player.nextWaveTics);
    f("player.waveTics", u.player.waveTics);
    f("player.waveStrength", u.player.waveStrength);
    f("player.arrowHeldTics", u.player.arrowHeldTics);
    f("ombrelFielded.forceFieldOn", u.ombrelFielded.forceFieldOn);
    f("ombrelFielded.fieldTics", u.ombrelFielded.fieldTics);
    f("assembly.moving", u.assembly.moving);
    f("corvanevoice.gotDamage", u.corvanevoice.gotDamage);
    f("corvanevoice.dmgtype", u.corvanevoice.dmgtype);
    f("corvanevoice.damagePoints", u.corvanevoice.damagePoints);
    f("corvanevoice.gotThrust", u.corvanevoice.gotThrust);
    f("corvanevoice.thrustSpeed", u.corvanevoice.thrustSpeed);
    f("corvanevoice.idleTics", u.corvanevoice.idleTics);
    f("corvanevoice.damageCount", u.corvanevoice.damageCount);
    f("corvanevoice.damageTics", u.corvanevoice.damageTics);
    f("corvanevoice.shotDistSq", u.corvanevoice.shotDistSq);
    f("corvanevoice.typeEnabledMask", u.corvanevoice.typeEnabledMask);
    f("corvanevoice.typeReceivedMask", u.corvanevoice.typeReceivedMask);
    f("corvanevoice.listenChannelReceived", u.corvanevoice.listenChannelReceived);
    f("corvanevoice.listenChannel", u.corvanevoice.listenChannel);
    f("corvanevoice.listenForType", u.corvanevoice.listenForType);
    f("gravmudspawn.livesLeft", u.gravmudspawn.livesLeft);
    f("portal.lastPx", u.portal.lastPx);
    f("portal.lastPy", u.portal.lastPy);
    f("guardbed.wakeTimer", u.guardbed.wakeTimer);
    f("guardtruck.wakeTimer", u.guardtruck.wakeTimer);
    f("guardtruck.dir", u.guardtruck.dir);
    f("guardtruck.usesWall", u.guardtruck.usesWall);
    f("tinbarrel.angularPos", u.tinbarrel.angularPos);
    f("tinbarrel.angularVel", u.tinbarrel.angularVel);
    f("tinbarrel.isAnim", u.tinbarrel.isAnim);
    f("tinbarrel.distMoved", u.tinbarrel.distMoved);
    f("tinbarrel.animFrame", u.tinbarrel.animFrame);
    f("tinbarrel.animStartStateId", u.tinbarrel.animStartStateId);
    f("chopperboss.elevated", u.chopperboss.elevated);
    f("chopperboss.levelSecs", u.chopperboss.levelSecs);
    f("ninja.tilesMoved", u.ninja.tilesMoved);
    f("ninja.height", u.ninja.height);
    f("ninja.totalTime", u.ninja.totalTime);
    f("sticky.leg", u.sticky.leg);
}

template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, objphystype>
void VisitFields(R& p, F&& f)
{
    f("a", p.a); f("v", p.v);
}

template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, projhittype>
void VisitFields(R& h, F&& f)
{
    f("hitWall", h.hitWall); f("wallPos", h.wallPos);
}
