// The bow's arrows and the archer boss's: seven variants of one projectile.
#pragma once

#include "engine/audiosnd.h"
#include "lighting/lt_lights.h"
#include "play/tq_state.h"

// What a variant does differently; one row per SkelbinProjVariant.
struct skelbininfo_t {
    statetype* startState;   // flight
    statetype* breakState;   // on breaking; null removes the arrow
    statetype* stickyState;  // on sticking
    fixed hitRadius;         // half-size of the box actors are looked for in
    int damageMin, damageMax;  // against alerted actors and the player
    int damageStanding;      // against an actor not in attack mode, passed on halved
    fixed groundHeightOff;   // breaks at heightoff <= -this
    fixed ceilingHeightOff;  // breaks at heightoff >= this
    fixed startHeightOff;
    fixed attackSpeed;       // per tic at time scale 1, from the launch
    fixed revealSpeed;       // from the reveal on
    soundnames hitSound;     // vanishing on an actor (0: none)
    soundnames breakSound;
    soundnames stickySound;
    bool breakOnHitActor;
    damagetype dmgtype;
    bool makeNoise;          // breaking alerts enemies
    bool hasPhys;            // ballistic flight
    double physDrag;         // per second
    double physGravity;      // wall heights per second squared
    bool canTriggerWallSwitch;
    soundnames shootSound;   // an enemy's launch
    soundnames flightSound;  // follows the arrow
    LT_Light_Predef_t lightPredef;  // carried in flight
    int numSpawns;           // arrows per shot
    int angleOffset;         // degrees between the arrows of one shot
    bool sticky;
    statefunc surfaceBreak;  // instead of breaking on a surface
};

extern const skelbininfo_t skelbininfo[SkelbinProjVariant::max];

// Flight, breaking, blasts, clouds and the stuck sticky arrow.
extern statetype s_arrow, s_rosearrow, s_firearrow, s_stickyarrow, s_dronearrow, s_arrowgas;
extern statetype s_skelbinbreak1, s_skelbinbreak2, s_skelbinbreak3, s_skelbinbreak4;
extern statetype s_rosearrowexpl1, s_rosearrowexpl2, s_rosearrowexpl3, s_rosearrowexpl4;
extern statetype s_dartcloud1, s_dartcloud2, s_dartcloud3, s_dartcloud4, s_dartcloud5, s_dartcloud6;
extern statetype s_stickyarrowstuck;

// Fires the shooter's current variant: the player's weapon, or the archer
// boss's choice. The player's arrows stay hidden until the bow reveals them.
void SkelbinProjectile_Launch(objstruct* shooter);
// Think of every flight state.
void T_SkelbinProjectile(objstruct* ob);
// Looks for an actor in the way of the move and deals with the hit; true
// when something was hit.
bool SkelbinProjectile_CheckHit(objstruct* ob, int movex, int movey);
void SkelbinProjectile_Break(objstruct* ob);
void SkelbinProjectile_GoSticky(objstruct* ob);
// Marks a player's arrow for its reveal and sets its reveal speed.
void SkelbinProjectile_Reveal(objstruct* ob);
// The drone arrow lands a drone where it hits a wall or the floor.
void DroneProjectile_SurfaceBreak(objstruct* ob);
