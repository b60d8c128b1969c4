// The game state record: one game in progress, saved whole with every game.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/tq_types.h"
#include "play/tq_enums.h"
#include "play/tq_physics.h"
#include "vxlib/vx_vec.h"
#include "render/tq_draw.h"

// PLACEHOLDER: the taser attack's counters belong to the player code.
struct taseratk_t {
    int32_t state;
    int32_t tics;
};

struct skelbinpathnode_t {
    vxlib::Point2f pos;
    int16_t angle;
    int32_t pathTics;
};

// Recorded flight path of the thrown projectile: a ring of 64 nodes.
struct skelbinpath_t {
    // These two describe which of the 64 nodes are in use; the saved game carries the whole array
    // either way.
    int32_t firstNode;
    int32_t numNodes;
    skelbinpathnode_t nodes[64];
    int32_t totalTics;
    // An object number rather than a pointer, so it can be written to a saved game.
    int32_t ownerObjNum;
};

// Bit values to be ORed into tilestate_t::flags; a further flag needs the next free bit.
enum { TF_SWITCHOPERATED = 1 };

// One per map tile. SetupGameLevel clears them all before MarkSwitchTargets sets the switch bit on
// push walls.
struct tilestate_t {
    byte flags;  // TF_ bits
};

// Died clears this record with memset, so all zeros has to remain a valid resting state.
struct floorscroll_t {
    int32_t tex;
    fixed offset[2];
    fixed du, dv;
    int32_t timer;
    int32_t secondsPerTile;
};

// A field added here must also be added to the gametype VisitFields below, or saved games will
// silently lack it.
struct gametype {
    int16_t ticscale;
    // Compared by Allowed during set-up: above 1 admits the medium spawns, above 2 the hard ones
    // as well.
    int16_t difficulty;
    // Counted within the episode; the map actually cached is mapon + 10 * episode.
    int16_t mapon;
    // The score banked at the last level change. GameLoop copies it back into score when a level
    // starts afresh, so points from a failed try are lost.
    int32_t oldscore;
    int32_t score;
    int32_t nextextra;
    int16_t coins;
    int16_t health;
    int16_t ammolimit[9];
    int16_t ammo[9];
    int16_t oxygen;
    int16_t keys;
    int32_t armor;
    weapontype bestweapon, weapon, chosenweapon;
    bool haveweapon[9];
    boolean bobdir, bobdir2;
    int16_t bobber, bobber2;
    fixed bobberdist, bobberx, bobbery;
    int16_t faceframe, attackframe, attackcount, weaponframe;
    int16_t episode;
    int16_t secretcount, treasurecount, hostagecount, killcount;
    // Zeroed by SetupGameLevel for a fresh level; secrettotal then grows by one for each push-wall
    // marker spawned.
    int16_t secrettotal, treasuretotal, hostagetotal, killtotal;
    int32_t TimeCount;
    int32_t killx, killy;
    boolean victoryflag;
    MsgQ_t msgQs[MsgQId::max];
    int32_t heartbeat_tics, ambient_tics, shocker_tics;
    int32_t gasattack_shadegen;
    int32_t gasattack_tics;
    int32_t legropeatk_state;
    int32_t legropeatk_tics;
    int32_t skelbinatk_state;
    int32_t skelbinatk_tics;
    int32_t skelbinatk_oids[4];
    int32_t skelbinatk_numoids;
    fixed weaponraise_cur, weaponraise_target, weaponraise_speed;
    int32_t empatk_state;
    int32_t empatk_tics;
    bool empatk_recharging;
    int32_t empatk_recharge;
    int32_t PrevLoopTimeCount;
    byte blocked_area;
    bool empblackout_active;
    int32_t empblackout_tics;
    int32_t lid_state;
    bool lid_owned;
    int32_t lid_damage, lid_weaponframe, lid_tics, lid_attack_angle,
        lid_attack_damage, lid_type, lid_carrytics;
    // The struct has no name, so no VisitFields overload can be written for it; the gametype list
    // reaches through to its member instead. The same holds for timewarp.
    struct { Phys_Particle_t particle; } weaponshudder;
    struct { bool enabled; int32_t tics; } timewarp;
    // Cleared together with the flag below by ResetPlayerEffects.
    int32_t brassick_timer;
    bool brassick_suicide;
    fixed burndamage;
    taseratk_t taseratk;
    skelbinpath_t skelbinpath;
    // Its size follows MAPSIZE, and all of it is saved with the game.
    tilestate_t tilestates[MAPSIZE][MAPSIZE];  // [x][y]
    // The view size that Died goes back to when the player dies in view size 22.
    int32_t oldviewsize;
    floorscroll_t scroll;
    int32_t mincoins;
    LightTableId::e lightTableId;
    bool atmenabled;
    int32_t atmcoins;
    int32_t atmtimer;
    int32_t scrollskytics;
    int32_t scrollskyangle;
    int32_t visplayershade;
    int32_t visplayersegmenttiles;
    int32_t drainhptics, drainhptimes, drainhpoid;
    weapontype lastchosenweaps[9];
};

// Keeps the record fit for copying and clearing as raw bytes. A std::string or std::vector member
// would stop the build here.
static_assert(std::is_trivially_copyable_v<gametype>);

// Written by NewGame and loading, changed by nearly every subsystem.
extern gametype gamestate;

// Field lists in declaration order, for the saved-game writer. `f(name, member)`
// is called once per field; records nest through their own VisitFields.
template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, MsgQ_t>
void VisitFields(R& q, F&& f)
{
    // The member is passed itself, not a copy, so the same list can serve a writer and a reader.
    f("strs", q.strs); f("first", q.first); f("size", q.size);
    f("fontColor", q.fontColor); f("duration", q.duration);
    f("ticsPassed", q.ticsPassed); f("centreY", q.centreY);
}

// The constraint strips const before comparing, so a const record being saved and a mutable one
// being loaded both match, while any other type falls through to its own overload.
template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, skelbinpathnode_t>
void VisitFields(R& n, F&& f)
{
    f("pos", n.pos); f("angle", n.angle); f("pathTics", n.pathTics);
}

template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, skelbinpath_t>
void VisitFields(R& p, F&& f)
{
    // `nodes` is passed as one array field, so `f` has to walk the elements and visit each node
    // itself.
    f("firstNode", p.firstNode); f("numNodes", p.numNodes); f("nodes", p.nodes);
    f("totalTics", p.totalTics); f("ownerObjNum", p.ownerObjNum);
}

template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, gametype>
void VisitFields(R& g, F&& f)
{
    // The order of these calls is the order in which `f` sees the fields. A change in the order
    // changes what a writer going by position puts out.
    f("ticscale", g.ticscale); f("difficulty", g.difficulty); f("mapon", g.mapon);
    f("oldscore", g.oldscore); f("score", g.score); f("nextextra", g.nextextra);
    f("coins", g.coins); f("health", g.health); f("ammolimit", g.ammolimit);
    f("ammo", g.ammo); f("oxygen", g.oxygen); f("keys", g.keys); f("armor", g.armor);
    f("bestweapon", g.bestweapon); f("weapon", g.weapon); f("chosenweapon", g.chosenweapon);
    f("haveweapon", g.haveweapon); f("bobdir", g.bobdir); f("bobdir2", g.bobdir2);
    f("bobber", g.bobber); f("bobber2", g.bobber2); f("bobberdist", g.bobberdist);
    f("bobberx", g.bobberx); f("bobbery", g.bobbery); f("faceframe", g.faceframe);
    f("attackframe", g.attackframe); f("attackcount", g.attackcount);
    f("weaponframe", g.weaponframe); f("episode", g.episode);
    f("secretcount", g.secretcount); f("treasurecount", g.treasurecount);
    f("hostagecount", g.hostagecount); f("killcount", g.killcount);
    f("secrettotal", g.secrettotal); f("treasuretotal", g.treasuretotal);
    f("hostagetotal", g.hostagetotal); f("killtotal", g.killtotal);
    f("TimeCount", g.TimeCount); f("killx", g.killx); f("killy", g.killy);
    f("victoryflag", g.victoryflag); f("msgQs", g.msgQs);
    f("heartbeat_tics", g.heartbeat_tics); f("ambient_tics", g.ambient_tics);
    f("shocker_tics", g.shocker_tics); f("gasattack_shadegen", g.gasattack_shadegen);
    f("gasattack_tics", g.gasattack_tics); f("legropeatk_state", g.legropeatk_state);
    f("legropeatk_tics", g.legropeatk_tics); f("skelbinatk_state", g.skelbinatk_state);
    f("skelbinatk_tics", g.skelbinatk_tics); f("skelbinatk_oids", g.skelbinatk_oids);
    f("skelbinatk_numoids", g.skelbinatk_numoids); f("weaponraise_cur", g.weaponraise_cur);
    f("weaponraise_target", g.weaponraise_target); f("weaponraise_speed", g.weaponraise_speed);
    f("empatk_state", g.empatk_state); f("empatk_tics", g.empatk_tics);
    f("empatk_recharging", g.empatk_recharging); f("empatk_recharge", g.empatk_recharge);
    f("PrevLoopTimeCount", g.PrevLoopTimeCount); f("blocked_area", g.blocked_area);
    f("empblackout_active", g.empblackout_active); f("empblackout_tics", g.empblackout_tics);
    f("lid_state", g.lid_state); f("lid_owned", g.lid_owned); f("lid_damage", g.lid_damage);
    f("lid_weaponframe", g.lid_weaponframe); f("lid_tics", g.lid_tics);
    f("lid_attack_angle", g.lid_attack_angle); f("lid_attack_damage", g.lid_attack_damage);
    f("lid_type", g.lid_type); f("lid_carrytics", g.lid_carrytics);
    // The dotted name stands for the unnamed struct around the member, whose fields are listed one
    // by one.
    f("weaponshudder.particle", g.weaponshudder.particle);
    f("timewarp.enabled", g.timewarp.enabled); f("timewarp.tics", g.timewarp.tics);
    f("brassick_timer", g.brassick_timer); f("brassick_suicide", g.brassick_suicide);
    // taseratk and skelbinpath are handed over whole; `f` is expected to call VisitFields on them
    // in turn.
    f("burndamage", g.burndamage); f("taseratk", g.taseratk); f("skelbinpath", g.skelbinpath);
    f("tilestates", g.tilestates); f("oldviewsize", g.oldviewsize); f("scroll", g.scroll);
    f("mincoins", g.mincoins); f("lightTableId", g.lightTableId);
    f("atmenabled", g.atmenabled); f("atmcoins", g.atmcoins); f("atmtimer", g.atmtimer);
    f("scrollskytics", g.scrollskytics); f("scrollskyangle", g.scrollskyangle);
    f("visplayershade", g.visplayershade);
    f("visplayersegmenttiles", g.visplayersegmenttiles);
    f("drainhptics", g.drainhptics); f("drainhptimes", g.drainhptimes);
    f("drainhpoid", g.drainhpoid); f("lastchosenweaps", g.lastchosenweaps);
}

// This overload and the two below follow the gametype list that passes their records. That works
// because `f` receives the record, and a call made on it in a template is looked up when
// instantiated, by the argument's type.
template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, floorscroll_t>
void VisitFields(R& s, F&& f)
{
    // `offset` goes over as an array of two, like the other array members.
    f("tex", s.tex); f("offset", s.offset); f("du", s.du); f("dv", s.dv);
    f("timer", s.timer); f("secondsPerTile", s.secondsPerTile);
}

template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, tilestate_t>
void VisitFields(R& t, F&& f)
{
    // A further member of tilestate_t must be listed here; it would then be visited for each tile
    // of the map.
    f("flags", t.flags);
}

template <typename R, typename F>
    requires std::is_same_v<std::remove_const_t<R>, taseratk_t>
void VisitFields(R& t, F&& f)
{
    // Visited through the gametype list's taseratk entry.
    f("state", t.state); f("tics", t.tics);
}
